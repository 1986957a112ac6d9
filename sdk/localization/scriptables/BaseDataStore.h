#pragma once
// BaseDataStore: a settings asset of localized texts, key -> language code -> text, that a
// data-store localizer (BasicLocalizeHelper) reads on every lookup. RawDataStore fills its texts
// from language sheets.

#include <string>
#include <unordered_map>

#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::Localization::Scriptables {

// Texts of one key by language code.
using TextsByLanguage = std::unordered_map<std::string, std::string>;
// Every key's texts.
using LocalizedTexts = std::unordered_map<std::string, TextsByLanguage>;

class BaseDataStore : public engine::SettingsAsset {
 public:
  LocalizedTexts Data;

  static void DeclareFields(engine::FieldList<BaseDataStore>& fields) { fields.Add("Data", &BaseDataStore::Data); }

 protected:
  BaseDataStore() = default;
};

}  // namespace QuillmoorGames::Localization::Scriptables
