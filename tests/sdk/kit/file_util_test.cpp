#include "sdk/kit/util/file_util.h"

#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/host/desktop_host.h"
#include "engine/reflect/type.h"
#include "sdk/kit/util/json_util.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/storage.h"
#include "support/engine_test.h"

namespace sdk {

struct KitRecord {
  ENGINE_RECORD(KitRecord)

  std::string name;
  int level = 0;
};

// Described, but not marked serializable.
struct LooseRecord {
  ENGINE_RECORD(LooseRecord)

  int level = 0;
};

ENGINE_DESCRIBE(KitRecord) {
  type.Annotate(Serializable{});
  ENGINE_FIELDS(name, level);
}
ENGINE_DESCRIBE(LooseRecord) { ENGINE_FIELD(level); }

namespace {

class FileUtilTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    streaming = DataDir() / "streaming";
    const_cast<engine::ApplicationConfig&>(engine::Application::Config()).streamingAssetsDir = streaming;
  }

  // A name one folder up that no other run can have made, so that its absence shows the refusal.
  static std::string UpName() { return DataDir().filename().string() + "-up.png"; }

  engine::Path streaming;
};

TEST_F(FileUtilTest, FoldersHoldWholeComponentsOnly) {
  const engine::Path data = DataDir();
  const std::pair<engine::Path, bool> cases[] = {
      {data / "saves/a.data", true},
      {data / "saves/../a.data", true},
      {data, true},
      {data / "../a.data", false},
      {data / "saves/../../a.data", false},
      {data.string() + "-other/a.data", false},  // A sibling with the same beginning.
      {data.string() + "x", false},
      {"/etc/passwd", false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(FileUtil::IsInside(path, data), inside) << path;
  EXPECT_TRUE(FileUtil::IsInside(data / "a", data.string() + "/"));
  EXPECT_FALSE(FileUtil::IsInside(data / "a", ""));
}

TEST_F(FileUtilTest, BytesAreWrittenOnlyInsideTheDataFolder) {
  ExpectError("无法在非编辑器平台中向persistentDataPath以外的路径写入数据");
  const uint8_t bytes[] = {1, 2, 3};
  const engine::Path outside = DataDir().parent_path() / (DataDir().filename().string() + "-other") / "x.png";
  for (const engine::Path& refused :
       {DataDir() / ".." / UpName(), outside, engine::Path("/tmp/kit-absolute.png")}) {
    EXPECT_FALSE(FileUtil::WriteByte(refused, bytes)) << refused;
    EXPECT_FALSE(std::filesystem::exists(refused)) << refused;
  }
  EXPECT_TRUE(FileUtil::WriteByte(DataDir() / "shots" / "x.png", bytes));
  EXPECT_EQ(FileUtil::ReadByte(DataDir() / "shots" / "x.png"), engine::Bytes(bytes, bytes + 3));
}

// The services' own file agent writes through the same guards, not a test of how the text begins.
TEST_F(FileUtilTest, TheServicesFileAgentKeepsToTheSameFolders) {
  ExpectError("无法在非编辑器平台中向persistentDataPath以外的路径写入数据");
  ExpectError("无法在非编辑器平台中向streamingAssetsPath写入数据");
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), false);
  LogHelper::IsShowLog = true;
  ConcreteDataFileAgent agent;
  const engine::Path sibling = DataDir().parent_path() / (DataDir().filename().string() + "-other") / "x.png";
  for (const engine::Path& refused :
       {DataDir() / ".." / UpName(), sibling, engine::Path("/tmp/kit-agent-absolute.png")}) {
    agent.WriteByte(refused.string(), {1, 2, 3});
    EXPECT_FALSE(std::filesystem::exists(refused)) << refused;
  }
  const engine::Path intoStreaming = DataDir() / "saves" / ".." / "streaming" / "x.txt";
  agent.WriteFile(intoStreaming.string(), "text");
  EXPECT_FALSE(std::filesystem::exists(intoStreaming));
  agent.WriteByte((DataDir() / "shots" / "y.png").string(), {1, 2, 3});
  EXPECT_EQ(agent.ReadByte((DataDir() / "shots" / "y.png").string()), (std::vector<uint8_t>{1, 2, 3}));
}

// A file of the data folder is the game's own: a link there to a file elsewhere is not read through.
TEST_F(FileUtilTest, ALinkInTheDataFolderIsNotReadThrough) {
  const engine::Path outside = DataDir().parent_path() / (DataDir().filename().string() + "-outside.txt");
  ASSERT_FALSE(engine::WriteFileAtomically(outside, "secret of another program"));
  const engine::Path link = DataDir() / "cache" / "linked.txt";
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(outside, link);
  EXPECT_ANY_THROW(FileUtil::ReadFile(link));
  EXPECT_ANY_THROW(FileUtil::ReadByte(link));
  EXPECT_ANY_THROW(ConcreteDataFileAgent().ReadFile(link.string()));
  std::filesystem::remove(outside);
}

TEST_F(FileUtilTest, TheDistributionsFolderIsReadOnly) {
  ExpectError("无法在非编辑器平台中向streamingAssetsPath写入数据");
  for (const engine::Path& refused :
       {streaming / "distroConfig.bytes", streaming / "sub/../../streaming/x"}) {
    EXPECT_FALSE(FileUtil::WriteFile(refused, "text")) << refused;
    EXPECT_FALSE(std::filesystem::exists(refused)) << refused;
  }
  // A sibling whose name begins the same way is another folder.
  EXPECT_TRUE(FileUtil::WriteFile(DataDir() / "streamingX" / "a.txt", "text"));
  EXPECT_EQ(FileUtil::ReadFile(DataDir() / "streamingX" / "a.txt"), "text");
  EXPECT_THROW(FileUtil::ReadFile(streaming / "missing"), std::system_error);
  EXPECT_FALSE(FileUtil::Exists(streaming / "missing"));
}

TEST_F(FileUtilTest, FileDigestsAreUpperCase) {
  ASSERT_TRUE(FileUtil::WriteFile(DataDir() / "a.txt", "abc"));
  EXPECT_EQ(FileUtil::GetMD5HashFromFile(DataDir() / "a.txt"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(FileUtil::GetMD5HashFromFile(DataDir() / "none.txt"), "");
  EXPECT_EQ(MD5::GetHashFromFile(DataDir() / "a.txt", 1), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MD5::GetHashFromFile(DataDir() / "none.txt", 1), "");
}

TEST_F(FileUtilTest, TheInternalFolderIsTheHosts) {
  EXPECT_EQ(FileUtil::InternalPersistentPath(), (DataDir() / "host").string());
}

TEST_F(FileUtilTest, JsonFilesOfRecords) {
  const engine::Path file = DataDir() / "record.json";
  ASSERT_TRUE(JsonUtil::SaveJson(KitRecord{.name = "Ada", .level = 3}, file));
  EXPECT_EQ(*engine::ReadTextFile(file), "{\n  \"name\": \"Ada\",\n  \"level\": 3\n}");
  EXPECT_EQ(JsonUtil::ToJson(KitRecord{}, false), JsonUtil::ToJson(KitRecord{}, true));
  // Reading is kind to letter case and to members it does not know.
  EXPECT_EQ(JsonUtil::ParseJson<KitRecord>(R"({"NAME": "Bo", "other": 1})")->name, "Bo");
  EXPECT_EQ(JsonUtil::LoadJson<KitRecord>(file)->level, 3);

  const engine::Path secret = DataDir() / "record.bytes";
  ASSERT_TRUE(JsonUtil::SaveJsonWithCrypt(KitRecord{.name = "Cy"}, secret, "password"));
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<KitRecord>(secret, "password")->name, "Cy");
  // The typed form is quiet about a missing file.
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<KitRecord>(DataDir() / "none.bytes", "password"), std::nullopt);
}

TEST_F(FileUtilTest, ARecordThatCannotBeWrittenLeavesTheFileAsItWas) {
  ExpectError("Serialized Type should be serializable: LooseRecord");
  const engine::Path file = DataDir() / "loose.json";
  ASSERT_FALSE(engine::WriteFileAtomically(file, "{\"level\": 4}"));
  EXPECT_FALSE(JsonUtil::SaveJson(LooseRecord{.level = 5}, file));
  EXPECT_FALSE(JsonUtil::SaveJsonWithCrypt(LooseRecord{.level = 5}, file, "password"));
  EXPECT_EQ(*engine::ReadTextFile(file), "{\"level\": 4}");
}

TEST_F(FileUtilTest, AnEmptyFileIsNoRecord) {
  ExpectError("File content is empty:");
  ASSERT_FALSE(engine::WriteFileAtomically(DataDir() / "empty.json", ""));
  EXPECT_EQ(JsonUtil::LoadJson<KitRecord>(DataDir() / "empty.json"), std::nullopt);
  EXPECT_THROW(JsonUtil::LoadJson<KitRecord>(DataDir() / "none.json"), std::system_error);
}

TEST_F(FileUtilTest, SerializedDataKeepsOneRecordPerType) {
  // The namespace belongs to the name, so that two records of one short name keep files of their own.
  const std::string base = (DataDir() / "host" / "sdk.kitrecord").string();
  EXPECT_EQ(SerializedData<KitRecord>::GetPath(3), base + "3.data");
  EXPECT_EQ(SerializedData<KitRecord>::GetPath(-1), base + ".data");
  ExpectError("Load Data KitRecord Fail, Create New. ");
  ExpectError("No such file");
  SerializedData<KitRecord>::data().level = 9;
  SerializedData<KitRecord>::Save();
  SerializedData<KitRecord>::Load(-1);
  EXPECT_EQ(SerializedData<KitRecord>::data().level, 9);
}

}  // namespace
}  // namespace sdk
