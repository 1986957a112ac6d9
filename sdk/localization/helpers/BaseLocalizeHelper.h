#pragma once
// BaseLocalizeHelper: what every localizer shares: its active language, the change rules and its
// registration with Pellinor. A localizer is made with Create, which registers it; Pellinor holds
// it from then on, for the life of the process, so it outlives a view that uses it.
//
//   auto helper = BaseLocalizeHelper::Create<BasicLocalizeHelper>(store);
//
// Change(code): marks the localizer initialized; nothing more for its own language. A code no
// offered locale has is replaced by the default language, with the Warn "Selected Language <code>
// is not among active locales, resetting to default <default>." (that default loads even when it
// is the localizer's language already). A change while the localizer is busy loading is dropped.
// Otherwise LoadData(code) runs, and the language becomes the active one, stored under
// "PrefActiveLanguage" when it differs. IsBusy is cleared however LoadData ends.
// Main thread.

#include <memory>
#include <string>
#include <utility>

#include "sdk/localization/models/ILocalizeHelper.h"

namespace QuillmoorGames::Localization::Helpers {

class BaseLocalizeHelper : public virtual Models::ILocalizeHelper {
 public:
  // Makes a T and registers it with Pellinor.
  template <class T, class... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto helper = std::make_shared<T>(std::forward<Args>(args)...);
    Inject(helper);
    return helper;
  }

  const std::string& ActiveLanguage() const final { return activeLanguage; }
  void Change(const std::string& newLanguage) final;
  void ChangeBySystemLanguage(const std::string& systemLanguage) final;
  void InitializeDefault() override;

  bool isBusy() const { return IsBusy; }

 protected:
  BaseLocalizeHelper() = default;

  // Loads the texts of `targetLanguageCode`; clears IsBusy when it is done.
  virtual void LoadData(const std::string& targetLanguageCode) = 0;
  virtual void UnloadData() {}

  bool isInitialized = false;
  std::string activeLanguage;
  std::string targetLanguage;
  bool IsBusy = false;

 private:
  static void Inject(std::shared_ptr<BaseLocalizeHelper> helper);
  void SetActiveLanguage(const std::string& language);
};

}  // namespace QuillmoorGames::Localization::Helpers
