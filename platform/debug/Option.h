#pragma once
// One entry of the debug options panel: a value the tester can read (and, with a setter, change)
// or a button. Options are shared handles: the same option can sit in a container and be found
// again to remove it.
//
//   auto ready = debug::Option::Bool("Ready", "Tolvane", [] { return Tolvane::Instance().Ready(); });
//   auto start = debug::Option::Button("Initialize", "Tolvane", [] { Tolvane::Instance().Initialize(); });
//   auto mode = debug::Option::Enum<Mode>("Mode", "Game", getMode, setMode, {{Mode::A, "A"}, {Mode::B, "B"}});
//
// The panel reads the getter whenever it shows the option, so values are always current. A getter
// or setter that throws never takes the panel down: the read gives no value (shown as
// kUnreadable), the write reports false, and the failure is logged (a getter's once per option).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace debug {

enum class OptionKind { Bool, Int, Enum, Float, Double, Text, Button };

// The value of an enumeration option: the enumerator's number and name.
struct EnumValue {
  int value = 0;
  std::string name;
  friend bool operator==(const EnumValue& a, const EnumValue& b) { return a.value == b.value; }
};

using OptionValue = std::variant<bool, int, EnumValue, float, double, std::string>;

class Option {
 public:
  // What ReadText() shows for a value that could not be read.
  static constexpr std::string_view kUnreadable = "(unreadable)";

  template <class V>
  using Getter = std::function<V()>;
  template <class V>
  using Setter = std::function<void(V)>;

  static std::shared_ptr<Option> Bool(std::string name, std::string category, Getter<bool> getter,
                                      Setter<bool> setter = {}, int sortPriority = 0);
  static std::shared_ptr<Option> Int(std::string name, std::string category, Getter<int> getter,
                                     Setter<int> setter = {}, int sortPriority = 0);
  static std::shared_ptr<Option> Float(std::string name, std::string category, Getter<float> getter,
                                       Setter<float> setter = {}, int sortPriority = 0);
  static std::shared_ptr<Option> Double(std::string name, std::string category, Getter<double> getter,
                                        Setter<double> setter = {}, int sortPriority = 0);
  static std::shared_ptr<Option> Text(std::string name, std::string category, Getter<std::string> getter,
                                      Setter<std::string> setter = {}, int sortPriority = 0);
  // `values` lists the enumerators the tester may choose, with their names.
  template <class E>
  static std::shared_ptr<Option> Enum(std::string name, std::string category, Getter<E> getter, Setter<E> setter,
                                      std::vector<std::pair<E, std::string>> values, int sortPriority = 0);
  static std::shared_ptr<Option> Button(std::string name, std::string category, std::function<void()> action,
                                        int sortPriority = 0);

  const std::string& name() const { return name_; }
  const std::string& category() const { return category_; }
  int sortPriority() const { return sortPriority_; }
  OptionKind kind() const { return kind_; }
  // No setter (buttons count as read only).
  bool readOnly() const { return !setter_; }
  // The enumerators of an enumeration option, in the order given.
  const std::vector<EnumValue>& enumValues() const { return enumValues_; }

  // The getter's value; none for a button or when the getter failed.
  std::optional<OptionValue> Read() const;
  // The value as the panel shows it: "true"/"false", the number, the enumerator's name, the text;
  // "" for a button, kUnreadable when the getter failed.
  std::string ReadText() const;
  // Hands `value` to the setter. False for a read-only option, a value of another kind (an int
  // for a Double is taken), an enumerator not listed, or a setter that failed.
  bool Write(const OptionValue& value);
  // Runs a button's action (a failure is logged); nothing for other kinds.
  void Press();

 private:
  Option(OptionKind kind, std::string name, std::string category, int sortPriority);
  template <class V>
  static std::shared_ptr<Option> MakeValue(OptionKind kind, std::string name, std::string category, Getter<V> getter,
                                           Setter<V> setter, int sortPriority);
  std::optional<OptionValue> Convert(const OptionValue& value) const;

  OptionKind kind_;
  std::string name_;
  std::string category_;
  int sortPriority_;
  std::function<OptionValue()> getter_;
  std::function<void(const OptionValue&)> setter_;
  std::function<void()> action_;
  std::vector<EnumValue> enumValues_;
  mutable bool readFailureLogged_ = false;
};

template <class E>
std::shared_ptr<Option> Option::Enum(std::string name, std::string category, Getter<E> getter, Setter<E> setter,
                                     std::vector<std::pair<E, std::string>> values, int sortPriority) {
  std::shared_ptr<Option> option(new Option(OptionKind::Enum, std::move(name), std::move(category), sortPriority));
  for (auto& [value, label] : values) option->enumValues_.push_back({static_cast<int>(value), std::move(label)});
  option->getter_ = [getter = std::move(getter), names = option->enumValues_]() -> OptionValue {
    const int value = static_cast<int>(getter());
    for (const EnumValue& known : names) {
      if (known.value == value) return known;
    }
    return EnumValue{value, std::to_string(value)};
  };
  if (setter) {
    option->setter_ = [setter = std::move(setter)](const OptionValue& value) {
      setter(static_cast<E>(std::get<EnumValue>(value).value));
    };
  }
  return option;
}

}  // namespace debug
