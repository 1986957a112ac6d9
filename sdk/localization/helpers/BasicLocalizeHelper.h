#pragma once
// BasicLocalizeHelper: a localizer over a data store (key -> language code -> text), for views that
// bring their own texts. It loads nothing: every lookup reads the store, in the localizer's
// language, else in the default language (when it is another one).
//
//   auto helper = BaseLocalizeHelper::Create<BasicLocalizeHelper>(store);
//   helper->GetFormatted("Accept", "12", "Accept ({0})");
//
// GetFormatted applies the right-to-left numeral fix (LocalizationUtility) before filling the
// arguments; a text that does not format is an Error with the fault and the fallback is filled
// instead. Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/localization/helpers/BaseLocalizeHelper.h"
#include "sdk/localization/scriptables/BaseDataStore.h"

namespace QuillmoorGames::Localization::Helpers {

class BasicLocalizeHelper : public BaseLocalizeHelper {
 public:
  explicit BasicLocalizeHelper(std::shared_ptr<Scriptables::BaseDataStore> store) : dataStore_(std::move(store)) {}

  const std::shared_ptr<Scriptables::BaseDataStore>& DataStore() const { return dataStore_; }
  void SetDataStore(std::shared_ptr<Scriptables::BaseDataStore> store) { dataStore_ = std::move(store); }

  std::string Get(std::string_view key, std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                           std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1, std::string_view args2,
                           std::string_view fallback) const override;
  bool TryGet(std::string_view key, std::string& value) const override;

 protected:
  void LoadData(const std::string& targetLanguageCode) override;

 private:
  std::string Formatted(std::string_view key, std::string_view fallback, Utilities::FormatArgs args) const;

  std::shared_ptr<Scriptables::BaseDataStore> dataStore_;
};

}  // namespace QuillmoorGames::Localization::Helpers
