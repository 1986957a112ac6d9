#include "platform/localization/StringTables.h"

#include "platform/engine/EngineLocal.h"

namespace engine::localization {
namespace {
struct SelectedLocale {
  std::string code = Locales::kDefault;
};
}  // namespace

void SharedKey::DeclareFields(FieldList<SharedKey>& fields) {
  fields.Add("id", &SharedKey::id).Add("key", &SharedKey::key);
}

void StringTableCollection::DeclareFields(FieldList<StringTableCollection>& fields) {
  fields.Add("sharedKeys", &StringTableCollection::sharedKeys).Add("tables", &StringTableCollection::tables);
}

std::optional<StringTable> StringTableCollection::GetTable(const std::string& locale) const {
  auto found = tables.find(locale);
  if (found == tables.end()) return std::nullopt;
  StringTable table;
  table.collection_ = this;
  table.entries_ = &found->second;
  table.locale_ = locale;
  return table;
}

const std::vector<SharedKey>& StringTable::sharedKeys() const { return collection_->sharedKeys; }

const std::optional<std::string>* StringTable::GetEntry(std::int64_t id) const {
  auto found = entries_->find(std::to_string(id));
  return found == entries_->end() ? nullptr : &found->second;
}

std::string Locales::selected() { return EngineLocal<SelectedLocale>::Get().code; }

void Locales::setSelected(std::string locale) { EngineLocal<SelectedLocale>::Get().code = std::move(locale); }

}  // namespace engine::localization
