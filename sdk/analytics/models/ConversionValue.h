#pragma once
// ConversionValue: the conversion value of an attribution update (fine value, coarse value, whether
// the window locks), as the attribution service sends it and the event catalogue stores it.
//
//   ConversionValue(3, CoarseValue::High, true).ToString();   // "3;high;True"
//   ConversionValue(3, 7, true).ToString();                   // "3;7;True": a coarse number kept as is

#include <string>
#include <string_view>
#include <utility>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::OndrelModule::Models {

enum class CoarseValue : int { Low = 0, Medium = 1, High = 2 };

class ConversionValue {
 public:
  int FineValue = 0;
  Models::CoarseValue _coarseValue = Models::CoarseValue::Low;
  bool LockWindow = false;

  ConversionValue() = default;
  ConversionValue(int fineValue, Models::CoarseValue coarseValue, bool lockWindow)
      : FineValue(fineValue), _coarseValue(coarseValue), LockWindow(lockWindow) {}
  ConversionValue(int fineValue, int coarseValue, bool lockWindow)
      : FineValue(fineValue), _coarseValue(static_cast<Models::CoarseValue>(coarseValue)), LockWindow(lockWindow) {}

  // "low", "medium", "high"; the decimal number for a value outside them.
  std::string CoarseValue() const;
  // "<fine>;<coarse>;<True|False>".
  std::string ToString() const;

  friend bool operator==(const ConversionValue&, const ConversionValue&) = default;

  static void DeclareFields(engine::FieldList<ConversionValue>& fields);
};

}  // namespace QuillmoorGames::OndrelModule::Models

template <>
struct engine::EnumNames<QuillmoorGames::OndrelModule::Models::CoarseValue> {
  static constexpr std::pair<QuillmoorGames::OndrelModule::Models::CoarseValue, std::string_view> values[] = {
      {QuillmoorGames::OndrelModule::Models::CoarseValue::Low, "Low"},
      {QuillmoorGames::OndrelModule::Models::CoarseValue::Medium, "Medium"},
      {QuillmoorGames::OndrelModule::Models::CoarseValue::High, "High"}};
};
