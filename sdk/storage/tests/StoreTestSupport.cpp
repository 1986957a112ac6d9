/*
 * Gives each store test a private temporary folder and an engine that works inside it, then lets
 * the test reach stored blobs behind the store's back. The constructor makes the folder and calls
 * Restart, which a test may call again to play the next run on the same files. The blob helpers
 * hide where a store is kept: a file holds the raw bytes, a preference holds them as base64 text.
 */
#include "sdk/storage/tests/StoreTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "sdk/storage/Base64.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::KordinModule::testing {
namespace {

std::filesystem::path MakeFolder() {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
  // of its own.
  std::string pattern = (std::filesystem::temp_directory_path() / "kordin_test.XXXXXX").string();
  std::filesystem::path folder = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(folder / "data");
  std::filesystem::create_directories(folder / "content" / "Resources" / "Config");
  return folder;
}

}  // namespace

const char* ToString(Backing backing) { return backing == Backing::Preferences ? "stored preference" : "file"; }

StoreTest::StoreTest() : folder_(MakeFolder()) { Restart(); }

StoreTest::~StoreTest() {
  // The engine ends while its folder still exists, since it may write on the way out.
  engine.reset();
  std::filesystem::remove_all(folder_);
}

void StoreTest::Restart() {
  // Assigning the new engine alone would build it while the old one still lived; this reset ends
  // the old one first.
  engine.reset();
  Toskel::testing::FreshState::Reset();
  engine::ApplicationSettings settings;
  settings.dataPath = (folder_ / "data").string();
  settings.contentPath = (folder_ / "content").string();
  engine = std::make_unique<engine::Engine>(settings);
}

void StoreTest::WriteConfig(const std::string& json) {
  std::ofstream(folder_ / "content" / "Resources" / "Config" / "KordinConfig.json") << json;
}

std::vector<std::uint8_t> StoreTest::FileBytes(const std::string& path) const {
  // A missing file yields an empty vector, the same as an empty file.
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void StoreTest::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<Kordin> StoreTest::Open(Backing backing, const std::string& id, KordinErrorHandler onError,
                                        bool autosave) {
  if (backing == Backing::Preferences) return Kordin::PlayerPrefs(id, std::move(onError), autosave);
  return Kordin::PersistentPath(id, std::move(onError), autosave);
}

std::vector<std::uint8_t> StoreTest::StoredBlob(Backing backing, const std::string& id) {
  if (backing == Backing::File) return FileBytes(FilePath(id));
  auto decoded = DecodeBase64(prefs().GetString(id));
  EXPECT_TRUE(decoded) << "the stored text is base64";
  // A failed decode marks the test as failed but does not stop it; the caller goes on with an
  // empty blob.
  return decoded ? std::move(decoded).Value() : std::vector<std::uint8_t>{};
}

void StoreTest::PutBlob(Backing backing, const std::string& id, const std::vector<std::uint8_t>& blob) {
  if (backing == Backing::File) {
    WriteFile(FilePath(id), blob);
  } else {
    prefs().SetString(id, EncodeBase64(blob));
  }
}

std::vector<std::string> StoreTest::DataFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "data")) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind(engine::StoredPreferences::kFileName, 0) != 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace QuillmoorGames::KordinModule::testing
