#pragma once
// LocalizationManager: the game's lookup of texts in the string tables by key (separate from the
// SDK's localization module). mtable names a string-table collection; it resolves to the table of
// the selected locale.
//
//   auto* texts = LocalizationManager::Instance();
//   std::string title = texts->GetLocalizationString("ShopTitle").value_or("");
//   bool known = texts->CheckLocalizationString("ShopTitle");
//   std::string line = texts->GetLocalizationWordByWord("Level Complete");
//
// A key matches an entry when the entry's shared key, trimmed and lower-cased, equals the given
// key lower-cased (the given key is not trimmed); the first match in the shared key list counts.
// Lower-casing is of the letters A-Z alone, the same whatever the phone's language. A matching key
// whose table has no entry for it gives none; no match, or an entry without text, gives "". The
// lookups never throw. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/localization/StringTables.h"

class LocalizationManager : public Utilities::SingletonBehaviour<LocalizationManager> {
 public:
  using Table = engine::localization::StringTable;

  static void DeclareFields(engine::FieldList<LocalizationManager>& fields);

  // The trimmed text of `key` in `table`: none when the table has no entry for the matching key,
  // "" when no key matches or the entry has no text. Writes no log.
  static std::optional<std::string> GetLocalizationString(const Table& table, std::string_view key);
  // The same in the selected locale's table of mtable. A failure (no table, no match, no text) is
  // an Error line and "".
  std::optional<std::string> GetLocalizationString(std::string_view key);
  // Whether the lookup above finds a text that is not empty once trimmed. A failure is the Error
  // line "<CheckLocalizationString> " and the reason, and false.
  bool CheckLocalizationString(std::string_view key);
  // Each piece of `word` between blanks (empty pieces too), translated when it is a key with a
  // text, else as it is; joined by blanks and trimmed.
  std::string GetLocalizationWordByWord(std::string_view word);

  engine::AssetRef<engine::localization::StringTableCollection> mtable;

 private:
  struct Lookup {
    std::optional<std::string> text;
    std::string failure;  // empty on success
  };
  static Lookup Find(const Table& table, std::string_view key);
  Lookup FindSelected(std::string_view key);
};
