#pragma once
#include <stdexcept>
#include <string>

// A failure of a call into the Android side (what JNI reports as a Java exception),
// carrying the Java stack trace text.
class AndroidJavaException : public std::runtime_error {
 public:
  AndroidJavaException(const std::string& message, std::string stackTrace)
      : std::runtime_error(message), stackTrace_(std::move(stackTrace)) {}
  const std::string& stackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};
