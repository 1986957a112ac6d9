// Stored data the store can't read, contents it can't write, and saves that fail or stop half-way:
// the owner is told, nothing crashes, and no stored data is lost.

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"
#include "sdk/storage/KordinUtils.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/SaveInterruption.h"
#include "sdk/storage/tests/StoreTestSupport.h"
#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule {
namespace {

using testing::Backing;
using testing::Bytes;
using testing::kBothBackings;

class KordinDamageTest : public testing::StoreTest {
 protected:
  // The hook is set through a free function and isn't tied to a fixture, so it is cleared here
  // even when an assertion ends a test early. A hook left behind would stop the file saves of
  // later tests.
  ~KordinDamageTest() override { detail::SetBeforeRenameHook({}); }

  // The blob itself is well formed, so when it can't be read the cause is the phrase or the
  // plaintext the caller chose.
  static Bytes BlobOf(const Bytes& plaintext, std::string_view passPhrase = Encryptor::DefaultPassPhrase()) {
    return Encryptor::Encrypt(plaintext, passPhrase).Value();
  }
  static Bytes OneLevelStream() {
    StoredValues values;
    values.Set("Level", std::int32_t{8});
    return SerializeStore(values).Value();
  }
  // The names in the stored preferences that back up the store `id`.
  std::vector<std::string> BackupKeys(const std::string& id) {
    std::vector<std::string> found;
    for (const std::string& key : prefs().keys()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // that doesn't scan the rest of the key.
      if (key.rfind(id + ".damaged-", 0) == 0) found.push_back(key);
    }
    return found;
  }
};

TEST_F(KordinDamageTest, UnreadableDataStartsEmptyTellsTheOwnerAndIsKeptAsideBeforeTheFirstSave) {
  Bytes damagedStream = OneLevelStream();
  // The damage is done before encryption: the blob decrypts with good padding, and only the stream
  // reader can refuse it.
  damagedStream[0] = 0x01;
  struct Case {
    const char* name;
    Bytes blob;
    const char* why;
    const char* orWhy = nullptr;  // the other reason the same damage can give
  };
  // The cases stop at different checks. 63 bytes fail the minimum length; 64 + 40 pass it, but 40
  // is not a multiple of 32; the last two decrypt well and fail as streams.
  const Case cases[] = {
      // Decrypted with the wrong phrase, about one blob in 256 still ends in valid padding by chance
      // (the salt and IV are random); the stream check refuses what comes out then.
      {"another pass phrase", BlobOf(OneLevelStream(), "not the phrase"),
       "the blob does not decrypt with this pass phrase (bad padding)", "damaged store stream: no stream header"},
      {"a blob shorter than 64 bytes", Bytes(63, 7), "a blob of 63 bytes is shorter than its salt, IV and one block"},
      {"a ciphertext that is not whole blocks", Bytes(64 + 40, 7), "a ciphertext that is not whole blocks"},
      {"a damaged stream", BlobOf(damagedStream), "damaged store stream: no stream header"},
      {"a foreign stream", BlobOf(Bytes(200, 0x42)), "damaged store stream: no stream header"},
  };
  // What is kept aside is named after the engine's clock.
  using namespace std::chrono;
  // The clock is static because the engine keeps a pointer to it and belongs to the fixture, which
  // outlives this function's locals. A fixed time makes the backup's name predictable.
  static const engine::ManualDeviceClock clock(sys_days{year{2024} / 1 / 2} + hours(3) + minutes(4) + seconds(5));
  for (const Backing backing : kBothBackings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ToString(backing)) + ": " + c.name);
      // The restart at the end of each case brings a new engine, so the clock has to be set again
      // for each one.
      engine->SetClock(&clock);
      const std::string id = std::string("damaged-") + (backing == Backing::File ? "file" : "prefs");
      PutBlob(backing, id, c.blob);
      // Log and errors are emptied so that the exact comparisons below see only what this case
      // produces.
      log.Clear();
      errors.clear();
      auto store = Open(backing, id, CountErrors());
      EXPECT_TRUE(store->storedValues.Empty());
      EXPECT_EQ(errors, std::vector<KordinError>{KordinError::CorruptedFile});
      const std::vector<std::string> logged = log.messages(engine::LogType::Error);
      const auto line = [](const char* why) {
        return std::vector<std::string>{std::string("Error raised at deserialization process ") + why};
      };
      // Only the wrong-phrase case has a second accepted reason; for the others orWhy is null and
      // the first reason must match exactly.
      if (c.orWhy && logged == line(c.orWhy)) {
        SUCCEED() << "the wrong phrase left valid padding this time";
      } else {
        EXPECT_EQ(logged, line(c.why));
      }
      EXPECT_EQ(log.entries().back().tag, "Kordin \"" + id + "\"") << "the line names its store";
      EXPECT_EQ(StoredBlob(backing, id), c.blob) << "nothing is written before a save";

      // Opened without autosave, so this Set writes nothing and the Save below is the first write
      // over the damaged data.
      store->Set("Level", 1);
      ASSERT_TRUE(store->Save());
      ASSERT_TRUE(store->Save());  // only the first save keeps the data aside
      Bytes keptAside;
      std::string keptAs;
      if (backing == Backing::Preferences) {
        const auto keys = BackupKeys(id);
        ASSERT_EQ(keys.size(), 1u);
        keptAs = keys[0];
        EXPECT_EQ(keptAs, id + ".damaged-20240102-030405");
        keptAside = DecodeBase64(prefs().GetString(keptAs)).Value();
        // Cases of one backing share the id and the fixed time, so the next backup would get this
        // same name. Removing it keeps the count of one meaningful.
        prefs().DeleteKey(keptAs);
        // One error comes from the load and one from keeping the data aside; a third would mean
        // that the second save made a backup again.
        EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Kordin> The unreadable store \"" + id +
                                                             "\" was kept aside in the stored preference \"" + keptAs +
                                                             "\" before it is overwritten"));
      } else {
        const auto files = DataFiles();
        ASSERT_EQ(files.size(), 2u);
        // The dot in the search text matters: the id itself begins with "damaged-", so without it
        // the match would be at the start of the file name. "damaged-file.kordin.damaged-X" gives
        // ".damaged-X".
        keptAs = FilePath(id) + files[1].substr(files[1].find(".damaged-"));
        EXPECT_EQ(keptAs, FilePath(id) + ".damaged-20240102-030405");
        keptAside = FileBytes(keptAs);
        std::filesystem::remove(keptAs);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Kordin> The unreadable store file " + FilePath(id) +
                                                             " was kept aside as " + keptAs + " before it is overwritten"));
      }
      EXPECT_EQ(keptAside, c.blob);
      Restart();
      // After the first save the store is an ordinary one: it reads back without another error, so
      // the count stays at the one from the first open.
      EXPECT_EQ(Open(backing, id, CountErrors())->Get<int>("Level"), 1);
      EXPECT_EQ(errors.size(), 1u);
    }
  }
}

TEST_F(KordinDamageTest, PreferenceTextThatIsNotBase64IsUnreadableToo) {
  // The text has 11 characters, so it is refused by its length before anything is decrypted.
  prefs().SetString("Cavish", "not base64!");
  auto store = Kordin::PlayerPrefs("Cavish");  // no error handler: nothing to call, no crash
  EXPECT_TRUE(store->storedValues.Empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "Error raised at deserialization process base64 text whose length is not a multiple of 4"));
  // The value goes in without Set; Save writes whatever storedValues holds.
  store->storedValues.Set("___version___", "1.0.0");
  ASSERT_TRUE(store->Save());
  const auto keys = BackupKeys("Cavish");
  ASSERT_EQ(keys.size(), 1u);
  // The backup holds the text as it stood, as it could not be decoded to bytes first.
  EXPECT_EQ(prefs().GetString(keys[0]), "not base64!");
}

TEST_F(KordinDamageTest, AFileThatCantBeKeptAsideIsNeverWrittenOver) {
  // A folder where the store's file should be: it can't be read, nor copied aside.
  std::filesystem::create_directories(FilePath("playerData"));
  auto store = Kordin::PersistentPath("playerData", CountErrors());
  EXPECT_EQ(errors, std::vector<KordinError>{KordinError::CorruptedFile});
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "Error raised at deserialization process " + FilePath("playerData") + " is not a file"));
  store->Set("Level", 1);
  // Save must fail before it writes: with no backup possible, going on would destroy the only copy
  // of the data.
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(log.ContainsFragment("Kordin> The unreadable store file " + FilePath("playerData") + " can't be kept aside ("));
  EXPECT_TRUE(std::filesystem::is_directory(FilePath("playerData")));
  EXPECT_EQ(store->Get<int>("Level"), 1) << "the contents stay in memory";
}

TEST_F(KordinDamageTest, ContentsThatCantBeSerializedWriteNothing) {
  for (const Backing backing : kBothBackings) {
    SCOPED_TRACE(ToString(backing));
    auto store = Open(backing, "unserializable", CountErrors());
    store->Set("Level", 1);
    ASSERT_TRUE(store->Save());
    // Each save has a new salt and IV, so equality with this copy later shows that no write took
    // place at all.
    const Bytes saved = StoredBlob(backing, "unserializable");
    errors.clear();
    log.Clear();
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte. Set accepts the
    // text; only the serializer refuses it, before the backing is touched.
    store->Set("Name", std::string("\xc3\x28"));
    EXPECT_FALSE(store->Save());
    // A failed write is reported with the same error value as a failed read; only the log line
    // tells them apart.
    EXPECT_EQ(errors, std::vector<KordinError>{KordinError::CorruptedFile});
    EXPECT_EQ(log.messages(engine::LogType::Error),
              std::vector<std::string>{"Error raised at serialization process text that is not UTF-8"});
    EXPECT_EQ(StoredBlob(backing, "unserializable"), saved);
  }
}

TEST_F(KordinDamageTest, AFileSaveStoppedBeforeTheRenameLeavesTheOldStoreWhole) {
  auto store = Kordin::PersistentPath("playerData");
  store->Set("Level", 1);
  ASSERT_TRUE(store->Save());
  const Bytes saved = FileBytes(FilePath("playerData"));

  detail::SetBeforeRenameHook([] { return false; });  // the process dies here
  store->Set("Level", 2);
  // The long text makes the new blob larger than 5000 bytes, so the size check below can tell a
  // complete new file from a partial one.
  store->Set("AppVersion", std::string(5000, 'x'));
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(FileBytes(FilePath("playerData")), saved);
  // The old store and the unrenamed new file lie side by side, as after a crash between the two
  // steps.
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"playerData.kordin", "playerData.kordin.new"}));
  EXPECT_GT(FileBytes(FilePath("playerData") + ".new").size(), 5000u) << "the new blob was whole";
  // Without this the save after the reopening would stop at the same point.
  detail::SetBeforeRenameHook({});

  Restart();
  auto reopened = Kordin::PersistentPath("playerData", CountErrors());
  // The load takes the store's own file and ignores the leftover .new, although that one holds the
  // later Level 2.
  EXPECT_EQ(reopened->Get<int>("Level"), 1);
  EXPECT_TRUE(errors.empty());
  reopened->Set("Level", 3);
  ASSERT_TRUE(reopened->Save());
  // The next full save reuses the .new name and renames it over the store, so the leftover needs
  // no separate cleanup.
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"playerData.kordin"});
}

TEST_F(KordinDamageTest, AFileThatCantBeWrittenIsLoggedAndTheContentsStayInMemory) {
  auto store = Kordin::PersistentPath("playerData");
  // The folder goes away after the store was opened, so the load is fine and the save is the first
  // step to fail. Save doesn't create the folder again; it fails at the .new file.
  std::filesystem::remove_all(std::filesystem::path(FilePath("playerData")).parent_path());
  store->Set("Level", 2);
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "KordinPersistentPath.Save() operation raised an error. can't create " +
                                                        FilePath("playerData") + ".new: No such file or directory"));
  EXPECT_EQ(log.entries().back().tag, "Kordin \"playerData\"");
  EXPECT_EQ(store->Get<int>("Level"), 2);
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
