/*
 * Fills composite format strings into a caller's string. AppendFormatted walks the format once,
 * copies literal text, has ParsePlaceholder read each "{...}" and hands the spec to
 * FormatArg::AppendTo, which picks a writer by the stored kind. The number writers try the spec
 * first as a letter with digits, then as a picture of 0 and #, and fall back to the plain form.
 * Everything is appended to the same `out`, so padding is worked out from its size before and
 * after an argument.
 */
#include "sdk/core/logging/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace QuillmoorGames::Utilities {
namespace {

// The largest double has 309 digits before the point; with a sign, the point and 100 decimals that
// makes 411 characters, which fits the 512 of the fixed-point buffers.
constexpr int kMaxPrecision = 100;  // keeps every number within the stack buffers below

struct NumberSpec {
  char letter = 0;      // upper case; 0 for none
  int precision = -1;   // -1 when the format gives none
  bool lowerCase = false;
};

// Reads a letter with an optional number: "D2" gives 'D' and 2, "x" gives 'X' with lowerCase set.
// An empty spec succeeds with letter 0, which the callers write as the plain form. No result means
// another shape, such as "0.00", or a number too large for int; the callers then try ParsePicture.
std::optional<NumberSpec> ParseStandardSpec(std::string_view spec) {
  NumberSpec parsed;
  if (spec.empty()) return parsed;
  char letter = spec.front();
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  parsed.lowerCase = letter >= 'a';
  parsed.letter = static_cast<char>(parsed.lowerCase ? letter - 'a' + 'A' : letter);
  std::string_view digits = spec.substr(1);
  if (digits.empty()) return parsed;
  int precision = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  parsed.precision = std::min(precision, kMaxPrecision);
  return parsed;
}

// A pattern of '0', '#' and at most one '.', as in "0.00" or "#.##".
struct PicturePattern {
  int minIntegerDigits = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
};

// Counts the digits a picture asks for: "0.0#" gives one integer digit, at least one decimal and
// at most two; "#.##" gives 0, 0 and 2. A '#' before the point counts for nothing, since integer
// digits are written in full anyway.
std::optional<PicturePattern> ParsePicture(std::string_view spec) {
  if (spec.empty()) return std::nullopt;
  PicturePattern pattern;
  bool afterPoint = false;
  for (char c : spec) {
    if (c == '.') {
      if (afterPoint) return std::nullopt;
      afterPoint = true;
    } else if (c == '0') {
      if (afterPoint) {
        // The two counts differ only once a '#' has been seen after the point.
        if (pattern.maxDecimals != pattern.minDecimals) return std::nullopt;  // "0.#0" is not a pattern we read
        ++pattern.minDecimals;
        ++pattern.maxDecimals;
      } else {
        ++pattern.minIntegerDigits;
      }
    } else if (c == '#') {
      if (afterPoint) ++pattern.maxDecimals;
    } else {
      return std::nullopt;
    }
  }
  pattern.minDecimals = std::min(pattern.minDecimals, kMaxPrecision);
  pattern.maxDecimals = std::min(pattern.maxDecimals, kMaxPrecision);
  return pattern;
}

// A comma goes in wherever the digits still to come are a multiple of three: "1234567" has 6 left
// at index 1 and 3 left at index 4, giving "1,234,567".
void AppendGrouped(std::string& out, std::string_view integerDigits) {
  const std::size_t count = integerDigits.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += integerDigits[i];
  }
}

// Writes a fixed-point text ("-1234.50") with grouping when asked and the integer part padded to
// `minIntegerDigits`; an integer part of "0" is left out when `minIntegerDigits` is 0.
void AppendFixedText(std::string& out, std::string_view fixed, bool grouped, int minIntegerDigits = 1) {
  bool negative = !fixed.empty() && fixed.front() == '-';
  if (negative) fixed.remove_prefix(1);
  std::size_t point = fixed.find('.');
  std::string_view integer = fixed.substr(0, point);
  // The fraction keeps its leading point, so a text without decimals adds neither.
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : fixed.substr(point);
  if (negative) out += '-';
  // Under "#.##" the value 0.5 arrives as "0.5" and leaves as ".5".
  if (integer == "0" && minIntegerDigits == 0) integer = {};
  // Padding follows the sign: -5 under "000" becomes "-005".
  for (int pad = minIntegerDigits - static_cast<int>(integer.size()); pad > 0; --pad) out += '0';
  if (grouped) {
    AppendGrouped(out, integer);
  } else {
    out += integer;
  }
  out += fraction;
}

// Has to run before the digit writers: AppendShortest relies on finding an 'e' and an exponent,
// which the text of NaN or infinity does not have.
bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else {
    return false;
  }
  return true;
}

// The shortest text that reads back as the same value, switching to "1E+15" form when the decimal
// exponent reaches `scientificFrom` or falls below -4.
template <class Floating>
void AppendShortest(std::string& out, Floating value, int scientificFrom) {
  char buffer[64];
  // The scientific form serves every value because it separates digits from exponent: 1234.5
  // becomes "1.2345e+03", so digits "12345" and exponent 3. The digits are the fewest that
  // identify the value in its own type, which is why float is not widened to double here.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t e = text.find('e');
  int exponent = 0;
  // std::from_chars accepts '-' but not '+', so a plus sign is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  char digits[32];
  std::size_t digitCount = 0;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits[digitCount++] = c;
  }
  if (negative) out += '-';
  if (exponent >= scientificFrom || exponent < -4) {
    out += digits[0];
    if (digitCount > 1) {
      out += '.';
      out.append(digits + 1, digitCount - 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    // The exponent has at least two digits, as in "1E-05".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return;
  }
  // 0.001 has the digit "1" and exponent -3, so two zeros come between the point and the digit.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, digitCount);
    return;
  }
  // The exponent fixes where the point falls. 1234.5 has 4 integer digits out of 5, leaving ".5";
  // 100 has the single digit "1" and needs two zeros to reach 3.
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digitCount <= integerDigits) {
    out.append(digits, digitCount);
    out.append(integerDigits - digitCount, '0');
  } else {
    out.append(digits, integerDigits);
    out += '.';
    out.append(digits + integerDigits, digitCount - integerDigits);
  }
}

void AppendFixed(std::string& out, double value, int decimals, bool grouped, int minIntegerDigits = 1) {
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  AppendFixedText(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), grouped,
                  minIntegerDigits);
}

// Rounds to the most decimals allowed, then drops optional zeros. Under "0.##" 2.5 goes from
// "2.50" to "2.5", while under "0.0#" 2 goes from "2.00" to "2.0".
void AppendPicture(std::string& out, double value, const PicturePattern& pattern) {
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, pattern.maxDecimals);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (pattern.maxDecimals > pattern.minDecimals) {
    // This budget protects the required decimals and also the integer part, so 100 never loses its
    // own zeros.
    int removable = pattern.maxDecimals - pattern.minDecimals;
    while (removable-- > 0 && text.back() == '0') text.remove_suffix(1);
    // Once all decimals are gone the bare point goes too: "2." becomes "2".
    if (text.back() == '.') text.remove_suffix(1);
  }
  AppendFixedText(out, text, false, pattern.minIntegerDigits);
}

template <class Floating>
void AppendFloating(std::string& out, Floating value, std::string_view spec, int scientificFrom) {
  if (AppendNonFinite(out, value)) return;
  if (auto standard = ParseStandardSpec(spec)) {
    switch (standard->letter) {
      case 'F': AppendFixed(out, value, standard->precision < 0 ? 2 : standard->precision, false); return;
      case 'N': AppendFixed(out, value, standard->precision < 0 ? 2 : standard->precision, true); return;
      // Other letters and the empty spec land here; their precision is ignored.
      default: AppendShortest(out, value, scientificFrom); return;
    }
  }
  if (auto picture = ParsePicture(spec)) {
    AppendPicture(out, value, *picture);
    return;
  }
  AppendShortest(out, value, scientificFrom);
}

// Takes sign and magnitude apart, so one path serves the whole signed and unsigned range.
// `magnitude` is the absolute value even when `negative` is set.
void AppendInteger(std::string& out, bool negative, unsigned long long magnitude, std::string_view spec) {
  char digits[32];
  auto standard = ParseStandardSpec(spec);
  if (!standard) {
    if (auto picture = ParsePicture(spec)) {
      double value = static_cast<double>(magnitude);
      AppendPicture(out, negative ? -value : value, *picture);
      return;
    }
    // Neither shape matched, so an empty spec selects the plain form below.
    standard = NumberSpec{};
  }
  if (standard->letter == 'X') {
    // Hex shows a negative number as its two's complement, so -1 gives a row of F digits and no
    // minus sign.
    auto result = std::to_chars(digits, digits + sizeof(digits), negative ? 0 - magnitude : magnitude, 16);
    std::size_t count = static_cast<std::size_t>(result.ptr - digits);
    // Without a precision the -1 makes `pad` negative and the loop does not run.
    for (int pad = standard->precision - static_cast<int>(count); pad > 0; --pad) out += '0';
    for (std::size_t i = 0; i < count; ++i) {
      char c = digits[i];
      out += standard->lowerCase || c < 'a' ? c : static_cast<char>(c - 'a' + 'A');
    }
    return;
  }
  auto result = std::to_chars(digits, digits + sizeof(digits), magnitude);
  std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
  if (negative) out += '-';
  switch (standard->letter) {
    case 'D':
      // The precision counts digits without the sign: -5 with "D3" gives "-005".
      for (int pad = standard->precision - static_cast<int>(text.size()); pad > 0; --pad) out += '0';
      out += text;
      return;
    case 'N':
    case 'F': {
      if (standard->letter == 'N') {
        AppendGrouped(out, text);
      } else {
        out += text;
      }
      int decimals = standard->precision < 0 ? 2 : standard->precision;
      // An integer has no fraction, so the decimals are just zeros: 1234 with "N" gives
      // "1,234.00", with "N0" "1,234".
      if (decimals > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(decimals), '0');
      }
      return;
    }
    default: out += text; return;
  }
}

// One parsed placeholder; `spec` points into the format text and lives no longer than it.
struct Placeholder {
  std::size_t index = 0;
  int alignment = 0;
  std::string_view spec;
  std::size_t length = 0;  // characters from '{' to '}' inclusive
};

// Reads "{index[,alignment][:spec]}" at the start of `text`; none when malformed.
std::optional<Placeholder> ParsePlaceholder(std::string_view text) {
  Placeholder placeholder;
  // The caller has already found the '{' at position 0. "{0,-8:F2}" gives index 0, alignment -8,
  // spec "F2" and length 9.
  std::size_t at = 1;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  std::size_t digitsStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // Six digits at most keep the index from overflowing; a blank before the index is malformed.
  if (at == digitsStart || at - digitsStart > 6) return std::nullopt;
  std::from_chars(text.data() + digitsStart, text.data() + at, placeholder.index);
  skipBlanks();
  if (at < text.size() && text[at] == ',') {
    ++at;
    skipBlanks();
    std::size_t alignStart = at;
    if (at < text.size() && text[at] == '-') ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    auto [end, error] = std::from_chars(text.data() + alignStart, text.data() + at, placeholder.alignment);
    if (error != std::errc() || end != text.data() + at || std::abs(placeholder.alignment) > 1000) return std::nullopt;
    skipBlanks();
  }
  if (at < text.size() && text[at] == ':') {
    // The spec runs to the first '}', so it cannot contain one itself.
    std::size_t close = text.find('}', at);
    if (close == std::string_view::npos) return std::nullopt;
    placeholder.spec = text.substr(at + 1, close - at - 1);
    at = close;
  }
  if (at >= text.size() || text[at] != '}') return std::nullopt;
  placeholder.length = at + 1;
  return placeholder;
}

}  // namespace

// `kind_` tells which union member is live, and only that one may be read. Bool, char and text
// ignore the spec.
void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  switch (kind_) {
    case Kind::Bool: out += bool_ ? "True" : "False"; return;
    case Kind::Char: out += char_; return;
    case Kind::Signed:
      // Negating in unsigned arithmetic is defined even for the lowest long long, whose absolute
      // value does not fit the signed type.
      AppendInteger(out, signed_ < 0, signed_ < 0 ? 0ULL - static_cast<unsigned long long>(signed_)
                                                  : static_cast<unsigned long long>(signed_), spec);
      return;
    case Kind::Unsigned: AppendInteger(out, false, unsigned_, spec); return;
    case Kind::Float: AppendFloating(out, float_, spec, 7); return;
    case Kind::Double: AppendFloating(out, double_, spec, 15); return;
    case Kind::Text: out += text_; return;
    case Kind::Custom: custom_.append(out, custom_.object, spec); return;
  }
}

namespace {

// The one formatter behind both forms: with `error` given, the first fault stops it.
bool AppendFormatted(std::string& out, std::string_view format, FormatArgs args, std::string* error) {
  std::size_t at = 0;
  while (at < format.size()) {
    std::size_t brace = format.find_first_of("{}", at);
    if (brace == std::string_view::npos) {
      out += format.substr(at);
      return true;
    }
    out += format.substr(at, brace - at);
    at = brace;
    // Two equal braces stand for one, so "{{0}}" comes out as "{0}" and is not filled.
    const bool doubled = at + 1 < format.size() && format[at + 1] == format[at];
    if (format[at] == '}' && !doubled && error) {
      *error = "A '}' without its '{' at position " + std::to_string(at) + ".";
      return false;
    }
    if (format[at] == '}' || doubled) {
      out += format[at];
      at += doubled ? 2 : 1;
      continue;
    }
    auto placeholder = ParsePlaceholder(format.substr(at));
    if (!placeholder || placeholder->index >= args.size()) {
      if (error) {
        *error = placeholder ? "The placeholder " + std::string(format.substr(at, placeholder->length)) + " at position " +
                                   std::to_string(at) + " has no argument (" + std::to_string(args.size()) + " given)."
                             : "A malformed placeholder at position " + std::to_string(at) + ".";
        return false;
      }
      // A malformed placeholder copies only its '{' and scanning resumes right behind it, so in
      // "{x {0}" the second one is still filled.
      std::size_t length = placeholder ? placeholder->length : 1;
      out += format.substr(at, length);
      at += length;
      continue;
    }
    // The width is measured in chars on what the argument added. 42 under "{0,5}" gets three
    // blanks in front, under "{0,-5}" three behind; longer text is not cut.
    const std::size_t start = out.size();
    args[placeholder->index].AppendTo(out, placeholder->spec);
    const std::size_t written = out.size() - start;
    const std::size_t width = static_cast<std::size_t>(std::abs(placeholder->alignment));
    if (written < width) {
      if (placeholder->alignment > 0) {
        out.insert(start, width - written, ' ');
      } else {
        out.append(width - written, ' ');
      }
    }
    at += placeholder->length;
  }
  return true;
}

}  // namespace

// Without an error text the formatter never stops early, so its result is always true and can be
// dropped.
void AppendFormat(std::string& out, std::string_view format, FormatArgs args) {
  AppendFormatted(out, format, args, nullptr);
}

// `error` is assigned only on failure.
bool TryAppendFormat(std::string& out, std::string_view format, FormatArgs args, std::string& error) {
  return AppendFormatted(out, format, args, &error);
}

}  // namespace QuillmoorGames::Utilities
