/*
 * Exercises LateLibrary, which opens a shared library at run time and hands out its functions by
 * name, with real system libraries and with names that do not exist. Preload only asks for the
 * opening; ready tells whether the attempt is over, and Handle, Symbol and Bind give its result. A
 * failure is expected to be named in the log once, not at every call, so the tests count logged
 * errors as well as returned values.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/core/LateLibrary.h"
#include "support/TestWorld.h"

namespace rw::test {

using LateLibraryTest = TestWorld;

TEST_F(LateLibraryTest, APreloadedLibraryGivesItsFunctionsAndAMissingOneIsNamedOnce) {
  LateLibrary zlib("libz.so.1");
  EXPECT_FALSE(zlib.ready());
  zlib.Preload();
  zlib.Preload();  // a second preload starts nothing more
  // The header supplies only the type here: decltype does not evaluate its operand, so these lines
  // need no link to zlib itself.
  decltype(&zlibVersion) version = nullptr;
  decltype(&crc32) crc = nullptr;
  ASSERT_TRUE(zlib.Bind(std::pair{"zlibVersion", &version}, std::pair{"crc32", &crc}));
  EXPECT_TRUE(zlib.ready());
  // Two characters cover the major version and its dot, so a library with another minor version
  // than the header still passes.
  EXPECT_EQ(std::strncmp(version(), ZLIB_VERSION, 2), 0) << version();
  const char* text = "runway";
  EXPECT_EQ(crc(0, reinterpret_cast<const Bytef*>(text), 6), 0x19620f4duL) << "the library's own function ran";
  EXPECT_EQ(log().Count(LogLevel::Error), 0);

  decltype(&crc32) missing = nullptr;
  // One unknown name makes the whole Bind false, although crc32 beside it was found a moment ago.
  EXPECT_FALSE(zlib.Bind(std::pair{"crc32", &crc}, std::pair{"no_such_function", &missing}));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "no_such_function"), 1);
}

TEST_F(LateLibraryTest, ALibraryThatIsNotThereIsNamedOnceAndGivesNothing) {
  LateLibrary gone("libnot-a-real-library.so.7");
  gone.Preload();
  EXPECT_EQ(gone.Handle(), nullptr);
  // Ready means the attempt is finished, not that it succeeded.
  EXPECT_TRUE(gone.ready());
  EXPECT_EQ(gone.Symbol("anything"), nullptr);
  decltype(&crc32) crc = nullptr;
  EXPECT_FALSE(gone.Bind(std::pair{"crc32", &crc}));
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(log().Count(LogLevel::Error, "libnot-a-real-library.so.7"), 1);
}

// Preloads open one after another in the order asked; one destroyed before its turn is
// dropped from the queue (the sanitizer build would catch the opener touching it).
TEST_F(LateLibraryTest, PreloadsOpenInTurnAndOneDestroyedBeforeItsTurnIsDropped) {
  LateLibrary first("libz.so.1"), last("libexpat.so.1");
  auto dropped = std::make_unique<LateLibrary>("libnot-a-real-library.so.8");
  first.Preload();
  dropped->Preload();
  last.Preload();
  dropped.reset();
  // Waits by polling ready, without asking for a handle or symbol, so the queue itself has to
  // reach the last library.
  for (int i = 0; i < 2000 && !last.ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(last.ready()) << "the queue was taken to its end";
  EXPECT_TRUE(first.ready()) << "opened before the one asked for after it";
  EXPECT_NE(first.Handle(), nullptr);
  EXPECT_NE(last.Symbol("XML_ParserCreate"), nullptr);
}

}  // namespace rw::test
