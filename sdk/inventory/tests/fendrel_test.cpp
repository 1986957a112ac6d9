/*
 * Runs the inventory module against a real engine and real stored preferences, and checks three
 * views of each change: the events, the quantities the module answers, and what a second look at
 * the store finds. A typical test seeds a saved inventory, restarts so that the module has to load
 * it, starts the module, and then changes quantities. The order matters, since calls made before
 * the start are ignored and a restart drops the state held in memory. Later tests replace the
 * store, damage it, or look at the inventory through the debug page.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sdk/inventory/tests/InventoryTestSupport.h"
// After the module headers: sdk/core's module bases must be read before Toskel::Utilities exists.
#include "platform/debug/OptionsPanel.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/inventory/FendrelDebugger.h"

namespace QuillmoorGames::FendrelModule::testing {
namespace {

using Toskel::Managers::GlobalEventsManager;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Every ItemAdded and ItemRemoved, as "added scope 3".
class EventSpy {
 public:
  // Both listeners write to one list, so the order between additions and removals can be checked
  // too. They capture `this`, so the spy has to stay where it was made.
  EventSpy()
      : added_(Fendrel::ItemAdded().Connect([this](const std::string& id, int quantity) { Record("added", id, quantity); })),
        removed_(Fendrel::ItemRemoved().Connect(
            [this](const std::string& id, int quantity) { Record("removed", id, quantity); })) {}
  // Declared before the connections, so it is destroyed after them and no listener can write to a
  // list that is gone.
  std::vector<std::string> events;

 private:
  void Record(const char* what, const std::string& id, int quantity) {
    events.push_back(std::string(what) + " " + id + " " + std::to_string(quantity));
  }
  engine::ScopedConnection added_;
  engine::ScopedConnection removed_;
};

// The module's live entries in their own order, including those with quantity 0. Saved() is the
// counterpart for the store.
std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  for (const Models::ItemEntry& entry : Fendrel::GetEntries()) {
    entries.push_back(entry.item->Id() + " " + std::to_string(entry.quantity));
  }
  return entries;
}

using FendrelTest = InventoryTest;

// scope: at most 3; coins and ticket: no limit.
TEST_F(FendrelTest, QuantitiesStayWithinTheirBoundsAndEventsTellWhatWasAskedOrTaken) {
  // The table's rule for events: adding to an existing entry reports the request (2 + 5 gives 3,
  // event 5), a new entry reports what it received (event 3), and a removal reports what was taken
  // (3 - 5 gives 0, event 3). Set acts as an add or a removal of the difference, so going from 1
  // to 10 with a limit of 3 reports 9 and ends at 3.
  enum class Op { Add, Remove, Set };
  struct Case {
    const char* name;
    std::optional<std::int32_t> owned;  // the stored quantity at start; none: no entry
    const char* item;
    Op op;
    std::int32_t amount;
    std::optional<std::int32_t> after;  // none: still no entry
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"add within a limit is clamped, the event has the request", 2, "scope", Op::Add, 5, 3, {"added scope 5"}},
      {"a new entry is lowered to the limit, the event has what it got", {}, "scope", Op::Add, 5, 3, {"added scope 3"}},
      {"a negative add to a limited item stops at 0", 2, "scope", Op::Add, -5, 0, {"added scope -5"}},
      {"a negative add to an unlimited item stops at 0", 2, "coins", Op::Add, -5, 0, {"added coins -5"}},
      {"a negative add makes an empty new entry", {}, "coins", Op::Add, -5, 0, {"added coins 0"}},
      {"an add of 0 is not refused", {}, "coins", Op::Add, 0, 0, {"added coins 0"}},
      {"an unlimited add saturates", kMax - 1, "coins", Op::Add, 5, kMax, {"added coins 5"}},
      {"a limit of -1 is no limit", 1, "ticket", Op::Add, 10, 11, {"added ticket 10"}},
      {"a negative removal removes its size", 3, "coins", Op::Remove, -2, 1, {"removed coins 2"}},
      {"a removal stops at 0 and tells what it took", 3, "coins", Op::Remove, 5, 0, {"removed coins 3"}},
      {"the most negative removal empties the entry", 3, "coins", Op::Remove, kMin, 0, {"removed coins 3"}},
      {"a removal from an empty entry takes 0", 0, "coins", Op::Remove, 1, 0, {"removed coins 0"}},
      {"a removal without an entry is ignored", {}, "coins", Op::Remove, 1, {}, {}},
      {"set to 0 keeps the entry", 4, "coins", Op::Set, 0, 0, {"removed coins 4"}},
      {"set to a negative quantity empties the entry", 4, "coins", Op::Set, -5, 0, {"removed coins 4"}},
      {"set to the most negative quantity", kMax, "coins", Op::Set, kMin, 0, {"removed coins " + std::to_string(kMax)}},
      {"set to the owned quantity does nothing", 4, "coins", Op::Set, 4, 4, {}},
      {"set upwards adds the difference", 1, "coins", Op::Set, 6, 6, {"added coins 5"}},
      {"set upwards stops at the limit", 1, "scope", Op::Set, 10, 3, {"added scope 9"}},
      {"set creates the entry", {}, "scope", Op::Set, 2, 2, {"added scope 2"}},
      {"an id outside the catalogue is ignored", {}, "nothing", Op::Add, 1, {}, {}},
      {"an entry whose asset is damaged is outside the catalogue", {}, "broken", Op::Set, 1, {}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Ends the previous case's run before the store is seeded. The restart after seeding then
    // makes the module load that seed.
    Restart();
    std::vector<InventoryEntry> seed;
    // With no owned quantity the seed is still written, as an empty list, and so replaces what the
    // previous case left in the same folder.
    if (test.owned) seed.push_back({test.item, *test.owned});
    SeedEntriesAndRestart(seed);
    Start();
    // Connected after the start, so it records just the operation under test.
    EventSpy spy;
    switch (test.op) {
      case Op::Add: Fendrel::AddItem(test.item, test.amount); break;
      case Op::Remove: Fendrel::RemoveItem(test.item, test.amount); break;
      case Op::Set: Fendrel::SetOwnedQuantity(test.item, test.amount); break;
    }
    EXPECT_EQ(spy.events, test.events);
    // An entry of 0 and no entry look the same from here on; the saved list below tells them
    // apart.
    const std::int32_t quantity = test.after.value_or(0);
    EXPECT_EQ(Fendrel::GetOwnedQuantity(test.item), quantity);
    EXPECT_EQ(Fendrel::HasItem(test.item), quantity > 0);
    // Of the items in the table only scope has a limit, so coins are not at capacity even at kMax.
    EXPECT_EQ(Fendrel::IsMaxCapacity(test.item), std::string(test.item) == "scope" && quantity == 3);
    std::vector<InventoryEntry> saved;
    if (test.after) saved.push_back({test.item, *test.after});
    EXPECT_EQ(Saved(), saved);  // AutoSave: every accepted change is on disk
  }
}

TEST_F(FendrelTest, BeforeItIsReadyNothingIsOwnedAndNothingChanges) {
  SeedEntriesAndRestart({{"coins", 5}});
  EventSpy spy;
  Fendrel::AddItem("coins", 1);
  Fendrel::RemoveItem("coins", 1);
  Fendrel::SetOwnedQuantity("coins", 9);
  // A save that went through now would put an empty inventory over the stored 5 coins. The check
  // after the start shows that the 5 survived this and the calls above.
  Fendrel::Save();
  EXPECT_FALSE(Fendrel::HasItem("coins"));
  EXPECT_EQ(Fendrel::GetOwnedQuantity("coins"), 0);
  EXPECT_FALSE(Fendrel::IsMaxCapacity("coins"));
  EXPECT_TRUE(Fendrel::GetEntries().empty());
  EXPECT_TRUE(spy.events.empty());

  Start();
  EXPECT_EQ(Entries(), std::vector<std::string>{"coins 5"});
}

TEST_F(FendrelTest, TheInventoryComesBackInItsOrderOnTheNextRun) {
  Start();
  Fendrel::AddItem("scope", 2);
  Fendrel::AddItem("coins", 250);
  // Emptying scope keeps its entry and its first place, so it comes back as "scope 0" before
  // coins; an order by id would have coins first.
  Fendrel::SetOwnedQuantity("scope", 0);
  Fendrel::AddItem("ticket", 1);
  Restart();
  Start();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"scope 0", "coins 250", "ticket 1"}));
  EXPECT_TRUE(capture.ContainsFragment("Load inventory entry: scope - 0"));
  EXPECT_TRUE(capture.ContainsFragment("Load inventory entry: coins - 250"));
}

TEST_F(FendrelTest, StoredEntriesItCannotTakeInAreWrittenBackAsTheyWere) {
  // A record with neither an item id nor a quantity, so it cannot be read as an entry.
  const KordinModule::StoredValue odd = KordinModule::Record{"Legacy.Slot", "Game", {{"slot", std::int32_t{4}, {}}}};
  // In order: a good entry, an id outside the catalogue, a record of another shape, a second
  // scope, and a negative quantity.
  SeedAndRestart({ToStoredValue(InventoryEntry{"scope", 2}), ToStoredValue(InventoryEntry{"retired", 7}), odd,
                  ToStoredValue(InventoryEntry{"scope", 1}), ToStoredValue(InventoryEntry{"coins", -3})});
  Start();
  // The first scope wins with 2, and coins start from 0 instead of -3. The other three elements
  // are not part of the live inventory.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"scope 2", "coins 0"}));
  EXPECT_TRUE(capture.ContainsFragment("Keeping inventory entry retired - 7"));
  EXPECT_TRUE(capture.ContainsFragment("The stored inventory holds scope twice"));
  EXPECT_TRUE(capture.ContainsFragment("Inventory entry coins holds -3; it counts as 0."));

  Fendrel::AddItem("coins", 1);
  Restart();
  // The live entries are written first, with coins at 0 + 1 = 1, and the kept elements follow in
  // their stored order. The second scope stays 1 and is not merged into the first.
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"scope", 2}, {"coins", 1}, {"retired", 7}, {"<unreadable>", 0}, {"scope", 1}}));
  auto store = KordinModule::Kordin::PlayerPrefs(std::string(Fendrel::DefaultKordinID));
  // Saved() shows the odd record just as "<unreadable>", so the raw elements are read here to
  // compare its type name, library and member.
  const KordinModule::StoredValue stored = store->Get<KordinModule::StoredValue>(Fendrel::InventoryKey);
  const auto* items = PayloadItems(stored);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 5u);
  const auto* kept = (*items)[3].TryGet<KordinModule::Record>();  // read back with its member types filled in
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->typeName, "Legacy.Slot");
  EXPECT_EQ(kept->library, "Game");
  ASSERT_EQ(kept->members.size(), 1u);
  EXPECT_EQ(*kept->Find("slot"), KordinModule::StoredValue(std::int32_t{4}));
}

TEST_F(FendrelTest, WithoutAutoSaveTheInventoryIsWrittenOnTheGlobalSaveEvent) {
  // Set before the start because the default store takes its save-on-change behaviour from this
  // setting.
  Fendrel::Config()->AutoSave = false;
  Start();
  Fendrel::AddItem("coins", 10);
  Fendrel::RemoveItem("coins", 4);
  // The 10 - 4 = 6 coins exist in memory only until the event is raised.
  EXPECT_TRUE(Saved().empty());
  GlobalEventsManager::Save().Raise();
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"coins", 6}}));
  Fendrel::AddItem("scope", 1);
  // The first event did not turn saving on: scope waits for the next one.
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"coins", 6}}));
  GlobalEventsManager::Save().Raise();
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"coins", 6}, {"scope", 1}}));
}

TEST_F(FendrelTest, ADamagedStoreStartsEmptyAndIsReplacedAtTheNextSave) {
  // Puts plain text where the store is kept, so that loading it fails.
  engine::StoredPreferences::Current().SetString(Fendrel::DefaultKordinID, "this is no store");
  Start();
  EXPECT_TRUE(capture.ContainsFragment("Error loading fendrel kordin: CorruptedFile"));
  EXPECT_TRUE(Fendrel::GetEntries().empty());
  // The module stays usable after the failed load, and this change writes a readable store over
  // the damaged text.
  Fendrel::AddItem("scope", 1);
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"scope", 1}}));
}

// A store handed in by the caller, which here does not save on its own.
class MemoryDataStore : public IFendrelDataStore {
 public:
  // Despite the class's name the store lives in the stored preferences, under "memory". The
  // pointer is kept so that the test can look into the same store the module writes to.
  std::shared_ptr<KordinModule::Kordin> GetKordin(KordinModule::KordinErrorHandler error) override {
    store = KordinModule::Kordin::PlayerPrefs("memory", std::move(error), false);
    return store;
  }
  std::shared_ptr<KordinModule::Kordin> store;
};

// The inventory's own AutoSave decides whether Save writes the store explicitly; a handed-in store
// that does not save on Set keeps an AutoSave change in memory until its owner saves it, and is
// written by the global save event when AutoSave is off.
TEST_F(FendrelTest, AHandedInStoreIsSavedByTheInventorysAutoSaveRule) {
  for (const bool autoSave : {true, false}) {
    SCOPED_TRACE(autoSave ? "AutoSave" : "no AutoSave");
    Restart();
    // Has to be set again in each round, since the restart begins with fresh state.
    Fendrel::Config()->AutoSave = autoSave;
    auto dataStore = std::make_shared<MemoryDataStore>();
    Fendrel::Instance().Initialize(dataStore);
    ASSERT_TRUE(Fendrel::Instance().Ready());
    Fendrel::AddItem("coins", 3);
    // With AutoSave on, the change is set in the store at once; with it off, the store hears
    // nothing before the save event.
    EXPECT_EQ(dataStore->store->Has(Fendrel::InventoryKey), autoSave) << "set in the handed-in store at once";
    GlobalEventsManager::Save().Raise();
    auto reopened = KordinModule::Kordin::PlayerPrefs("memory");
    // A second store object sees what was saved, not what the first holds in memory. With AutoSave
    // on, the event writes nothing further, so the key is missing here; with it off, the event
    // sets and saves it.
    EXPECT_EQ(reopened->Has(Fendrel::InventoryKey), !autoSave);
    EXPECT_TRUE(Saved().empty());  // "fendrel" itself was never made
    // Keeps one round's saved data out of the next, which uses the same folder.
    engine::StoredPreferences::Current().DeleteAll();
  }
}

// The listeners hear of a change before it is written.
TEST_F(FendrelTest, ListenersRunBeforeTheChangeIsSaved) {
  Start();
  std::vector<std::vector<InventoryEntry>> savedWhenHeard;
  engine::ScopedConnection added =
      Fendrel::ItemAdded().Connect([&](const std::string&, int) { savedWhenHeard.push_back(Saved()); });
  engine::ScopedConnection removed =
      Fendrel::ItemRemoved().Connect([&](const std::string&, int) { savedWhenHeard.push_back(Saved()); });
  Fendrel::AddItem("coins", 5);
  Fendrel::RemoveItem("coins", 2);
  // While the add is announced nothing is saved yet; while the removal is announced the store
  // still holds the 5 from the add. The final 3 appears after the listeners return.
  EXPECT_EQ(savedWhenHeard, (std::vector<std::vector<InventoryEntry>>{{}, {{"coins", 5}}}));
  EXPECT_EQ(Saved(), (std::vector<InventoryEntry>{{"coins", 3}}));
}

TEST_F(FendrelTest, TheDebugPageShowsEachEntryOnceRefreshedAfterTheStart) {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  Fendrel::Inject();
  engine().RunFrame(0.1);  // the page is filled from the main-thread queue
  // A failed assertion in here leaves the lambda only, and the test itself goes on.
  auto press = [&](std::string_view name) {
    auto option = panel.Find("Fendrel", name);
    ASSERT_NE(option, nullptr) << name;
    option->Press();
  };
  press("ExpandOptions");
  EXPECT_EQ(panel.Find("Fendrel", "coins"), nullptr);  // filled before the start: no entries

  Start();
  Fendrel::AddItem("coins", 3);
  // The entry made after the page was filled appears once the group is refreshed and expanded
  // again.
  press("RefreshOptionalContainer");
  press("ExpandOptions");
  auto coins = panel.Find("Fendrel", "coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->ReadText(), "3");
  Fendrel::AddItem("coins", 2);
  // The option asks for the quantity whenever it is read, so the same option goes from 3 to 3 + 2
  // = 5 without a refresh.
  EXPECT_EQ(coins->ReadText(), "5");
  press("RefreshOptionalContainer");
  press("ExpandOptions");
  EXPECT_EQ(panel.Find("Fendrel", "coins")->ReadText(), "5");  // refreshed, not doubled
}

}  // namespace
}  // namespace QuillmoorGames::FendrelModule::testing
