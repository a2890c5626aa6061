/*
 * Checks the skin save data at two levels: the protobuf bytes that ProtoHelper writes and reads,
 * and the file that SkinSaveFile keeps at ConfigClass::localDataSavePath(). The message tests need
 * no fixture. The file tests first point DataPaths at the test's own directory, since the save
 * path follows from it, and then look at the returned value, the log and what is left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameLocalData.pb.h"
#include "data/ConfigClass.h"
#include "data/ProtoHelper.h"
#include "data/SkinSaveFile.h"
#include "platform/storage/DataPaths.h"
#include "support/TestWorld.h"
#include "toolkit/FileHelper.h"

using namespace rw;
using com::nimbal::game::data::SingleSkin;
using com::nimbal::game::data::SkinInfo;

namespace {

TEST(SkinMessages, WireBytesOfTheDefinedCases) {
  SkinInfo oneDefault;
  oneDefault.add_skinlist();
  // 0A is field 1 with a length and 00 is that length, so an entry with nothing set still takes up
  // a place in the list. The explicit size keeps the zero byte in the string.
  EXPECT_EQ(ProtoHelper::Serialize(oneDefault), std::string("\x0A\x00", 2));

  SingleSkin worn;
  worn.set_equipid(3);
  worn.set_isequip(true);
  // 08 03 is field 1 holding 3 and 18 01 is field 3 holding true; unset fields leave no bytes.
  EXPECT_EQ(ProtoHelper::Serialize(worn), "\x08\x03\x18\x01");
}

TEST(SkinMessages, UnknownFieldsSurviveARoundTrip) {
  // EquipId 3, then field 9 (varint 5) that this schema does not know.
  const std::string bytes = "\x08\x03\x48\x05";
  auto skin = ProtoHelper::Deserialize<SingleSkin>(bytes);
  ASSERT_TRUE(skin.has_value());
  EXPECT_EQ(skin->equipid(), 3);
  EXPECT_EQ(ProtoHelper::Serialize(*skin), bytes);
  EXPECT_EQ(ProtoHelper::Serialize(ProtoHelper::MemCopy(*skin)), bytes);
}

TEST(SkinMessages, BytesThatAreNotAMessageGiveNone) {
  // The length byte promises five bytes but one follows; the input below is a tag that never ends.
  EXPECT_FALSE(ProtoHelper::Deserialize<SkinInfo>(std::string("\x0A\x05\x08", 3)).has_value());
  EXPECT_FALSE(ProtoHelper::Deserialize<SkinInfo>("\xFF\xFF\xFF").has_value());
}

class SkinFile : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DataPaths::SetWritableDir(dataDir());
  }
  void TearDown() override {
    TestWorld::TearDown();
    DataPaths::SetWritableDir({});
  }
};

TEST_F(SkinFile, SavesAndLoadsUnderTheLocalDataPath) {
  EXPECT_EQ(ConfigClass::localDataSavePath(), dataDir() / "localData.bin");
  EXPECT_EQ(SkinSaveFile::Load().skinlist_size(), 0);  // no file yet
  SkinInfo skins;
  auto* s = skins.add_skinlist();
  s->set_equipid(7);
  s->set_haslock(true);
  skins.add_skinlist()->set_intdata2(-4);
  ASSERT_TRUE(SkinSaveFile::Save(skins));
  SkinInfo back = SkinSaveFile::Load();
  ASSERT_EQ(back.skinlist_size(), 2);
  EXPECT_EQ(back.skinlist(0).equipid(), 7);
  EXPECT_TRUE(back.skinlist(0).haslock());
  EXPECT_EQ(back.skinlist(1).intdata2(), -4);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(SkinFile, AFailedSaveIsLoggedAndLeavesNoTemporary) {
  // Something that is not a file stands where the save goes.
  std::filesystem::create_directories(ConfigClass::localDataSavePath() / "x");
  SkinInfo skins;
  skins.add_skinlist()->set_equipid(7);
  EXPECT_FALSE(SkinSaveFile::Save(skins));
  EXPECT_EQ(log().Count(LogLevel::Error, "skins file " + ConfigClass::localDataSavePath().string() + ": cannot be written"), 1);
  EXPECT_FALSE(std::filesystem::exists(ConfigClass::localDataSavePath().string() + ".tmp"));
}

TEST_F(SkinFile, CorruptFileReadsEmptyIsLoggedAndKept) {
  // 7F announces 127 bytes where only 14 follow, so parsing must fail.
  const std::string junk = "\x0A\x7F not a message";
  std::ofstream(ConfigClass::localDataSavePath(), std::ios::binary) << junk;
  EXPECT_EQ(SkinSaveFile::Load().skinlist_size(), 0);
  EXPECT_EQ(log().Count(LogLevel::Error, "localData.bin"), 1);
  // The unreadable file must stay byte for byte as it was, because Load only reports it.
  EXPECT_EQ(FileHelper::ReadAll(ConfigClass::localDataSavePath()), junk);
}

}  // namespace
