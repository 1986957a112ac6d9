#pragma once
// Localized strings: a string-table collection holds one shared key list and, per locale, the
// texts of those keys; the selected locale says which table a reader gets.
//
//   content/Resources/Localization/GameTexts.json:
//     { "sharedKeys": [ { "id": 1, "key": "Play" }, { "id": 2, "key": "Shop" } ],
//       "tables": { "en": { "1": "Play", "2": "Shop" }, "tr": { "1": "Oyna", "2": null } } }
//
//   auto texts = engine::BuiltinResources::Load<engine::localization::StringTableCollection>("Localization/GameTexts");
//   engine::localization::Locales::setSelected("tr");
//   if (auto table = texts->GetTable(engine::localization::Locales::selected())) {
//     const std::optional<std::string>* entry = table->GetEntry(1);   // nullptr: no entry
//   }
//
// Texts shown from a table are rebuilt when the language changes:
//   engine::ScopedConnection watching = engine::localization::Locales::changed().Connect(
//       [](const std::string& locale) { ... GetTable(locale) ... });
//
// A table's entry may be absent (no entry object for the key: GetEntry gives nullptr) or present
// without text (null in the file: an empty optional). The selected locale is the engine's ("en"
// until set). Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::localization {

struct SharedKey {
  std::int64_t id = 0;
  std::string key;

  static void DeclareFields(FieldList<SharedKey>& fields);
};

class StringTableCollection;

// One locale's view of a collection.
class StringTable {
 public:
  const std::string& locale() const { return locale_; }
  const std::vector<SharedKey>& sharedKeys() const;
  // The entry of key `id`: nullptr when this table has none.
  const std::optional<std::string>* GetEntry(std::int64_t id) const;

 private:
  friend class StringTableCollection;
  const StringTableCollection* collection_ = nullptr;
  const std::map<std::string, std::optional<std::string>>* entries_ = nullptr;
  std::string locale_;
};

class StringTableCollection : public SettingsAsset {
 public:
  static void DeclareFields(FieldList<StringTableCollection>& fields);

  // The table of `locale`, or none when the collection has no such locale. It refers to the
  // collection, which must outlive it.
  std::optional<StringTable> GetTable(const std::string& locale) const;

  std::vector<SharedKey> sharedKeys;
  // Locale code -> key id (as text) -> text (null: an entry without text).
  std::map<std::string, std::map<std::string, std::optional<std::string>>> tables;
};

class Locales {
 public:
  static constexpr const char* kDefault = "en";
  static std::string selected();
  // Selects `locale`; a locale other than the selected one raises changed() with it.
  static void setSelected(std::string locale);
  // Raised with the new locale each time the selection changes: the tables readers get change
  // with it, so texts built from them are built again.
  static Sink<void(const std::string&)> changed();
};

}  // namespace engine::localization
