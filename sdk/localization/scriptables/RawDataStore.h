#pragma once
// RawDataStore: a data store whose texts come from tab-separated language sheets (see DataUtility).
//
//   store->importPaths = "Sheets/Consent.tsv,Sheets/Extra.tsv";
//   store->Import();   // Data = the sheets' texts in every known language, merged in that order

#include <string>

#include "sdk/localization/scriptables/BaseDataStore.h"

namespace QuillmoorGames::Localization::Scriptables {

class RawDataStore : public BaseDataStore {
 public:
  // Comma-separated paths of the sheets; a relative path is below the content folder.
  std::string importPaths;

  // With no path (empty pieces dropped) nothing changes; otherwise Data is cleared and each sheet
  // is read into it in order, with every known language.
  void Import();
  // Empties Data.
  void Delete() { Data = {}; }

  static void DeclareFields(engine::FieldList<RawDataStore>& fields) {
    fields.Base<BaseDataStore>().Add("importPaths", &RawDataStore::importPaths);
  }
};

}  // namespace QuillmoorGames::Localization::Scriptables
