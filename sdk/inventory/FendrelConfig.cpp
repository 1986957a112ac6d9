#include "sdk/inventory/FendrelConfig.h"

namespace QuillmoorGames::FendrelModule {

std::shared_ptr<Models::Item> FendrelConfig::FindItem(std::string_view itemId) const {
  auto entry = itemDatabase.find(std::string(itemId));
  if (entry == itemDatabase.end()) return nullptr;
  std::shared_ptr<Models::Item> item = entry->second.get();
  // The inventory and the store know items by id alone: an entry filed under another id would
  // make one item answer to two.
  return item && item->Id() == itemId ? item : nullptr;
}

void FendrelConfig::DeclareFields(engine::FieldList<FendrelConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("AutoSave", &FendrelConfig::AutoSave)
      .Add("itemDatabase", &FendrelConfig::itemDatabase);
}

}  // namespace QuillmoorGames::FendrelModule
