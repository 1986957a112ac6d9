/*
 * Checks what happens when a settings asset is registered: its fields are matched with the cache,
 * the cache and the default map are filled, and a cache written by another app version is dropped.
 * Many tests play two runs. The first registers, starts and thereby stores provider values, then
 * NextRun() begins another run over the same stored preferences, where registration alone shows
 * what survived. Assets are loaded again after NextRun(), because each run works on objects of its
 * own.
 */
#include <gtest/gtest.h>

#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

namespace QuillmoorGames::CavishModule::testing {

namespace {

using R = Toskel::InitializationResult;

using Registration = RemoteConfigFixture;

TEST_F(Registration, FirstRunSeedsCacheAndDefaultsWithTheAssetValues) {
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();

  // Nothing was cached before, so the fields keep what the asset ships.
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->devices, std::vector<std::string>{"a1"});
  EXPECT_EQ(probe->side, Side::Right);
  const std::map<std::string, StoredValue>& defaults = Cavish::Instance().DefaultRemoteVariables();
  struct Entry {
    const char* key;
    StoredValue value;
  };
  // The stored form matters as much as the value: a list is kept as JSON text and an enum as a
  // 32-bit number. listedFlag comes from ListedSettings, which the module's hook registers by
  // itself.
  const std::vector<Entry> expected = {
      {"___version___", std::string("1.0.0")},  {"listedFlag", false},          {"probeFlag", false},
      {"probeCount", std::int32_t{3}},          {"probeRatio", 0.5f},           {"probeLabel", std::string("shipped")},
      {"probeDevices", std::string("[\"a1\"]")}, {"probeSide", std::int32_t{1}}, {"probeOrphan", true},
      {"probeLost", std::int32_t{7}}};
  for (const Entry& entry : expected) {
    SCOPED_TRACE(entry.key);
    // Asserted first because the next line dereferences the pointer.
    ASSERT_NE(CacheEntry(entry.key), nullptr);
    EXPECT_EQ(*CacheEntry(entry.key), entry.value);
    // The version entry lives in the cache only, so at() on the defaults would throw for it.
    if (entry.key != std::string_view(Cavish::kVersionKey)) {
      EXPECT_EQ(defaults.at(entry.key), entry.value);
    }
  }
  // Ten entries are expected, so an equal size rules out an eleventh for the field without a
  // remote attribute.
  EXPECT_EQ(Cavish::CachedValues().Size(), expected.size()) << "the field that is not remote has no entry";
  EXPECT_FALSE(CacheWritten()) << "registration keeps the cache in memory";

  const std::vector<Line> lines = CavishLines();
  EXPECT_EQ(lines.front(), Info("Fetching remote values from ListedSettings"));
  // The line names both the field (devices) and its cache key (probeDevices), which differ.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Info("probeDevices (devices - cache id: probeDevices) is waiting for configuration with default "
                           "value: [\"a1\"]")),
            lines.end());
}

TEST_F(Registration, RegistersEachAssetOnceAndRefusesNone) {
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  // Load returns the object the hook already registered; the pointer comparison of ConfigList()
  // below depends on that.
  const auto listed = engine::BuiltinResources::Load<ListedSettings>("Config/ListedSettings");
  capture.Clear();

  Cavish::RegisterConfig(probe);
  Cavish::RegisterConfig(listed);
  Cavish::RegisterConfig(nullptr);

  // Shared pointers compare by address, so this checks identity, order and the absence of
  // duplicates at once. The listed asset comes first because the hook registers it before the
  // probe.
  EXPECT_EQ(Cavish::ConfigList(), (std::vector<std::shared_ptr<engine::SettingsAsset>>{listed, probe}));
  // The whole log is compared: registering an asset again is silent, and only the null one leaves
  // a line.
  EXPECT_EQ(CavishLines(), std::vector<Line>{Error("You can't register a null object!")});
}

// A module's hook may hand its settings over before the module's own hook ran: they wait, and the
// cache they meet has had its version test.
TEST_F(Registration, SettingsHandedOverBeforeTheModuleHookWaitForIt) {
  SetOnline(true);
  ScriptedProvider<1>::Register();
  // The first run stores 9 for probeCount, a value unlike the asset's 3, so the second run shows
  // which one was used.
  ScriptedProvider<1>::Instance().values = {{"probeCount", std::int32_t{9}}};
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  ASSERT_EQ(Start(), R::Initialized);
  NextRun("2.0.0");

  std::shared_ptr<RemoteProbeSettings> early = engine::BuiltinResources::Load<RemoteProbeSettings>("Config/RemoteProbeSettings");
  // Register() only queues the asset while the hook hasn't run; PreInitialize() then registers it
  // together with the listed one, which makes two.
  Toskel::RemoteConfigRegistration::Register(early);
  EXPECT_EQ(Cavish::ConfigList().size(), 0u);
  Cavish::PreInitialize();

  EXPECT_EQ(Cavish::ConfigList().size(), 2u);
  EXPECT_EQ(early->count, 3) << "the value cached by another version is not applied";
}

// A module may also call RegisterConfig itself before the module's hook ran, with an asset that
// configList names too: the cache it meets has had its version test, and the hook registers
// neither asset a second time, so every field is synced once.
TEST_F(Registration, RegisterConfigBeforeTheModuleHookRegistersOnceAgainstTheTestedCache) {
  // Both keys get values that differ from the assets (9 against 3, true against false), so a stale
  // cache would show in either field.
  ScriptedProvider<1>::Register();
  ScriptedProvider<1>::Instance().values = {{"probeCount", std::int32_t{9}}, {"listedFlag", true}};
  RegisterProbe();
  ASSERT_EQ(Start(), R::Initialized);
  NextRun("2.0.0");
  capture.Clear();

  // Providers belong to one run, so the second run registers its own. It has no scripted values;
  // only the record of what it was asked matters.
  ScriptedProvider<1>::Register();
  auto probe = engine::BuiltinResources::Load<RemoteProbeSettings>("Config/RemoteProbeSettings");
  auto listed = engine::BuiltinResources::Load<ListedSettings>("Config/ListedSettings");
  // The probe goes first here, so ConfigList() must keep the order of these calls and not the
  // hook's order.
  Cavish::RegisterConfig(probe);
  Cavish::RegisterConfig(listed);
  EXPECT_EQ(probe->count, 3) << "the value cached by another version is not applied";
  EXPECT_FALSE(listed->listedFlag);
  Cavish::PreInitialize();
  ASSERT_EQ(Start(), R::Initialized);

  EXPECT_EQ(Cavish::ConfigList(), (std::vector<std::shared_ptr<engine::SettingsAsset>>{probe, listed}));
  using Asked = ScriptedProvider<1>::Asked;
  const std::vector<Asked>& asked = ScriptedProvider<1>::Instance().asked;
  for (const char* key : {"probeCount", "listedFlag"}) {
    SCOPED_TRACE(key);
    // A field synced twice would ask its provider twice for the same key, so a count of one proves
    // a single registration.
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [key](const Asked& entry) { return entry.key == key; }), 1);
  }
  // The hook writes this line for an asset it registers from its list. The direct RegisterConfig
  // call above doesn't write it.
  EXPECT_FALSE(Logged(Info("Fetching remote values from ListedSettings"))) << "the hook skips what is registered";
}

// A cache store that can't be read is an empty one: a first run of the version, nothing applied.
TEST_F(Registration, AnUnreadableCacheStartsEmpty) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<1>::Instance().values = {{"probeCount", std::int32_t{9}}};
  RegisterProbe();
  ASSERT_EQ(Start(), R::Initialized);
  NextRun();
  const std::string stored = engine::StoredPreferences::Current().GetString(Cavish::kCacheId);
  // The damage below touches positions 16 to 31, so the text must be long enough to hold them.
  ASSERT_GT(stored.size(), 40u);
  std::string damaged = stored;
  // Swapping A for B and everything else for A changes each of the sixteen characters while the
  // length stays the same, so only the content can give the damage away.
  for (std::size_t at = 16; at < 32; ++at) damaged[at] = damaged[at] == 'A' ? 'B' : 'A';

  // One entry was never a store, the other is a real one with altered content; both must end the
  // same way.
  for (const std::string& entry : {std::string("not a store at all"), damaged}) {
    SCOPED_TRACE(entry.substr(0, 20));
    NextRun();
    // The bad entry has to be in place before RegisterProbe(), since registration is what reads
    // the cache.
    engine::StoredPreferences::Current().SetString(Cavish::kCacheId, entry);
    std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
    // The stored 9 is gone, and the asset's 3 seeds the new cache.
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(*CacheEntry("___version___"), StoredValue(std::string("1.0.0")));
    EXPECT_EQ(*CacheEntry("probeCount"), StoredValue(std::int32_t{3}));
  }
}

// A blank key names no provider and no cache entry of its own: the field is left out.
class BlankKeySettings : public engine::SettingsAsset {
 public:
  int blank = 4;
  int spaces = 5;
  bool kept = false;
  // Two fields have blank keys, one empty and one of whitespace only. The third borrows
  // listedFlag, a key ListedSettings uses too, so the asset still has a valid field.
  static void DeclareFields(engine::FieldList<BlankKeySettings>& fields) {
    fields.Add("blank", &BlankKeySettings::blank, RemoteSettingAttribute(""))
        .Add("spaces", &BlankKeySettings::spaces, RemoteSettingAttribute(" \t"))
        .Add("kept", &BlankKeySettings::kept, RemoteSettingAttribute("listedFlag"));
  }
};

TEST_F(Registration, AFieldWithABlankKeyIsRefused) {
  Cavish::PreInitialize();
  auto settings = engine::BuiltinResources::Load<BlankKeySettings>("Config/BlankKeySettings");
  capture.Clear();
  Cavish::RegisterConfig(settings);

  for (const char* line : {"blank of BlankKeySettings has a blank remote key; it is left out",
                           "spaces of BlankKeySettings has a blank remote key; it is left out"}) {
    EXPECT_TRUE(Logged(Error(line))) << line;
  }
  // A blank key must not be replaced by a name built from type and field, nor be stored as an
  // empty key.
  EXPECT_EQ(CacheEntry("BlankKeySettings_blank"), nullptr);
  EXPECT_EQ(CacheEntry("BlankKeySettings_spaces"), nullptr);
  EXPECT_EQ(Cavish::Instance().DefaultRemoteVariables().count(""), 0u);
  EXPECT_EQ(Cavish::ConfigList().back(), settings) << "the asset's other fields still take part";
}

// Fields of one key share its entry and start with it; a field that can't take the entry gives
// it its own value instead. UseAsDefault lets a later field's value be the key's default.
TEST_F(Registration, FieldsOfOneKeyShareItsEntryAndUseAsDefaultPicksTheDefault) {
  Cavish::PreInitialize();
  auto shared = engine::BuiltinResources::Load<SharedKeySettings>("Config/SharedKeySettings");
  Cavish::RegisterConfig(shared);

  // The first field finds no entry and seeds it with the int 40. The second is a float, can't take
  // an int and puts back its own 50.0. The third then reads 50.0, while the first isn't visited
  // again and stays at 40.
  EXPECT_EQ(shared->first, 40);
  EXPECT_EQ(shared->second, 50.0f) << "an int entry does not fit a float field: the field keeps its value";
  EXPECT_EQ(shared->third, 50.0f) << "the entry the second field put back";
  EXPECT_EQ(*CacheEntry("probeCount"), StoredValue(50.0f));
  EXPECT_EQ(Cavish::Instance().DefaultRemoteVariables().at("probeCount"), StoredValue(50.0f))
      << "the third field's value replaced the first field's default; the second's did not";
  EXPECT_TRUE(Logged(Error("Re-adding probeCount to cache")));
}

TEST_F(Registration, NextRunOfTheSameVersionStartsWithTheSyncedValuesAndAnotherVersionWithTheAssets) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  // The values are split over two providers, and probeSide comes as a 64-bit number although the
  // asset seeds it with 32 bits.
  ScriptedProvider<1>::Instance().values = {{"probeFlag", true},
                                            {"probeCount", std::int32_t{42}},
                                            {"probeRatio", 0.25f},
                                            {"probeDevices", std::string("[\"x\",\"y\"]")}};
  ScriptedProvider<2>::Instance().values = {{"probeLabel", std::string("remote")}, {"probeSide", std::int64_t{2}}};
  RegisterProbe();
  ASSERT_EQ(Start(), R::Initialized);

  // The same version must come first: the run under 1.0.1 drops the cache that the run under 1.0.0
  // still needs.
  for (const char* version : {"1.0.0", "1.0.1"}) {
    SCOPED_TRACE(version);
    NextRun(version);
    const bool same = std::string_view(version) == "1.0.0";
    std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
    EXPECT_EQ(probe->flag, same);
    EXPECT_EQ(probe->count, same ? 42 : 3);
    EXPECT_EQ(probe->ratio, same ? 0.25f : 0.5f);
    EXPECT_EQ(probe->label, same ? "remote" : "shipped");
    const std::vector<std::string> devices = same ? std::vector<std::string>{"x", "y"} : std::vector<std::string>{"a1"};
    EXPECT_EQ(probe->devices, devices);
    // An enum synced as a 64-bit number starts the next run of the same version with it.
    EXPECT_EQ(probe->side, same ? Side::Top : Side::Right);
    // The entry keeps the provider's 64-bit form in the same version; after the version change it
    // is seeded anew from the field in 32 bits.
    EXPECT_EQ(*CacheEntry("probeSide"), same ? StoredValue(std::int64_t{2}) : StoredValue(std::int32_t{1}));
    const StoredValue expectedDefault(std::int32_t{same ? 42 : 3});
    // In the same version the default is 42, not the shipped 3, because it is taken once the
    // cached value is in the field.
    EXPECT_EQ(Cavish::Instance().DefaultRemoteVariables().at("probeCount"), expectedDefault)
        << "the default is the field's value after the cache";
  }
}

// Remote values are outside input: what a provider serves and the cache keeps is checked against
// each field, at the sync and again at the next start.
TEST_F(Registration, ValuesThatDoNotFitTheirFieldLeaveItAndAreRepairedAtTheNextStart) {
  ScriptedProvider<1>::Register();
  ScriptedProvider<2>::Register();
  ScriptedProvider<1>::Instance().values = {{"probeFlag", std::string("yes")},       // text for a bool
                                            {"probeCount", std::int32_t{500}},        // outside the field's range
                                            {"probeRatio", 0.25},                     // a double for a float
                                            {"probeDevices", std::string("[\"x\"")}};  // broken JSON
  ScriptedProvider<2>::Instance().values = {{"probeLabel", StoredValue()}};          // nothing for a text
  std::shared_ptr<RemoteProbeSettings> probe = RegisterProbe();
  capture.Clear();
  ASSERT_EQ(Start(), R::Initialized);

  // During this run each field refuses its value and keeps what it had.
  EXPECT_FALSE(probe->flag);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->ratio, 0.5f);
  EXPECT_EQ(probe->devices, std::vector<std::string>{"a1"});
  EXPECT_EQ(probe->label, "shipped");
  // The messages name the field and its type, not the key. The list has its own message because
  // its value is text, as expected, and fails only when parsed.
  for (const char* line : {"Couldn't set value to: flag (bool)", "Couldn't set value to: count (int)",
                           "Couldn't set value to: ratio (float)", "Couldn't set value to: label (string)",
                           "Couldn't parse devices (string)->(list<string>): [\"x\""}) {
    EXPECT_TRUE(Logged(Error(line))) << line;
  }

  // The refused values still went into the cache and were stored, so the next registration meets
  // them again.
  NextRun();
  probe = RegisterProbe();
  EXPECT_FALSE(probe->flag);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->ratio, 0.5f);
  // The same empty value is treated differently in the two places: the sync left "shipped" alone,
  // but registration applies the entry.
  EXPECT_EQ(probe->label, "") << "an entry holding nothing makes a text field empty";
  EXPECT_EQ(probe->devices, std::vector<std::string>{"a1"});
  for (const char* line : {"Re-adding probeFlag to cache", "Re-adding probeCount to cache",
                           "Re-adding probeRatio to cache", "Couldn't parse devices (list<string>): [\"x\""}) {
    EXPECT_TRUE(Logged(Error(line))) << line;
  }
  EXPECT_EQ(*CacheEntry("probeRatio"), StoredValue(0.5f)) << "a repaired entry holds the asset's value";
  // Broken JSON is still text, so it fits the entry's form and isn't put back like the flag, count
  // and ratio.
  EXPECT_EQ(*CacheEntry("probeDevices"), StoredValue(std::string("[\"x\""))) << "bad JSON stays until replaced";
}

}  // namespace
}  // namespace QuillmoorGames::CavishModule::testing
