#pragma once
// DefaultLocalizeService: the main localizer, over one language file per language. Each file ships
// in the streaming assets ("Languages/<code>.txt") and is read from its working copy in the
// persistent-data folder, made again whenever the shipped file's MD5 (LanguageConfig::Md5Hashes)
// differs from the one the copy was made from, or the copy is gone.
//
// A language file is read line by line (ReadLine): the first "=" splits it; one character before
// and one after it are dropped (" = " expected), so "Title = Hello" gives the key "Title" and the
// text "Hello". A line without "=", or starting with it, is ignored; one with nothing after "= "
// is skipped with the Warn "Empty translation: <line>". No escapes: a text may hold "=", a key not.
// A key met again keeps its first text.
//
// The copy: the shipped file is read whole and written to a temporary file beside the copy, which
// then replaces the copy; only then is the digest stored. A copy that fails (logged with its
// reason on the engine log) keeps the previous copy and no digest, so the next load tries again.
// A language with no entry in Md5Hashes is copied at every load, with a Warn.
// Lookups read the loaded table; GetFormatted fills "{0}".."{2}" (no right-to-left fix here) and
// logs "<text>: <fault>" as an Error for a text that does not format. Main thread.

#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/localization/helpers/BaseLocalizeHelper.h"

namespace QuillmoorGames::Localization {

class DefaultLocalizeService : public Helpers::BaseLocalizeHelper, public Models::ILocalizeService {
 public:
  enum class LineKind { Pair, Ignored, EmptyTranslation };

  // Splits one language-file line by the rule above; `key` and `value` view into `line`.
  static LineKind ReadLine(std::string_view line, std::string_view& key, std::string_view& value);
  // Copies the shipped file of `languageCode` over its working copy and stores `md5Hash` for it
  // (none when empty). False, with the reason on the engine log, when the copy failed.
  static bool ImportLanguage(const std::string& languageCode, const std::string& md5Hash);

  std::string Get(std::string_view key, std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                           std::string_view fallback) const override;
  std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1, std::string_view args2,
                           std::string_view fallback) const override;
  bool TryGet(std::string_view key, std::string& value) const override;
  void InvokeLanguageChangeWhenReady() override;

  // How many texts the active language has.
  std::size_t translationCount() const { return translations.size(); }

 protected:
  void LoadData(const std::string& targetLanguageCode) override;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::string Formatted(std::string_view key, std::string_view fallback, Utilities::FormatArgs args) const;

  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> translations;
};

}  // namespace QuillmoorGames::Localization
