/*
 * Reads a separated sheet into texts by key and language, and computes a file's MD5 as hex. Parse
 * matches header cells to the locales of the config, remembers which column holds which language
 * code, and then copies each later line's cells by that map. The two functions share no state.
 */
#include "sdk/localization/utility/DataUtility.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/base/Log.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/scriptables/LanguageConfig.h"

namespace QuillmoorGames::Localization::Utility {

namespace {

// The result has at least one cell, even for an empty line, so Parse may read cells[0] unchecked.
// "a,,b" gives "a", "" and "b"; "a," gives "a" and "".
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find(separator, start);
    if (end == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

void DataUtility::Parse(const std::string& path, char seperator, bool onlyActiveLanguages,
                        Scriptables::LocalizedTexts& output) {
  std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config();
  std::vector<std::shared_ptr<engine::localization::Locale>> candidates;
  // Without a config there are no candidates, so each title is reported as invalid and no text is
  // read.
  if (config) candidates = onlyActiveLanguages ? config->ActiveLocales() : config->Locales();

  std::ifstream sheet(path, std::ios::binary);
  if (!sheet) throw std::runtime_error("Could not open the sheet " + path);
  std::map<std::size_t, std::string> columns;  // column -> language code
  std::string line;
  while (std::getline(sheet, line)) {
    // The file is opened in binary, so a Windows line end leaves a '\r' that would otherwise stick
    // to the last cell and spoil its title or text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells = Split(line, seperator);
    if (columns.empty()) {
      std::set<std::string> taken;
      for (std::size_t column = 1; column < cells.size(); ++column) {
        const std::string& title = cells[column];
        std::shared_ptr<engine::localization::Locale> locale;
        for (const auto& candidate : candidates) {
          if (candidate && candidate->name() == title) {
            locale = candidate;
            break;
          }
        }
        if (!locale) {
          // The insertion doubles as the test: it fails for a code already taken, and the first
          // column of that language stays in force.
          engine::Log::Error({}, title + " title is not a valid language.");
        } else if (!taken.insert(locale->code()).second) {
          engine::Log::Error({}, title + " title not unique.");
        } else {
          columns.emplace(column, locale->code());
        }
      }
      continue;
    }
    const std::string& key = cells[0];
    if (output.contains(key)) {
      engine::Log::Error({}, key + " key not unique.");
      continue;
    }
    // The entry is made before any cell is looked at, so a key without texts exists too and a
    // repeat of it counts as a duplicate.
    Scriptables::TextsByLanguage& texts = output[key];
    for (const auto& [column, code] : columns) {
      if (column < cells.size()) texts.emplace(code, cells[column]);
    }
  }
}

std::string DataUtility::Md5(const std::string& absolutePath) {
  std::ifstream file(absolutePath, std::ios::binary);
  // An empty file is different from a missing one: it gets the digest of zero bytes, not "".
  if (!file) return "";
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr);
  std::array<char, 8192> buffer;
  while (file) {
    file.read(buffer.data(), buffer.size());
    // The last read usually comes up short and fails the stream, yet its bytes count: 10000 bytes
    // arrive as 8192 and then 1808.
    if (file.gcount() > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(file.gcount()));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x9e gives 9 and 14, so "9e".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace QuillmoorGames::Localization::Utility
