/*
 * Serves texts by key from an in-memory table that LoadData fills from one language file. A load
 * first decides by MD5 whether the working copy is still current, has ImportLanguage remake it if
 * not, then clears the table and parses the copy line by line through ReadLine. The lookups share
 * that table and fall back on the caller's text for a key it lacks; the GetFormatted overloads all
 * meet in Formatted, which also logs texts that do not format.
 */
#include "sdk/localization/DefaultLocalizeService.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/base/Log.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/detail/Formatting.h"
#include "sdk/localization/models/LocalizationUtility.h"

namespace QuillmoorGames::Localization {

using Models::LocalizationUtility;

namespace {

// Binary mode keeps the bytes as shipped, line ends included. A file that does not open throws,
// which ImportLanguage turns into a logged failure.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Could not read " + path);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("Could not read " + path);
  return bytes;
}

}  // namespace

DefaultLocalizeService::LineKind DefaultLocalizeService::ReadLine(std::string_view line, std::string_view& key,
                                                                  std::string_view& value) {
  const std::size_t equals = line.find('=');
  // The test for 0 also keeps equals - 1 below from wrapping round.
  if (equals == std::string_view::npos || equals == 0) return LineKind::Ignored;
  // For "Title = Hello" equals is 6, so the key is the first 5 characters and the text starts at
  // 8. "Title = " is 8 long, and 6 + 2 >= 8 makes it empty. Key and value are set only for a Pair.
  if (equals + 2 >= line.size()) return LineKind::EmptyTranslation;
  key = line.substr(0, equals - 1);
  value = line.substr(equals + 2);
  return LineKind::Pair;
}

bool DefaultLocalizeService::ImportLanguage(const std::string& languageCode, const std::string& md5Hash) {
  namespace fs = std::filesystem;
  const fs::path copy = LocalizationUtility::PersistentLanguageFilePath(languageCode);
  fs::path temporary = copy;
  temporary += ".part";
  try {
    LocalizationUtility::CheckRootDirectory();
    const std::string bytes = ReadWhole(LocalizationUtility::LocalLanguageFilePath(languageCode));
    {
      // The inner scope ends the stream's life before the rename.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Buffered bytes may reach the disk only at close, so the stream is tested after it; a full
      // disk then throws before the old copy is replaced.
      out.close();
      if (!out) throw std::runtime_error("Could not write " + temporary.string());
    }
    fs::rename(temporary, copy);
  } catch (const std::exception& error) {
    // The error_code overload does not throw, so cleaning up cannot hide the first error, and a
    // temporary file that was never made is no problem.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    engine::Log::Info({}, error.what());
    return false;
  }
  // Stored only after the rename, so a new digest is not recorded for a copy that was not made.
  if (!md5Hash.empty()) LocalizationUtility::SetHash(languageCode, md5Hash);
  return true;
}

void DefaultLocalizeService::LoadData(const std::string& targetLanguageCode) {
  std::string expected;
  if (std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config()) {
    if (auto entry = config->Md5Hashes.find(targetLanguageCode); entry != config->Md5Hashes.end()) expected = entry->second;
  }
  if (expected.empty()) {
    Utilities::Extensions::Warn(*this, "No MD5 for the language file of " + targetLanguageCode + "; copying it at every load.");
  }
  std::string stored;
  const std::string copy = LocalizationUtility::PersistentLanguageFilePath(targetLanguageCode);
  // The order matters: TryGetHash fills stored before it is compared. The file test comes last and
  // catches a copy deleted while its digest stayed behind.
  if (expected.empty() || !LocalizationUtility::TryGetHash(targetLanguageCode, stored) || stored != expected ||
      !std::filesystem::exists(copy)) {
    // The result is not needed: after a failed import the load goes on with the copy that is
    // there, if there is one.
    ImportLanguage(targetLanguageCode, expected);
  }
  LocalizationUtility::CheckRootDirectory();
  // Emptied before the file is read, so a copy that cannot be opened leaves an empty table and
  // lookups give their fallbacks, not texts of the previous language.
  translations.clear();
  std::ifstream file(copy, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // The binary stream leaves the "\r" of a "\r\n" line end in place; it would otherwise become
    // part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view key;
    std::string_view value;
    switch (ReadLine(line, key, value)) {
      // key and value view into line, which the next getline overwrites; emplace copies them into
      // strings of the table.
      case LineKind::Pair: translations.emplace(key, value); break;
      case LineKind::EmptyTranslation: Utilities::Extensions::Warn(*this, "Empty translation: " + line); break;
      case LineKind::Ignored: break;
    }
  }
  IsBusy = false;
}

std::string DefaultLocalizeService::Get(std::string_view key, std::string_view fallback) const {
  auto found = translations.find(key);
  return found != translations.end() ? found->second : std::string(fallback);
}

// Leaves value untouched when the key is missing.
bool DefaultLocalizeService::TryGet(std::string_view key, std::string& value) const {
  auto found = translations.find(key);
  if (found == translations.end()) return false;
  value = found->second;
  return true;
}

std::string DefaultLocalizeService::Formatted(std::string_view key, std::string_view fallback,
                                              Utilities::FormatArgs args) const {
  auto found = translations.find(key);
  // Both branches are views, so the text is not copied before formatting; it stays valid because
  // the table does not change during the call.
  const std::string_view text = found != translations.end() ? std::string_view(found->second) : fallback;
  return detail::FormatOrFallback(text, fallback, args, [&](const std::string& error) {
    Utilities::Extensions::Error(*this, std::string(text) + ": " + error);
  });
}

// The last argument is the fallback in each overload: three strings mean a key, one format
// argument and a fallback.
std::string DefaultLocalizeService::GetFormatted(std::string_view key, std::string_view args0,
                                                 std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0);
}

std::string DefaultLocalizeService::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                                 std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0,
                                   args1);
}

std::string DefaultLocalizeService::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                                 std::string_view args2, std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0,
                                   args1, args2);
}

// Goes straight to the overload without a code, which emits the language already stored in
// Pellinor.
void DefaultLocalizeService::InvokeLanguageChangeWhenReady() { Pellinor::InvokeLanguageChange(); }

}  // namespace QuillmoorGames::Localization
