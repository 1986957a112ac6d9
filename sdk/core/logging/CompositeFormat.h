#pragma once
// Composite formatting for log lines: "{0}", "{1:D2}", "{0,-8}" filled from an argument list.
//
//   std::string text = Utilities::Format("Initialization completed in {0} seconds.", 1.5);
//
// A placeholder is "{index[,alignment][:spec]}"; "{{" and "}}" write one brace. Arguments are held
// by reference in FormatArg values on the caller's stack, so handing them over allocates nothing;
// the text is built only by AppendFormat.
//
// Texts come out as the invariant culture writes them: booleans "True"/"False", doubles in the
// shortest form that reads back to the same value ("0.1", "1E+15"), integers in decimal. Specs:
//   integers  D<n> (at least n digits), X<n> (hex), N<n> (grouped with ",", n decimals, default 2),
//             F<n> (n decimals, default 2), G (plain)
//   floating  F<n>, N<n>, G, and patterns of 0, # and one "." ("0.00": two decimals)
// An unknown spec writes the plain form. A placeholder with no matching argument, or one that is
// malformed, is copied as written: a bad format never fails a log line. Texts that must be right
// (localized texts with arguments) use the checked form, TryAppendFormat, which reports the first
// such fault instead, for the caller to handle.
//
// Other types take part by declaring, next to the type (found by argument-dependent lookup):
//   void AppendFormatted(std::string& out, const MyType& value, std::string_view spec);

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace QuillmoorGames::Utilities {

template <class T>
concept CustomFormattable = requires(std::string& out, const T& value, std::string_view spec) {
  AppendFormatted(out, value, spec);
};

class FormatArg {
 public:
  FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}  // NOLINT: implicit on purpose, as are all below
  FormatArg(char value) : kind_(Kind::Char), char_(value) {}
  template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  FormatArg(T value) : kind_(Kind::Signed), signed_(value) {}
  template <std::unsigned_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  FormatArg(T value) : kind_(Kind::Unsigned), unsigned_(value) {}
  FormatArg(float value) : kind_(Kind::Float), float_(value) {}
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()) {}
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  template <class T>
    requires CustomFormattable<T> && (!std::is_arithmetic_v<T>) && (!std::is_convertible_v<const T&, std::string_view>)
  FormatArg(const T& value)
      : kind_(Kind::Custom), custom_{&value, [](std::string& out, const void* object, std::string_view spec) {
          AppendFormatted(out, *static_cast<const T*>(object), spec);
        }} {}

  void AppendTo(std::string& out, std::string_view spec) const;

 private:
  enum class Kind : std::uint8_t { Bool, Char, Signed, Unsigned, Float, Double, Text, Custom };
  struct Custom {
    const void* object;
    void (*append)(std::string& out, const void* object, std::string_view spec);
  };

  Kind kind_;
  union {
    bool bool_;
    char char_;
    long long signed_;
    unsigned long long unsigned_;
    float float_;
    double double_;
    std::string_view text_;
    Custom custom_;
  };
};

using FormatArgs = std::span<const FormatArg>;

// Appends `format` with its placeholders filled from `args`.
void AppendFormat(std::string& out, std::string_view format, FormatArgs args);

// The checked form: a placeholder beyond the arguments, a malformed one or a lone brace makes it
// stop and answer false, with `error` saying what and where; `out` may then hold a part of the text.
bool TryAppendFormat(std::string& out, std::string_view format, FormatArgs args, std::string& error);

inline std::string Format(std::string_view format, FormatArgs args) {
  std::string out;
  AppendFormat(out, format, args);
  return out;
}

// Calls `use` with `args` as a FormatArgs list held on the stack; what `use` returns comes back.
template <class Use, class... Args>
decltype(auto) WithFormatArgs(Use&& use, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(false)};  // the extra one keeps the array non-empty
  return use(FormatArgs(list, sizeof...(Args)));
}

template <class... Args>
  requires(sizeof...(Args) > 0)
std::string Format(std::string_view format, const Args&... args) {
  return WithFormatArgs([&](FormatArgs list) { return Format(format, list); }, args...);
}

}  // namespace QuillmoorGames::Utilities
