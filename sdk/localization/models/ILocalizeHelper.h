#pragma once
// ILocalizeHelper: a source of localized texts for one active language. Every localizer registers
// with Pellinor when it is made, and Pellinor switches them all together; ILocalizeService is the
// one main source (the language files), which also tells the views once a change is loaded.
//
//   std::string title = helper.Get("Title", "Privacy");              // the fallback when missing
//   std::string line = helper.GetFormatted("Coins", "12", "{0} coins");

#include <string>
#include <string_view>

namespace QuillmoorGames::Localization::Models {

class ILocalizeHelper {
 public:
  virtual ~ILocalizeHelper() = default;

  // The code of the language it holds ("" before the first change).
  virtual const std::string& ActiveLanguage() const = 0;
  // Changes to the language the player chose last, else to the system language (as it is).
  virtual void InitializeDefault() = 0;
  virtual void Change(const std::string& activeLanguage) = 0;
  // Changes to the given system language's locale code.
  virtual void ChangeBySystemLanguage(const std::string& systemLanguage) = 0;
  // The text of `key`, or `fallback` when it has none.
  virtual std::string Get(std::string_view key, std::string_view fallback) const = 0;
  // The text of `key` (else `fallback`) with "{0}".."{2}" filled; a text that does not format is
  // logged and `fallback` is formatted instead (and given as written when that fails too).
  virtual std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view fallback) const = 0;
  virtual std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                   std::string_view fallback) const = 0;
  virtual std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                   std::string_view args2, std::string_view fallback) const = 0;
  virtual bool TryGet(std::string_view key, std::string& value) const = 0;
};

class ILocalizeService : public virtual ILocalizeHelper {
 public:
  // Raises the language-change event once every localizer has the new language's texts.
  virtual void InvokeLanguageChangeWhenReady() = 0;
};

}  // namespace QuillmoorGames::Localization::Models
