/*
 * Builds the catalogue list from the settings and keeps both in one shared state. Inject has to
 * run first: GetItems and the Filter calls read the list it made, while FindItem asks the settings
 * it loaded.
 */
#include "sdk/inventory/ItemDatabase.h"

#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/module/QVUtility.h"

namespace QuillmoorGames::FendrelModule {
namespace {

struct Catalogue {
  std::shared_ptr<FendrelConfig> config;
  std::vector<std::shared_ptr<Models::Item>> items;
};

Catalogue& State() { return Toskel::ClassState<Catalogue>::Get(); }

}  // namespace

void ItemDatabase::Inject() {
  Catalogue& catalogue = State();
  catalogue.config = Toskel::QVUtility::LoadConfig<FendrelConfig>();
  // Cleared before the settings are checked, so a repeated Inject neither doubles the list nor
  // keeps old items when there are no settings.
  catalogue.items.clear();
  if (!catalogue.config) return;
  std::shared_ptr<Utilities::Logger> logger = Utilities::LogManager::GetLogger("Fendrel");
  for (const auto& [id, reference] : catalogue.config->itemDatabase) {
    std::shared_ptr<Models::Item> item = reference.get();
    if (!item) {
      logger->WarnFormat("Item database entry {0} has no item asset ({1}); it is left out.", id, reference.path());
      continue;
    }
    // Without this check, coins filed under "alias" as well would be listed twice.
    if (item->Id() != id) {
      logger->WarnFormat("Item database entry {0} holds the item {1}; it is left out.", id, item->Id());
      continue;
    }
    catalogue.items.push_back(std::move(item));
  }
}

// The reference is to the shared list itself, which the next Inject clears and refills.
const std::vector<std::shared_ptr<Models::Item>>& ItemDatabase::GetItems() { return State().items; }

std::vector<std::shared_ptr<Models::Item>> ItemDatabase::Filter(const std::function<bool(const Item&)>& predicate) {
  return Filter<Item>(predicate);
}

std::shared_ptr<Models::Item> ItemDatabase::FindItem(std::string_view id) {
  const Catalogue& catalogue = State();
  return catalogue.config ? catalogue.config->FindItem(id) : nullptr;
}

}  // namespace QuillmoorGames::FendrelModule
