/*
 * Checks the catalogue list, its lookups and filters on the test settings, and the conversion of
 * entries to stored records. The catalogue tests add an item kind of their own and call Inject
 * themselves, because the list is empty until then. The settings hold good entries next to a
 * missing asset, a damaged one and one filed under a wrong id, so list and lookup can be compared
 * on the same faults. The record test needs no engine and uses no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/LibraryTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/inventory/ItemDatabase.h"
#include "sdk/inventory/tests/InventoryTestSupport.h"

namespace QuillmoorGames::FendrelModule::testing {

// A kind of item as the game derives them (Items/Rifle.json is one).
class TestWeaponItem : public Models::Item {
 public:
  int damage = 0;
  static void DeclareFields(engine::FieldList<TestWeaponItem>& fields) {
    // Base brings in the fields Item declares; without it the id, title and limit of a weapon
    // asset would not be bound.
    fields.Base<Item>().Add("damage", &TestWeaponItem::damage);
  }
};

namespace {

using Models::Item;

template <class T>
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item->Id());
  return ids;
}

// The catalogue file names the test's own item kind.
class ItemDatabaseTest : public InventoryTest {
 protected:
  ItemDatabaseTest() {
    // The base fixture has already started a run here, but no test has called Inject yet, so the
    // type is known by the time the settings load their items.
    engine::RegisterLibrary("item_database_test", [](engine::LibraryTypes& types) { types.Asset<TestWeaponItem>(); });
  }
};

TEST_F(ItemDatabaseTest, ListsTheCatalogueInIdOrderWithoutEntriesThatHaveNoItemOfTheirId) {
  EXPECT_TRUE(ItemDatabase::GetItems().empty());  // before the load-time hook
  ItemDatabase::Inject();
  // The keys "alias" and "broken" would come before coins, so their absence shows in the order as
  // well.
  EXPECT_EQ(IdsOf(ItemDatabase::GetItems()), (std::vector<std::string>{"coins", "rifle", "scope", "ticket"}));
  // A missing asset is dropped by the settings loader; a damaged one and one filed under another
  // id are left out here, each with its line.
  EXPECT_TRUE(capture.ContainsFragment("\"Items/NotThere\" names no resource"));
  EXPECT_TRUE(capture.ContainsFragment("Item database entry broken has no item asset (Items/Broken); it is left out."));
  EXPECT_TRUE(capture.ContainsFragment("Item database entry alias holds the item coins; it is left out."));

  std::shared_ptr<Item> scope = ItemDatabase::Find("scope");
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->ToString(), "Item id: scope\nTitle: Scope\nMaxQuantity: 3");
  EXPECT_EQ(ItemDatabase::Find("ticket")->MaxQuantity(), -1);  // written inline in the settings
}

TEST_F(ItemDatabaseTest, FindOfAnotherKindOrAnUnknownIdGivesNone) {
  ItemDatabase::Inject();
  std::shared_ptr<TestWeaponItem> rifle = ItemDatabase::Find<TestWeaponItem>("rifle");
  ASSERT_NE(rifle, nullptr);
  // The damage comes from the asset, which shows that the derived kind's own field was read and
  // not left at 0.
  EXPECT_EQ(rifle->damage, 40);
  EXPECT_NE(ItemDatabase::Find<Item>("rifle"), nullptr);
  EXPECT_EQ(ItemDatabase::Find<TestWeaponItem>("scope"), nullptr);  // an Item, not a weapon
  EXPECT_EQ(ItemDatabase::Find("nothing"), nullptr);
  EXPECT_EQ(ItemDatabase::Find("broken"), nullptr);
  // The asset behind "alias" is a good one, the coins item, but the lookup refuses it under the
  // wrong id just as the list does.
  EXPECT_EQ(ItemDatabase::Find("alias"), nullptr);
}

TEST_F(ItemDatabaseTest, FiltersByPredicateAndByKind) {
  ItemDatabase::Inject();
  EXPECT_EQ(IdsOf(ItemDatabase::Filter()), IdsOf(ItemDatabase::GetItems()));
  // Items without a limit, coins and ticket, report 0 or less and drop out.
  EXPECT_EQ(IdsOf(ItemDatabase::Filter([](const Item& item) { return item.MaxQuantity() > 0; })),
            (std::vector<std::string>{"rifle", "scope"}));
  EXPECT_EQ(IdsOf(ItemDatabase::Filter<TestWeaponItem>()), std::vector<std::string>{"rifle"});
  // The rifle is the one weapon and its damage is 40, so nothing passes.
  EXPECT_TRUE(ItemDatabase::Filter<TestWeaponItem>([](const TestWeaponItem& weapon) { return weapon.damage > 50; }).empty());
}

TEST(InventoryRecords, ReadAsTheyAreWrittenAndRefuseOtherShapes) {
  const InventoryPayload payload{{{"scope", 2}, {"coins", 0}}};
  // Kept in a variable because `items` points into it.
  const KordinModule::StoredValue stored = ToStoredValue(payload);
  const auto* items = PayloadItems(stored);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(EntryFromStoredValue((*items)[0]), (InventoryEntry{"scope", 2}));
  EXPECT_EQ(EntryFromStoredValue((*items)[1])->ToString(), "item: coins; quantity: 0");

  using KordinModule::Record;
  EXPECT_EQ(PayloadItems(KordinModule::StoredValue(std::int32_t{3})), nullptr);
  // The member names are right, but the 64-bit quantity is refused. The type name "Entry" plays no
  // part, as reading does not look at it.
  EXPECT_FALSE(EntryFromStoredValue(Record{"Entry", "", {{"itemId", "scope", {}}, {"quantity", std::int64_t{2}, {}}}}));
  // Here the quantity has the right type and the item id is missing.
  EXPECT_FALSE(EntryFromStoredValue(Record{"Entry", "", {{"quantity", std::int32_t{2}, {}}}}));
  // A bare string is no record, even though it could be an item id.
  EXPECT_FALSE(EntryFromStoredValue(KordinModule::StoredValue("scope")));
}

}  // namespace
}  // namespace QuillmoorGames::FendrelModule::testing
