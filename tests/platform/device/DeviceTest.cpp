/*
 * Checks what the device layer reports about language, install id, screen, safe area, model,
 * version and network. Most values are read through static calls that a test can pin with a
 * setter, and passing nullopt returns the value to its normal source. Locale tests steer that
 * source through environment variables, id tests through the writable folder, and the route tests
 * hand kernel table text straight to the parser. Because pins outlive a test body, the fixture
 * undoes them in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/device/Device.h"
#include "platform/device/NetworkProbe.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace rw;

namespace {

class DeviceTest : public test::TestWorld {
 protected:
  // The pins are static state that would otherwise leak into the next test. An empty path drops
  // the folder chosen by the test, and the screen goes back to 450 by 800.
  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    Device::SetInternetReachability(std::nullopt);
    Device::SetScreen(450, 800);
    Device::SetSafeArea(std::nullopt);
    DataPaths::SetWritableDir({});
    TestWorld::TearDown();
  }
};

TEST(SystemLanguageTest, LocalesMapToLanguages) {
  // The second part may be a country or a script such as "Hans", and case does not matter. Chinese
  // without a region stays the general Chinese, while for the other languages the region does not
  // change the result. The "C" locale, an empty one and a language outside the list give Unknown.
  struct Case {
    const char* language;
    const char* region;
    SystemLanguage expected;
    const char* name;
  } cases[] = {
      {"zh", "CN", SystemLanguage::ChineseSimplified, "ChineseSimplified"},
      {"zh", "SG", SystemLanguage::ChineseSimplified, "ChineseSimplified"},
      {"zh", "Hans", SystemLanguage::ChineseSimplified, "ChineseSimplified"},
      {"zh", "TW", SystemLanguage::ChineseTraditional, "ChineseTraditional"},
      {"ZH", "hk", SystemLanguage::ChineseTraditional, "ChineseTraditional"},
      {"zh", "Hant", SystemLanguage::ChineseTraditional, "ChineseTraditional"},
      {"zh", "", SystemLanguage::Chinese, "Chinese"},
      {"ja", "JP", SystemLanguage::Japanese, "Japanese"},
      {"en", "GB", SystemLanguage::English, "English"},
      {"fr", "CA", SystemLanguage::French, "French"},
      {"pt", "BR", SystemLanguage::Portuguese, "Portuguese"},
      {"nb", "NO", SystemLanguage::Norwegian, "Norwegian"},
      {"hi", "IN", SystemLanguage::Hindi, "Hindi"},
      {"C", "", SystemLanguage::Unknown, "Unknown"},
      {"", "", SystemLanguage::Unknown, "Unknown"},
      {"tlh", "", SystemLanguage::Unknown, "Unknown"},
  };
  for (auto& c : cases) {
    const SystemLanguage got = SystemLanguageFromLocale(c.language, c.region);
    EXPECT_EQ(got, c.expected) << c.language << "_" << c.region;
    EXPECT_EQ(SystemLanguageName(got), c.name);
  }
}

// Sets the locale variables for one test and restores them.
struct LocaleEnv {
  // The first three take precedence over LANG in the usual locale lookup, so they must be unset
  // for a test that changes LANG alone.
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> old;
  LocaleEnv() {
    for (const char* v : kVars) {
      const char* cur = std::getenv(v);
      // Copies the text, as the pointer from getenv may not survive a later setenv. nullopt keeps
      // an unset variable apart from one set to an empty string.
      old.push_back(cur ? std::optional<std::string>(cur) : std::nullopt);
      unsetenv(v);
    }
  }
  ~LocaleEnv() {
    // Entries pair up with kVars by index, so the constructor must push one for each variable, set
    // or not.
    for (size_t i = 0; i < old.size(); ++i)
      if (old[i])
        setenv(kVars[i], old[i]->c_str(), 1);
      else
        unsetenv(kVars[i]);
  }
};

TEST_F(DeviceTest, SystemLanguageFollowsTheLocaleUnlessPinned) {
  LocaleEnv env;
  // The encoding after "." and the modifier after "@" must not disturb the lookup.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"fr_FR@euro", SystemLanguage::French},
  };
  for (auto& [lang, expected] : cases) {
    // No reset is needed between rounds: the language has to follow the variable at the time of
    // the call.
    setenv("LANG", lang, 1);
    EXPECT_EQ(Device::systemLanguage(), expected) << lang;
  }
  Device::SetSystemLanguage(SystemLanguage::German);
  EXPECT_EQ(Device::systemLanguage(), SystemLanguage::German);
  Device::SetSystemLanguage(std::nullopt);
  // LANG still holds the last case, fr_FR@euro, so dropping the pin gives French again.
  EXPECT_EQ(Device::systemLanguage(), SystemLanguage::French);
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  const fs::path a = dataDir() / "a", b = dataDir() / "b";
  DataPaths::SetWritableDir(a);
  const std::string id = Device::deviceUniqueIdentifier();
  // The pattern is a random (version 4) UUID in lower case: the third group starts with 4 and the
  // fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

  // Another install gets another id; coming back reads the first one from its file.
  DataPaths::SetWritableDir(b);
  const std::string other = Device::deviceUniqueIdentifier();
  EXPECT_NE(other, id);
  // Catches an id cached without regard to the folder, which would still return the one made for
  // b.
  DataPaths::SetWritableDir(a);
  EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
  std::ifstream in(a / "device_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, id);
  // A folder without an id file is a normal first run, not an error.
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(DeviceTest, ADamagedIdFileIsReportedAndReplaced) {
  const fs::path c = dataDir() / "c";
  fs::create_directories(c);
  // The temporary stream closes at the end of this statement, so the text is on disk before the id
  // is read.
  std::ofstream(c / "device_id") << "not-an-id\n";
  DataPaths::SetWritableDir(c);
  const std::string id = Device::deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 36u);
  // The error must name the damaged file, and the new id must have replaced its content.
  EXPECT_EQ(log().Count(LogLevel::Error, (c / "device_id").string()), 1);
  std::ifstream in(c / "device_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, id);
}

TEST_F(DeviceTest, ScreenAndSafeArea) {
  Device::SetScreen(1080, 2340);
  EXPECT_EQ(Device::screenWidth(), 1080);
  EXPECT_EQ(Device::screenHeight(), 2340);
  // Without a pin the safe area is the whole screen, worked out from the current size, which is
  // why it follows the change to 2400 below.
  EXPECT_EQ(Device::safeArea(), Rect(0, 0, 1080, 2340));
  Device::SetSafeArea(Rect(0, 0, 1080, 2260));
  Device::SetScreen(1080, 2400);
  EXPECT_EQ(Device::safeArea(), Rect(0, 0, 1080, 2260)) << "a set safe area stays";
  Device::SetSafeArea(std::nullopt);
  EXPECT_EQ(Device::safeArea(), Rect(0, 0, 1080, 2400));

  Device::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(DeviceTest, ModelVersionAndReachability) {
  const std::string model = Device::deviceModel();
  EXPECT_FALSE(model.empty());
  EXPECT_EQ(model.find('\n'), std::string::npos);
  EXPECT_TRUE(std::regex_match(Device::appVersion(), std::regex(R"(\d+\.\d+\.\d+)"))) << Device::appVersion();

  Device::SetInternetReachability(NetworkReachability::ViaCarrierDataNetwork);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ViaCarrierDataNetwork);
  Device::SetInternetReachability(std::nullopt);
  // Both sides ask the running machine, so the result does not depend on whether it has a network.
  EXPECT_EQ(Device::internetReachability(), NetworkProbe::Reachability());
}

TEST(NetworkProbeTest, DefaultRoutesAreFoundInTheKernelTables) {
  const std::string header =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // A default route has destination and mask zero. Flags are hexadecimal bits: 1 is up, 2 is
  // gateway and 200 is reject. So 0003 counts, 0002 lacks the up bit, and 0201 is up but rejects.
  struct Case {
    std::string table;
    bool expected;
  } v4[] = {
      {header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
       true},
      // Only the local subnet: no way out.
      {header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
      // A default route that is down or rejects.
      {header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {header + "eth0\t00000000\t00000000\t0201\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {header, false},
      {"", false},
  };
  for (auto& c : v4) EXPECT_EQ(NetworkProbe::HasDefaultRoute4(c.table), c.expected) << c.table;

  const std::string zero(32, '0');
  // Here the columns are destination, prefix length, source, source prefix, next hop, metric, two
  // counters, flags and interface. The flags 00450003 include the up bit; 00200200 has the reject
  // bit and not the up bit. The third row fails on its destination and its prefix of hex 40, which
  // is 64 bits.
  Case v6[] = {
      {zero + " 00 " + zero + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00450003 wlan0\n",
       true},
      // The kernel's unreachable default on loopback.
      {zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200       lo\n", false},
      {"fe800000000000000000000000000000 40 " + zero + " 00 " + zero +
           " 00000100 00000001 00000000 00000001 wlan0\n",
       false},
      {"garbage line\n", false},
  };
  for (auto& c : v6) EXPECT_EQ(NetworkProbe::HasDefaultRoute6(c.table), c.expected) << c.table;
}

}  // namespace
