/*
 * Looks up localized texts by locale and key id, and keeps each engine's selected locale with the
 * signal that reports its changes. A table is a light view: GetTable fills it with pointers into
 * the collection, and GetEntry and sharedKeys read through them, so no texts are copied.
 */
#include "platform/localization/StringTables.h"

#include "platform/engine/EngineLocal.h"

namespace engine::localization {
namespace {
struct SelectedLocale {
  std::string code = Locales::kDefault;
  Signal<void(const std::string&)> changed;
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
  // Entries are keyed by text, so id 7 is looked up as "7". An entry without text gives a pointer
  // to an empty optional, not nullptr.
  auto found = entries_->find(std::to_string(id));
  return found == entries_->end() ? nullptr : &found->second;
}

std::string Locales::selected() { return EngineLocal<SelectedLocale>::Get().code; }

void Locales::setSelected(std::string locale) {
  SelectedLocale& selection = EngineLocal<SelectedLocale>::Get();
  if (selection.code == locale) return;
  selection.code = std::move(locale);
  const std::string selected = selection.code;  // a listener may select again
  selection.changed.Emit(selected);
}

Sink<void(const std::string&)> Locales::changed() { return EngineLocal<SelectedLocale>::Get().changed; }

}  // namespace engine::localization
