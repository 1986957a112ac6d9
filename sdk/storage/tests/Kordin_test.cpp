// The stores over both backings: what they keep, how values come back typed, when they write, and
// the pass phrase they use.

#include "sdk/storage/Kordin.h"

#include <gtest/gtest.h>

#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"
#include "sdk/storage/KordinUtils.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/tests/StoreTestSupport.h"
#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule {

// A module's own record, kept in a store through its KordinValue (as the local notifications keep
// theirs).
struct ScheduledNotification {
  std::int32_t id = 0;
  std::string title;
  DateTime deliveryDate;
  // The tests compare whole records with this, so a field added here takes part in the comparison
  // without further code.
  bool operator==(const ScheduledNotification&) const = default;
};

// FromStored recognizes a record by this name, so records saved under another name no longer read
// as this type.
constexpr const char* kNotificationType = "QuillmoorGames.WistaneModule.ScheduledNotification";
constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Set and Get convert through this specialization. It has to be declared before their first use
// with this type, and it stands outside the unnamed namespace because a specialization must be in
// a namespace that encloses its template.
template <>
struct KordinValue<ScheduledNotification> {
  static StoredValue ToStored(const ScheduledNotification& notification) {
    // The field names are the contract with FromStored: a name changed on one side only makes each
    // such record unreadable.
    return Record{kNotificationType,
                  kGameLibrary,
                  {{"Id", notification.id, {}}, {"Title", notification.title, {}}, {"DeliveryDate", notification.deliveryDate, {}}}};
  }
  static std::optional<ScheduledNotification> FromStored(const StoredValue& value) {
    const Record* record = value.TryGet<Record>();
    // Only the type name is compared. The library name is written but not checked, so a record
    // from another library with the same type name is accepted.
    if (!record || record->typeName != kNotificationType) return std::nullopt;
    // A missing field and a field of another type both end as null: an "Id" stored as a 64-bit
    // integer counts as no id.
    const auto* id = record->Find("Id") ? record->Find("Id")->TryGet<std::int32_t>() : nullptr;
    const auto* title = record->Find("Title") ? record->Find("Title")->TryGet<std::string>() : nullptr;
    const auto* date = record->Find("DeliveryDate") ? record->Find("DeliveryDate")->TryGet<DateTime>() : nullptr;
    // One bad field rejects the whole record, so a caller never gets one that is partly filled
    // with defaults.
    if (!id || !title || !date) return std::nullopt;
    return ScheduledNotification{*id, *title, *date};
  }
};

namespace {

using testing::Backing;
using testing::Bytes;
using testing::kBothBackings;

class KordinTest : public testing::StoreTest {};

TEST_F(KordinTest, ANewInstallFindsNothingAndStartsEmpty) {
  // The last argument turns autosave off, so the checks that nothing was written can't be upset by
  // a write from the store itself.
  auto store = Kordin::PlayerPrefs("fendrel", CountErrors(), false);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Kordin : No save file found. Creating new one."));
  EXPECT_EQ(store->id(), "fendrel");
  EXPECT_TRUE(store->storedValues.Empty());
  EXPECT_FALSE(store->Has("Coin"));
  // A missing key gives the caller's default without an error line, as the count at the end of the
  // test confirms.
  EXPECT_EQ(store->Get<int>("Coin", 1000), 1000);
  EXPECT_FALSE(prefs().HasKey("fendrel")) << "nothing is written before a save";

  auto file = Kordin::PersistentPath("playerData", CountErrors(), false);
  EXPECT_EQ(file->path(), FilePath("playerData"));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Kordin> Path: " + FilePath("playerData")));
  EXPECT_TRUE(file->storedValues.Empty());
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(KordinTest, EveryValueComesBackWithItsTypeInTheNextRun) {
  Dictionary consent{TypeRef::String(), TypeRef::Of(PrimitiveType::Boolean), {{"analytics", true}, {"ads", false}}, {}, {}};
  const std::vector<ScheduledNotification> notifications = {
      {1, "Your daily reward", {638000000000000000, DateTimeKind::Local}},
      {2, "Żółw awaits", {638100000000000000, DateTimeKind::Utc}}};
  List scheduled{TypeRef::Class(kNotificationType, kGameLibrary), {}, {}, {}};
  // A List holds StoredValue items, so records are converted one by one here, and back again
  // through FromStored after reading.
  for (const auto& notification : notifications) scheduled.items.push_back(KordinValue<ScheduledNotification>::ToStored(notification));

  for (const Backing backing : kBothBackings) {
    SCOPED_TRACE(ToString(backing));
    {
      // The scope drops the writing store before the restart, so the values read below can come
      // only from the backing.
      auto store = Open(backing, "saved");
      store->Set("Level", 3);
      store->Set("Revenue", 12.75);
      store->Set("FirstSession", false);
      store->Set("AppVersion", "1.4.2");
      store->Set("InstallId", std::uint64_t{18446744073709551615u});
      store->Set("LastSeen", DateTime{638000000000000000, DateTimeKind::Utc});
      store->Set("Ratio", 0.5f);
      store->Set("ConsentMap", consent);
      store->Set("ScheduledNotifications", scheduled);
      // A record type needs no special call: Set turns it into a Record through its KordinValue.
      store->Set("Next", notifications[0]);
      ASSERT_TRUE(store->Save());
    }
    Restart();
    auto store = Open(backing, "saved", CountErrors());
    EXPECT_EQ(store->storedValues.Size(), 10u);
    // Several defaults are tried to show that the stored 3 wins whatever the caller offers.
    for (const int fallback : {0, 7, -1}) EXPECT_EQ(store->Get<int>("Level", fallback), 3);
    EXPECT_TRUE(store->storedValues.Find("Level")->Is<std::int32_t>());
    EXPECT_EQ(store->Get<double>("Revenue"), 12.75);
    // The default is the opposite of the stored value, so a read that fell back to it would be
    // noticed.
    EXPECT_EQ(store->Get<bool>("FirstSession", true), false);
    EXPECT_EQ(store->Get<std::string>("AppVersion"), "1.4.2");
    EXPECT_EQ(store->Get<std::uint64_t>("InstallId"), 18446744073709551615u);
    EXPECT_EQ(store->Get<DateTime>("LastSeen"), (DateTime{638000000000000000, DateTimeKind::Utc}));
    // 0.5 and 12.75 are exact in binary, so these can be compared for equality without a
    // tolerance.
    EXPECT_EQ(store->Get<float>("Ratio"), 0.5f);
    EXPECT_EQ(store->Get<Dictionary>("ConsentMap"), consent);
    const List read = store->Get<List>("ScheduledNotifications");
    // The size is asserted first because the next line indexes the second item.
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(KordinValue<ScheduledNotification>::FromStored(read.items[1]), notifications[1]);
    EXPECT_EQ(store->Get<ScheduledNotification>("Next"), notifications[0]);
    EXPECT_EQ(store->Get<int>("NeverSet", 42), 42);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  }
}

TEST_F(KordinTest, AReadOfAnotherTypeIsTheDefaultWithAnErrorLine) {
  auto store = Kordin::PlayerPrefs("typed");
  store->Set("Level", "three");
  store->Set("Coin", std::int64_t{5});
  store->Set("Note", Null{});
  store->Set("Next", Record{"Other.Record", kGameLibrary, {}});
  struct Case {
    const char* name;
    // True when the read gave what the row expects. In the last two rows that is a real value, not
    // the default.
    std::function<bool()> readsDefault;
    const char* line;  // empty: no Error line
  };
  // Null depends on the type asked for: as bool it is a mismatch, so the default comes back with
  // an error line, while as text it is a valid empty text and "default" is not used. StoredValue
  // accepts anything. Integers are not converted between widths, even when the number would fit.
  const Case cases[] = {
      {"text read as int", [&] { return store->Get<int>("Level", 9) == 9; },
       "Kordin> \"Level\" of the store \"typed\" holds System.String, which is not System.Int32; the default is used"},
      {"a 64-bit integer is not a 32-bit one", [&] { return store->Get<int>("Coin", 9) == 9; },
       "Kordin> \"Coin\" of the store \"typed\" holds System.Int64, which is not System.Int32; the default is used"},
      {"null read as bool", [&] { return store->Get<bool>("Note", true); },
       "Kordin> \"Note\" of the store \"typed\" holds null, which is not System.Boolean; the default is used"},
      {"another record", [&] { return store->Get<ScheduledNotification>("Next", {5, "x", {}}).id == 5; },
       "Kordin> \"Next\" of the store \"typed\" holds Other.Record, which is not ScheduledNotification; the default is used"},
      {"null read as text is empty text", [&] { return store->Get<std::string>("Note", "default").empty(); }, ""},
      {"any value", [&] { return store->Get<StoredValue>("Coin") == StoredValue(std::int64_t{5}); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_TRUE(c.readsDefault());
    // An empty text has its terminator as first character, so those rows take the other branch,
    // which wants no error line.
    if (*c.line) {
      EXPECT_EQ(log.messages(engine::LogType::Error), std::vector<std::string>{c.line});
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }
  }
  // TryGet tells a wrong type from a missing key, which Get hides by giving the default in both
  // cases.
  EXPECT_EQ(store->TryGet<int>("Level").Error(), KordinReadError::InvalidCast);
  EXPECT_EQ(store->TryGet<int>("Missing").Error(), KordinReadError::Missing);
  EXPECT_EQ(store->TryGet<std::int64_t>("Coin").Value(), 5);
  EXPECT_TRUE(store->storedValues.Find("Level")->Is<std::string>()) << "a failed read changes nothing";
}

TEST_F(KordinTest, OnlySaveOrAutoSaveWrites) {
  for (const Backing backing : kBothBackings) {
    SCOPED_TRACE(ToString(backing));
    auto manual = Open(backing, "manual");
    manual->Set("Level", 1);
    ASSERT_TRUE(manual->Save());
    const Bytes saved = StoredBlob(backing, "manual");
    manual->Set("Level", 2);
    // Writing to storedValues directly goes past Set, so it could not trigger an autosave; the
    // next Save still stores it, as the check after the restart shows.
    manual->storedValues.Set("Direct", true);
    // Any write would bring a new salt and IV, so equal blobs prove that none happened.
    EXPECT_EQ(StoredBlob(backing, "manual"), saved) << "a Set without autosave stays in memory";
    ASSERT_TRUE(manual->Save());
    EXPECT_NE(StoredBlob(backing, "manual"), saved);

    auto automatic = Open(backing, "automatic", {}, true);
    automatic->Set("Level", 1);
    const Bytes first = StoredBlob(backing, "automatic");
    EXPECT_FALSE(first.empty());
    automatic->Set("Level", 2);
    // A different blob proves that a write took place, not what it holds; the value is checked
    // after the restart.
    EXPECT_NE(StoredBlob(backing, "automatic"), first);
    Restart();
    EXPECT_EQ(Open(backing, "manual")->Get<int>("Level"), 2);
    EXPECT_TRUE(Open(backing, "manual")->Get<bool>("Direct"));
    EXPECT_EQ(Open(backing, "automatic")->Get<int>("Level"), 2);
  }
}

TEST_F(KordinTest, TheSameContentsSavedTwiceGiveTwoDifferentReadableBlobs) {
  for (const Backing backing : kBothBackings) {
    SCOPED_TRACE(ToString(backing));
    auto store = Open(backing, "twice");
    store->Set("Level", 3);
    ASSERT_TRUE(store->Save());
    const Bytes first = StoredBlob(backing, "twice");
    // Nothing changed since the last save, yet Save writes again instead of skipping.
    ASSERT_TRUE(store->Save());
    const Bytes second = StoredBlob(backing, "twice");
    EXPECT_NE(first, second);
    for (const Bytes* blob : {&first, &second}) {
      auto plain = Encryptor::Decrypt(*blob, Encryptor::DefaultPassPhrase());
      ASSERT_TRUE(plain) << plain.Error().message;
      // Only the decrypted contents can be compared, since the blobs themselves differ.
      EXPECT_EQ(KordinUtils::Deserialize(plain.Value()).Value(), store->storedValues);
    }
  }
}

// The empty store's stream is 604 bytes: the plaintext is the 1024-byte buffer, the ciphertext
// carries a whole block of padding.
TEST_F(KordinTest, AStoreOfUpTo1024PlaintextBytesHasTheKnownSizes) {
  for (const Backing backing : kBothBackings) {
    SCOPED_TRACE(ToString(backing));
    auto store = Open(backing, "sizes");
    ASSERT_EQ(KordinUtils::Serialize(store->storedValues).Value().size(), 1024u);
    // A store without entries is saved like any other, so an empty store is not the same as no
    // store.
    ASSERT_TRUE(store->Save());
    // The 1024 bytes gain a padding block of 32 and the 64 bytes of salt and IV, which makes 1120.
    EXPECT_EQ(StoredBlob(backing, "sizes").size(), 1120u);
  }
  // Only the preferences hold the blob as text: 1120 bytes are 374 groups of up to 3, at 4
  // characters each.
  EXPECT_EQ(prefs().GetString("sizes").size(), 1496u);
}

TEST_F(KordinTest, StoresWrittenByTheReferenceRuntimeReadInBothBackings) {
  for (const std::string& name : testing::FixtureNames()) {
    SCOPED_TRACE(name);
    // Both backings get the fixture under one id, which can't clash as one is a preference and the
    // other a file. There is no restart between fixtures, so each Open has to read the backing
    // anew to match the new contents.
    prefs().SetString("fixture", testing::ReadFixtureText(name + ".b64"));
    WriteFile(FilePath("fixture"), testing::ReadFixture(name + ".kordin"));
    const StoredValues expected = testing::ParseExpectedContents(testing::ReadFixtureText(name + ".txt"));
    for (const Backing backing : kBothBackings) {
      SCOPED_TRACE(ToString(backing));
      auto store = Open(backing, "fixture", CountErrors());
      EXPECT_EQ(store->storedValues, expected);
      // Written again, the plaintext is the reference runtime's, zero tail included.
      ASSERT_TRUE(store->Save());
      // The plaintexts are compared because the saved blob has its own salt and IV and can't equal
      // the fixture's.
      EXPECT_EQ(Encryptor::Decrypt(StoredBlob(backing, "fixture"), Encryptor::DefaultPassPhrase()).Value(),
                testing::ReadFixture(name + ".nrbf"));
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(KordinTest, ThePassPhraseIsTheStorageSetting) {
  auto defaulted = Kordin::PlayerPrefs("phrase");
  defaulted->Set("Level", 4);
  // Saved under the default phrase, this entry is the one that must not open after the setting
  // changes.
  ASSERT_TRUE(defaulted->Save());
  EXPECT_EQ(Kordin::PassPhrase(), Encryptor::DefaultPassPhrase());

  WriteConfig(R"({"PassPhrase": "AnotherBuildsOwnPhrase0123456789"})");
  // The setting is written before the restart, so the new run has it from its start.
  Restart();
  EXPECT_EQ(Kordin::PassPhrase(), "AnotherBuildsOwnPhrase0123456789");
  auto other = Kordin::PlayerPrefs("phrase", CountErrors());
  EXPECT_TRUE(other->storedValues.Empty()) << "a store reads only with the phrase it was written with";
  EXPECT_EQ(errors, std::vector<KordinError>{KordinError::CorruptedFile});
  other->Set("Level", 5);
  // To this run the old entry is unreadable data, so it is kept aside before the store is written
  // with the new phrase.
  ASSERT_TRUE(other->Save());
  // Opening the blob with the new phrase directly shows that Save uses the setting too, not only
  // the load.
  ASSERT_TRUE(Encryptor::Decrypt(StoredBlob(Backing::Preferences, "phrase"), "AnotherBuildsOwnPhrase0123456789"));

  WriteConfig(R"({"PassPhrase": ""})");
  Restart();
  EXPECT_EQ(Kordin::PassPhrase(), Encryptor::DefaultPassPhrase());
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "Kordin> The PassPhrase of Config/KordinConfig is empty; the default pass phrase is used"));
}

TEST_F(KordinTest, WithoutAPersistentDataFolderTheFileStoreLivesInMemory) {
  engine.reset();
  Toskel::testing::FreshState::Reset();
  // The old engine is gone and the shared state reset before this one is made. It is created
  // without a persistent-data folder, which is the condition under test.
  engine = std::make_unique<engine::Engine>();
  EXPECT_EQ(KordinUtils::GetPersistentPath("playerData"), "");
  auto store = Kordin::PersistentPath("playerData");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "Kordin> There is no persistent-data folder; the store \"playerData\" lives in memory only"));
  store->Set("Level", 2);
  // Save has to report failure, or the owner would take contents that live only in memory for
  // stored ones.
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->Get<int>("Level"), 2);
  // With an empty folder, simply joining folder and file name would point to the root of the file
  // system; this checks that nothing was written there.
  EXPECT_FALSE(std::filesystem::exists("/playerData.kordin"));
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
