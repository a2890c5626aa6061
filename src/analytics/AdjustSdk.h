#pragma once
#include <string>

// The Adjust SDK.
class AdjustSdk {
 public:
  enum class Environment { Sandbox, Production };
  struct Config {
    std::string appToken;  // a secret of the maker's account
    Environment environment = Environment::Sandbox;
    bool logSuppressed = false;
  };
  virtual ~AdjustSdk() = default;
  virtual void Start(const Config& config) = 0;
};
