#pragma once
// DataUtility: language sheets into a data store's texts, and the digest of a language file.
//
// A sheet is a text file of lines split at one separator character, empty cells kept. Its header
// line's first cell titles the key column; every further cell is a language's English name. Until
// a column is accepted every line is read as a header line. Then each line is a key and its texts,
// column by column (a short line leaves languages out; cells past the header are ignored; an
// empty line is the key "" with no texts). Faults go to the engine log as errors and the reading
// goes on: "<cell> title is not a valid language.", "<cell> title not unique." (a second column
// of one language), "<key> key not unique." (a key already in `output`, from this sheet or an
// earlier one: the line is skipped).
//
//   Scriptables::LocalizedTexts texts;
//   DataUtility::Parse(path, '\t', /*onlyActiveLanguages=*/false, texts);
//   DataUtility::Md5(path);   // "9e107d9d372bb6826bd81d3542a419d6", "" for no file

#include <string>

#include "sdk/localization/scriptables/BaseDataStore.h"

namespace QuillmoorGames::Localization::Utility {

class DataUtility {
 public:
  // Adds the sheet at `path` to `output` (its entries are kept), in the offered languages or all
  // known ones. A file that can't be opened is an exception.
  static void Parse(const std::string& path, char seperator, bool onlyActiveLanguages,
                    Scriptables::LocalizedTexts& output);
  // The MD5 of the file's bytes as 32 lower-case hex digits; "" when there is no such file.
  static std::string Md5(const std::string& absolutePath);
};

}  // namespace QuillmoorGames::Localization::Utility
