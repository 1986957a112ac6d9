/*
 * Makes items at run time, prints them, and ties the field names of an item asset to the members
 * they fill.
 */
#include "sdk/inventory/Item.h"

#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::FendrelModule::Models {

std::shared_ptr<Item> Item::Create(std::string id, std::string title, std::int32_t maxQuantity) {
  auto item = std::make_shared<Item>();
  item->id = std::move(id);
  item->title = std::move(title);
  item->maxQuantity = maxQuantity;
  return item;
}

std::string Item::ToString() const {
  // The limit comes from the virtual MaxQuantity, so a kind that overrides it prints its own
  // limit.
  return Utilities::Format("Item id: {0}\nTitle: {1}\nMaxQuantity: {2}", id, title, MaxQuantity());
}

void Item::DeclareFields(engine::FieldList<Item>& fields) {
  fields.Add("id", &Item::id)
      .Add("title", &Item::title)
      .Add("consumable", &Item::consumable)
      .Add("maxQuantity", &Item::maxQuantity);
}

}  // namespace QuillmoorGames::FendrelModule::Models
