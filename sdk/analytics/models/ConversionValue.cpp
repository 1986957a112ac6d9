/*
 * Turns a conversion value into text and names its fields for storage, with CoarseValue()
 * supplying the middle part of ToString().
 */
#include "sdk/analytics/models/ConversionValue.h"

namespace QuillmoorGames::OndrelModule::Models {

std::string ConversionValue::CoarseValue() const {
  switch (_coarseValue) {
    case Models::CoarseValue::Low:
      return "low";
    case Models::CoarseValue::Medium:
      return "medium";
    case Models::CoarseValue::High:
      return "high";
  }
  // Reached because the integer constructor casts without a range check: a coarse value of 7 comes
  // out as "7".
  return std::to_string(static_cast<int>(_coarseValue));
}

std::string ConversionValue::ToString() const {
  return std::to_string(FineValue) + ";" + CoarseValue() + ";" + (LockWindow ? "True" : "False");
}

void ConversionValue::DeclareFields(engine::FieldList<ConversionValue>& fields) {
  fields.Add("FineValue", &ConversionValue::FineValue)
      .Add("_coarseValue", &ConversionValue::_coarseValue)
      .Add("LockWindow", &ConversionValue::LockWindow);
}

}  // namespace QuillmoorGames::OndrelModule::Models
