/*
 * Tests how settings are put together and read. The packaged file supplies the defaults and a
 * settings.json in the writable folder is laid over it, so each test writes that file, reloads and
 * then asks for values by path. Bad files, wrong types, numbers out of range and refused addresses
 * must fall back to a default and log a line that does not reveal the value.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"

namespace {

using GameSettingsTest = AnalyticsTest;

TEST_F(GameSettingsTest, TheWritableFileOverridesKeyByKey) {
  // The packaged file: the build's asset copy.
  EXPECT_EQ(GameSettings::GetString("/ads/packageName"), "com.nimbal.runway");
  // Sets only one key inside "ads". The other keys of that object must survive, so objects are
  // merged and not replaced whole.
  std::ofstream(dataDir() / "settings.json") << R"({"ads":{"serverAddress":"https://127.0.0.1:9"},"extra":{"n":3}})";
  GameSettings::Reload();
  EXPECT_EQ(GameSettings::GetString("/ads/serverAddress"), "https://127.0.0.1:9");
  EXPECT_EQ(GameSettings::GetString("/ads/packageName"), "com.nimbal.runway") << "untouched keys stay";
  EXPECT_EQ(GameSettings::GetInt("/extra/n"), 3);
  EXPECT_EQ(GameSettings::GetString("/missing/key", "d"), "d");
  EXPECT_EQ(log().Count(rw::LogLevel::Error), 0);
}

TEST_F(GameSettingsTest, ABadFileIsNamedOnceAndItsSecretsAreNotLogged) {
  struct Case {
    const char* text;
    const char* logged;
  };
  for (Case c : {Case{R"({"ads":{"password":"hunter2hunter2xx" )", "is not valid JSON"},
                 Case{R"(["hunter2hunter2xx"])", "is not a JSON object"},
                 // A number beyond a double is a parse error like any other.
                 Case{R"({"ads":{"password":"hunter2hunter2xx","n":1e999}})", "is not valid JSON"}}) {
    std::ofstream(dataDir() / "settings.json") << c.text;
    log().Clear();
    GameSettings::Reload();
    EXPECT_EQ(log().Count(rw::LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains(c.logged));
    // The error names the file, so it can be found, but quotes none of its content, which may hold
    // a password.
    EXPECT_TRUE(log().Contains((dataDir() / "settings.json").string()));
    EXPECT_FALSE(log().Contains("hunter2")) << c.text;
    EXPECT_EQ(GameSettings::GetString("/ads/packageName"), "com.nimbal.runway") << "the packaged values still hold";
  }
  std::ofstream(dataDir() / "settings.json") << R"({"ads":{"password":123}})";
  GameSettings::Reload();
  // Cleared after the reload, so the line counted below comes from reading the value: a wrong type
  // is noticed on access.
  log().Clear();
  EXPECT_EQ(GameSettings::GetString("/ads/password", "dflt"), "dflt");
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "Settings: /ads/password is not a text"), 1);
  EXPECT_FALSE(log().Contains("123"));

  // Integers a 32-bit setting cannot hold fall back to the default, with one line each.
  std::ofstream(dataDir() / "settings.json") << R"({"n":{"big":4294967301,"huge":18446744073709551615,"low":-2147483649,"ok":-2147483648}})";
  GameSettings::Reload();
  log().Clear();
  // Cut to 32 bits, 4294967301 would pass as 5, the huge value as -1 and the low one as
  // 2147483647. All three give the default 7 instead, while -2147483648 is the lowest number that
  // still fits.
  EXPECT_EQ(GameSettings::GetInt("/n/big", 7), 7);
  EXPECT_EQ(GameSettings::GetInt("/n/huge", 7), 7);
  EXPECT_EQ(GameSettings::GetInt("/n/low", 7), 7);
  EXPECT_EQ(GameSettings::GetInt("/n/ok", 7), INT32_MIN);
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "out of the range of a 32-bit integer"), 3);
}

}  // namespace

namespace {

TEST_F(GameSettingsTest, ServiceAddressesMustBeHttpsUnlessOnThisDevice) {
  struct Case {
    const char* address;
    bool usable;
  };
  const Case cases[] = {
      {"https://api.map.baidu.com/location/ip", true},
      {"HTTPS://ads.example.com", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},
      {"http://[::1]:9/x", true},
      {"http://ads.example.com/v3", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.0.0.1@example.com/", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"example.com", false},
  };
  for (const Case& c : cases) {
    std::ofstream(dataDir() / "settings.json") << nlohmann::json{{"svc", {{"address", c.address}}}}.dump();
    GameSettings::Reload();
    log().Clear();
    // A usable address comes back exactly as written, capitals included; a refused one comes back
    // as an empty text.
    EXPECT_EQ(GameSettings::GetServiceAddress("/svc/address"), c.usable ? c.address : "") << c.address;
    EXPECT_EQ(log().Count(rw::LogLevel::Error, "Settings: /svc/address is not an https address"), c.usable ? 0 : 1)
        << c.address;
    EXPECT_FALSE(!c.usable && log().Contains(c.address)) << "the address itself is not logged";
  }
  log().Clear();
  // A missing address also gives an empty text, so a caller tells it from a refused one only by
  // the log.
  EXPECT_EQ(GameSettings::GetServiceAddress("/svc/missing"), "");
  EXPECT_EQ(log().Count(rw::LogLevel::Error), 0) << "a service left unconfigured is not an error";
}

}  // namespace
