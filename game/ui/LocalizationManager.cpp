/*
 * Finds a text by its key and reports why when it can't. FindSelected picks the table of the
 * selected locale and Find searches it. Both return a Lookup, whose failure text lets the public
 * methods choose what to log: the overload that is given a table stays silent, the others write an
 * Error line. GetLocalizationWordByWord builds on the logging lookup, one piece at a time.
 */
#include "game/ui/LocalizationManager.h"

#include "platform/base/Log.h"

namespace {

// Letters A-Z to a-z; every other byte as it is, so no phone language changes a key.
std::string Lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

void LocalizationManager::DeclareFields(engine::FieldList<LocalizationManager>& fields) {
  fields.Add("mtable", &LocalizationManager::mtable);
}

// A linear search that lower-cases each shared key again until one matches, so its cost grows with
// the table. Key "SHOPTITLE" finds the shared key " ShopTitle ", but "ShopTitle " with its
// trailing blank does not.
LocalizationManager::Lookup LocalizationManager::Find(const Table& table, std::string_view key) {
  const std::string wanted = Lower(key);
  for (const engine::localization::SharedKey& shared : table.sharedKeys()) {
    if (Lower(Trim(shared.key)) != wanted) continue;
    const std::optional<std::string>* entry = table.GetEntry(shared.id);
    // A null pointer means the table has no entry for this id. That is no text but also no
    // failure, so callers log nothing and CheckLocalizationString answers false.
    if (!entry) return {std::nullopt, {}};
    // Here the entry exists but holds no text, which does count as a failure.
    if (!*entry) return {std::string(), "the entry of '" + shared.key + "' has no text in " + table.locale()};
    return {Trim(**entry), {}};
  }
  return {std::string(), "no key '" + std::string(key) + "' in the " + table.locale() + " table"};
}

std::optional<std::string> LocalizationManager::GetLocalizationString(const Table& table, std::string_view key) {
  return Find(table, key).text;
}

LocalizationManager::Lookup LocalizationManager::FindSelected(std::string_view key) {
  const std::shared_ptr<engine::localization::StringTableCollection> collection = mtable.get();
  if (!collection) return {std::string(), "no string table is set"};
  const std::string locale = engine::localization::Locales::selected();
  const std::optional<Table> table = collection->GetTable(locale);
  if (!table) return {std::string(), "the string table has no locale '" + locale + "'"};
  return Find(*table, key);
}

std::optional<std::string> LocalizationManager::GetLocalizationString(std::string_view key) {
  Lookup lookup = FindSelected(key);
  if (!lookup.failure.empty()) engine::Log::Error({}, "[LocalizationManager] " + lookup.failure);
  return lookup.text;
}

bool LocalizationManager::CheckLocalizationString(std::string_view key) {
  const Lookup lookup = FindSelected(key);
  if (!lookup.failure.empty()) {
    engine::Log::Error({}, "<CheckLocalizationString> " + lookup.failure);
    return false;
  }
  return lookup.text && !Trim(*lookup.text).empty();
}

// If "Level" has the text "Seviye" and "5" is no key, "Level 5" becomes "Seviye 5", and the lookup
// of "5" writes an Error line. Two blanks in a row make an empty piece, which is looked up too.
std::string LocalizationManager::GetLocalizationWordByWord(std::string_view word) {
  std::string result;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = word.find(' ', start);
    const std::string_view piece =
        word.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    const std::optional<std::string> text = GetLocalizationString(piece);
    // A blank goes before each piece, the first included; the final Trim removes that one.
    result += ' ';
    result += text && !text->empty() ? *text : std::string(piece);
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return Trim(result);
}
