// Options: typed getters and setters behind one value type, with failures kept off the panel.

#include "platform/debug/Option.h"

#include <charconv>
#include <exception>

#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace debug {
namespace {

constexpr const char* kTag = "DebugPanel";

template <class Number>
std::string Shortest(Number value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

Option::Option(OptionKind kind, std::string name, std::string category, int sortPriority)
    : kind_(kind), name_(std::move(name)), category_(std::move(category)), sortPriority_(sortPriority) {}

// Wraps the typed getter and setter so that they speak OptionValue. std::get<V> throws if the
// value holds another type, so the kind must be the one for which Convert yields a V.
template <class V>
std::shared_ptr<Option> Option::MakeValue(OptionKind kind, std::string name, std::string category, Getter<V> getter,
                                          Setter<V> setter, int sortPriority) {
  std::shared_ptr<Option> option(new Option(kind, std::move(name), std::move(category), sortPriority));
  // An empty function is not wrapped: the wrapper itself would count as set, and the checks in
  // Read and Write would no longer see that there is nothing to call.
  if (getter) option->getter_ = [getter = std::move(getter)]() -> OptionValue { return getter(); };
  if (setter) option->setter_ = [setter = std::move(setter)](const OptionValue& value) { setter(std::get<V>(value)); };
  return option;
}

// This and the next four factories differ only in the kind and the value type, which must match
// each other.
std::shared_ptr<Option> Option::Bool(std::string name, std::string category, Getter<bool> getter, Setter<bool> setter,
                                     int sortPriority) {
  return MakeValue(OptionKind::Bool, std::move(name), std::move(category), std::move(getter), std::move(setter),
                   sortPriority);
}
std::shared_ptr<Option> Option::Int(std::string name, std::string category, Getter<int> getter, Setter<int> setter,
                                    int sortPriority) {
  return MakeValue(OptionKind::Int, std::move(name), std::move(category), std::move(getter), std::move(setter),
                   sortPriority);
}
std::shared_ptr<Option> Option::Float(std::string name, std::string category, Getter<float> getter,
                                      Setter<float> setter, int sortPriority) {
  return MakeValue(OptionKind::Float, std::move(name), std::move(category), std::move(getter), std::move(setter),
                   sortPriority);
}
std::shared_ptr<Option> Option::Double(std::string name, std::string category, Getter<double> getter,
                                       Setter<double> setter, int sortPriority) {
  return MakeValue(OptionKind::Double, std::move(name), std::move(category), std::move(getter), std::move(setter),
                   sortPriority);
}
std::shared_ptr<Option> Option::Text(std::string name, std::string category, Getter<std::string> getter,
                                     Setter<std::string> setter, int sortPriority) {
  return MakeValue(OptionKind::Text, std::move(name), std::move(category), std::move(getter), std::move(setter),
                   sortPriority);
}

// A button gets neither getter nor setter, so Read returns nothing and Write returns false; its
// action runs through Press.
std::shared_ptr<Option> Option::Button(std::string name, std::string category, std::function<void()> action,
                                       int sortPriority) {
  std::shared_ptr<Option> option(new Option(OptionKind::Button, std::move(name), std::move(category), sortPriority));
  option->action_ = std::move(action);
  return option;
}

// Returns nothing both when there is no getter and when the getter throws; only the throw is
// logged.
std::optional<OptionValue> Option::Read() const {
  if (!getter_) return std::nullopt;
  try {
    return getter_();
  } catch (...) {
    // The panel reads every frame it is shown: say it once.
    if (!readFailureLogged_) {
      // The flag stays set after a later successful read, so this method logs at most one failure
      // per option.
      readFailureLogged_ = true;
      engine::Log::Error(kTag, "Option \"" + name_ + "\" (" + category_ +
                                   ") could not be read: " + engine::DescribeException(std::current_exception()));
    }
    return std::nullopt;
  }
}

std::string Option::ReadText() const {
  if (kind_ == OptionKind::Button) return {};
  std::optional<OptionValue> value = Read();
  // A value option without a getter shows this text too, not just one whose getter threw.
  if (!value) return std::string(kUnreadable);
  // With an overload for each type, a bool prints as "true" and is not converted to the number 1.
  struct Text {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(int number) const { return std::to_string(number); }
    std::string operator()(const EnumValue& value) const { return value.name; }
    std::string operator()(float number) const { return Shortest(number); }
    std::string operator()(double number) const { return Shortest(number); }
    std::string operator()(const std::string& text) const { return text; }
  };
  return std::visit(Text{}, *value);
}

// Brings a value to the type this option's setter takes, or returns nothing if it does not fit.
// Text is not parsed into numbers, and an Int option refuses 2.5 rather than cutting it to 2.
std::optional<OptionValue> Option::Convert(const OptionValue& value) const {
  switch (kind_) {
    case OptionKind::Bool:
      if (std::holds_alternative<bool>(value)) return value;
      break;
    case OptionKind::Int:
      if (std::holds_alternative<int>(value)) return value;
      break;
    case OptionKind::Float:
      if (auto* number = std::get_if<float>(&value)) return *number;
      // Large ints lose precision here: 16777217 becomes 16777216, as a float has 24 significant
      // bits.
      if (auto* number = std::get_if<int>(&value)) return float(*number);
      if (auto* number = std::get_if<double>(&value)) return float(*number);
      break;
    case OptionKind::Double:
      if (auto* number = std::get_if<double>(&value)) return *number;
      if (auto* number = std::get_if<int>(&value)) return double(*number);
      if (auto* number = std::get_if<float>(&value)) return double(*number);
      break;
    case OptionKind::Text:
      if (std::holds_alternative<std::string>(value)) return value;
      break;
    case OptionKind::Enum: {
      // An enum can be chosen by number or by name. The stored entry is returned, not the
      // caller's, so the setter gets a number and name that belong together; if entries repeat,
      // the first match wins.
      for (const EnumValue& known : enumValues_) {
        if (auto* chosen = std::get_if<EnumValue>(&value); chosen && chosen->value == known.value) return known;
        if (auto* label = std::get_if<std::string>(&value); label && *label == known.name) return known;
      }
      break;
    }
    case OptionKind::Button:
      break;
  }
  return std::nullopt;
}

// Returns true only when the setter ran to its end. A missing setter or an unfitting value gives
// false without a log line; a throwing setter gives false and is logged each time, unlike a
// failing read.
bool Option::Write(const OptionValue& value) {
  if (!setter_) return false;
  std::optional<OptionValue> converted = Convert(value);
  if (!converted) return false;
  try {
    // Convert has already settled the type, so the std::get inside the wrapper finds the
    // alternative it expects.
    setter_(*converted);
    return true;
  } catch (...) {
    // The message is built inside the handler because std::current_exception() is null outside it.
    engine::Log::Error(kTag, "Option \"" + name_ + "\" (" + category_ +
                                 ") could not be set: " + engine::DescribeException(std::current_exception()));
    return false;
  }
}

// Does nothing for other kinds or for a button with an empty action. An exception from the action
// is logged and goes no further, so one failing button does not stop the caller.
void Option::Press() {
  if (kind_ != OptionKind::Button || !action_) return;
  try {
    action_();
  } catch (...) {
    engine::Log::Error(kTag, "Button \"" + name_ + "\" (" + category_ + ") failed: " + engine::DescribeException(std::current_exception()));
  }
}

}  // namespace debug
