// The data folder turns read-only in the middle of a run, as a disk does that remounts
// itself read-only after an error, and writable again later. The game's folder is served
// through a FUSE file system of this test (PassthroughFs) that answers every change with
// EROFS while switched; the game logs it once, plays on from memory, keeps what is on
// disk intact and saves everything once the folder takes writes again.
// A plain read-only remount cannot do this: it fails while the game holds its store
// open for writing. Needs /dev/fuse and root (or fusermount3); skipped without them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include "GameLocalData.pb.h"
#include "data/ConfigClass.h"
#include "data/GameData.h"
#include "data/SkinSaveFile.h"
#include "durability/GameProcess.h"
#include "durability/PassthroughFs.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using namespace durability;
using com::nimbal::game::data::SkinInfo;

namespace {

// What a start after a power cut would find: the store and its write-ahead log as they
// stand in the backing folder, copied aside (the shared-memory index is rebuilt from the
// log). Only taken while the game cannot change them.
StoreFile OnDisk(const fs::path& backing, const fs::path& copy) {
  std::error_code ec;
  fs::remove_all(copy, ec);
  fs::create_directories(copy);
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
    if (fs::exists(backing / name)) fs::copy_file(backing / name, copy / name);
  return StoreFile::Read(copy / "prefs.sqlite");
}

long long Coins(const std::map<std::string, std::string>& values) {
  auto it = values.find("coinCount");
  return it == values.end() ? 0 : std::stoll(it->second);
}

TEST(ReadOnlyFolderTest, PlayGoesOnFromMemoryAndSavesWhenTheFolderIsWritableAgain) {
  const fs::path root = rw::test::MakeTempDir("runway-readonly");
  const fs::path backing = root / "disk", mount = root / "data", trace = root / "trace.txt";
  std::error_code ec;
  std::string out;
  {
    PassthroughFs disk(backing, mount);
    if (!disk.error().empty()) {
      fs::remove_all(root, ec);
      GTEST_SKIP() << "no FUSE file system to turn read-only: " << disk.error();
    }
    GameProcess game(mount, trace);

    // The first level is won and paid, on disk.
    ASSERT_TRUE(WaitFor(game, [&] { return Trace::Count(trace, "done", "coinCount") > 0; })) << game.output();
    disk.SetReadOnly(true);
    const size_t keptBefore = Trace::Count(trace, "kept", "coinCount");
    ASSERT_EQ(keptBefore, 0u);
    ASSERT_TRUE(WaitFor(game, [&] { return Trace::Count(trace, "kept", "coinCount") >= 1; })) << game.output();
    const Trace before = Trace::Read(trace);
    const StoreFile saved = OnDisk(backing, root / "copy");
    ASSERT_EQ(saved.integrity, "ok");
    const auto analytics = fs::file_size(backing / "analytics.jsonl");
    // Nothing written since the switch reached the disk, and nothing written before it was lost.
    for (const auto& [key, value] : before.done) EXPECT_EQ(saved.Get(key), value) << key;

    // Two more levels are paid while the folder refuses every change.
    ASSERT_TRUE(WaitFor(game, [&] { return Trace::Values(trace, "kept", "coinCount").size() >= 3; }))
        << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    const Trace during = Trace::Read(trace);
    const StoreFile meanwhile = OnDisk(backing, root / "copy");
    EXPECT_EQ(meanwhile.integrity, "ok");
    EXPECT_EQ(meanwhile.values, saved.values) << "what was on disk changed while the folder was read-only";
    EXPECT_EQ(fs::file_size(backing / "analytics.jsonl"), analytics);
    EXPECT_GT(disk.refused(), 0);
    // Play went on from memory: each payment on top of the last, the first on top of the
    // saved balance.
    long long balance = Coins(saved.values);
    for (const std::string& kept : Trace::Values(trace, "kept", "coinCount")) {
      EXPECT_GT(std::stoll(kept), balance);
      balance = std::stoll(kept);
    }
    EXPECT_GT(std::stoi(during.kept.at("level")), std::stoi(saved.Get("level").value_or("1")));

    disk.SetReadOnly(false);
    int status = 0;
    ASSERT_TRUE(SaveThenStop(game, trace, status)) << game.output();
    EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)) << status;
    out = game.output();

    const Trace after = Trace::Read(trace);
    EXPECT_TRUE(after.kept.empty()) << "changes still unsaved: " << after.kept.size();
    const StoreFile end = OnDisk(backing, root / "copy");
    EXPECT_EQ(end.integrity, "ok");
    // The disk caught up with everything the game held, and went back on nothing.
    for (const auto& [key, value] : after.done) EXPECT_EQ(end.Get(key), value) << key;
    EXPECT_GE(Coins(end.values), std::stoll(during.kept.at("coinCount")));
    EXPECT_GE(std::stoi(end.Get("level").value_or("1")), std::stoi(during.kept.at("level")));
    for (const auto& [key, value] : during.kept) EXPECT_TRUE(end.Get(key).has_value()) << key;
    EXPECT_GT(fs::file_size(backing / "analytics.jsonl"), analytics) << "the analytics record stopped for good";
  }

  // One line when saving stopped working, naming the store and why, one when it worked again.
  EXPECT_EQ(Occurrences(out, "Prefs: cannot save"), 1u) << out;
  EXPECT_EQ(Occurrences(out, "Read-only file system"), 1u) << out;
  EXPECT_EQ(Occurrences(out, "works again; this run's changes are saved"), 1u) << out;
  // The analytics record is the only other file written in play; it says so once too.
  EXPECT_EQ(Occurrences(out, "AnalyticsRecorder: cannot write"), 1u) << out;
  EXPECT_EQ(Occurrences(out, "[error]"), 2u) << out;
  fs::remove_all(root, ec);
}

// The same inside one process, for the stores a run writes rarely: the settings
// switches (the key-value store) and the skins file (replaced whole through a temporary
// and a rename). Then a start on a folder that is read-only from the beginning.
TEST(ReadOnlyStoresTest, SettingsAndTheSkinsFileKeepWhatIsOnDiskAndSaveOnceWritable) {
  const fs::path root = rw::test::MakeTempDir("runway-readonly");
  const fs::path backing = root / "disk", mount = root / "data";
  std::error_code ec;
  {
    PassthroughFs disk(backing, mount);
    if (!disk.error().empty()) {
      fs::remove_all(root, ec);
      GTEST_SKIP() << "no FUSE file system to turn read-only: " << disk.error();
    }
    // Whatever happens below, the store lets go of the mount before it is unmounted.
    struct Restore {
      ~Restore() {
        rw::Prefs::Close();
        rw::DataPaths::SetWritableDir({});
        rw::Log::SetConsoleEnabled(true);
      }
    } restore;
    rw::Log::SetConsoleEnabled(false);
    rw::LogCapture log;
    rw::DataPaths::SetWritableDir(mount);
    const fs::path skinsFile = ConfigClass::localDataSavePath();
    rw::Prefs::Open(mount / "prefs.sqlite");
    SkinInfo first, second;
    first.add_skinlist()->set_equipid(1);
    second.add_skinlist()->set_equipid(2);
    second.add_skinlist()->set_haslock(true);
    ASSERT_TRUE(SkinSaveFile::Save(first));
    GameData::SetIsSound(true);
    GameData::SetIsMusic(true);
    rw::Prefs::WaitForWrites();  // the store writes on a thread of its own
    ASSERT_EQ(log.Count(rw::LogLevel::Error), 0);

    disk.SetReadOnly(true);
    // The switches are played from memory; each change tries the disk again, and the
    // store says it once.
    GameData::SetIsSound(false);
    GameData::SetIsMusic(false);
    rw::Prefs::WaitForWrites();
    EXPECT_FALSE(GameData::IsSound());
    EXPECT_FALSE(GameData::IsMusic());
    EXPECT_EQ(log.Count(rw::LogLevel::Error, "Prefs: cannot save to " + (mount / "prefs.sqlite").string()), 1);
    // The skins file keeps its old contents and no temporary is left beside it.
    EXPECT_FALSE(SkinSaveFile::Save(second));
    EXPECT_EQ(log.Count(rw::LogLevel::Error, "skins file " + skinsFile.string() + ": cannot be written"), 1);
    EXPECT_EQ(SkinSaveFile::Load().skinlist_size(), 1);
    EXPECT_FALSE(fs::exists(backing / "localData.bin.tmp"));
    EXPECT_EQ(log.Count(rw::LogLevel::Error, "Read-only file system"), 2) << "the lines do not say why";
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 2);
    const StoreFile meanwhile = OnDisk(backing, root / "copy");
    EXPECT_EQ(meanwhile.integrity, "ok");
    EXPECT_EQ(meanwhile.Get("newsound"), "0");
    EXPECT_EQ(meanwhile.Get("newmusic"), "0");

    disk.SetReadOnly(false);
    EXPECT_TRUE(SkinSaveFile::Save(second));
    GameData::SetIsVibrate(false);  // the next change takes the kept ones with it
    rw::Prefs::WaitForWrites();
    EXPECT_EQ(log.Count(rw::LogLevel::Info, "works again"), 1);
    rw::Prefs::Close();
    const StoreFile saved = OnDisk(backing, root / "copy");
    EXPECT_EQ(saved.integrity, "ok");
    EXPECT_EQ(saved.Get("newsound"), "1");
    EXPECT_EQ(saved.Get("newmusic"), "1");
    EXPECT_EQ(saved.Get("newisVibrate"), "1");
    EXPECT_EQ(SkinSaveFile::Load().skinlist_size(), 2);

    // A start on a folder that is read-only already: played from what it holds.
    disk.SetReadOnly(true);
    log.Clear();
    rw::Prefs::Open(mount / "prefs.sqlite");
    EXPECT_EQ(log.Count(rw::LogLevel::Error, "playing from what it holds, saving is off for this run"), 1);
    EXPECT_FALSE(GameData::IsSound());
    GameData::SetIsSound(true);
    EXPECT_TRUE(GameData::IsSound());
    EXPECT_EQ(SkinSaveFile::Load().skinlist_size(), 2);
    rw::Prefs::Close();
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 1);
  }
  EXPECT_EQ(StoreFile::Read(backing / "prefs.sqlite").Get("newsound"), "1");
  fs::remove_all(root, ec);
}

}  // namespace
