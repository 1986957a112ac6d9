/*
 * Pairs each enumeration with a table of its enumerators' spellings by specialising
 * engine::EnumNames, which lets generic code go from a value to its name. Vibrator.cpp walks these
 * tables to build log lines and debug button labels. The enumerators and their tables are separate
 * lists kept in step by hand: an enumerator added without a table entry still compiles, but is
 * logged there as a bare number.
 */
#pragma once
// The vibration module's enumerations: what the game asks for (VibrationType, VibrationPreset) and
// the platform values the settings map them to. Settings files name them ("Medium": "EFFECT_CLICK").

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::VibrationModule {

// The haptic effects the game asks for.
enum class VibrationType : std::int32_t { Soft = 0, Selection = 1, Light = 2, Medium = 3, Rigid = 4, Heavy = 5 };

// The three named patterns.
enum class VibrationPreset : std::int32_t { Warning = 0, Error = 1, Success = 2 };

// The phone's impact feedbacks on iOS, by the same names as VibrationType.
enum class ImpactFeedback : std::int32_t { Soft = 0, Selection = 1, Light = 2, Medium = 3, Rigid = 4, Heavy = 5 };

// The phone's notification feedbacks on iOS, by the same names as VibrationPreset.
enum class NotificationFeedback : std::int32_t { Warning = 0, Error = 1, Success = 2 };

// Android's predefined vibration effects.
enum class VibrationEffectConstants : std::int32_t {
  EFFECT_CLICK = 0,
  EFFECT_DOUBLE_CLICK = 1,
  EFFECT_TICK = 2,
  // The numbers jump from 2 to 5, so a loop counter cast to this type can give a value with no
  // enumerator. Loop over a list of enumerators or over the name table instead.
  EFFECT_HEAVY_CLICK = 5
};

// Android's haptic-feedback constants (KEYBOARD_PRESS and KEYBOARD_TAP are one value).
enum class HapticFeedbackConstants : std::int32_t {
  LONG_PRESS = 0,
  VIRTUAL_KEY = 1,
  CONTEXT_CLICK = 2,
  KEYBOARD_PRESS = 3,
  // Sharing the value 3 makes the two names indistinguishable at run time: they compare equal, a
  // map holds one entry for both, and a switch cannot have a case for each.
  KEYBOARD_TAP = 3,
  CLOCK_TICK = 4,
  KEYBOARD_RELEASE = 7,
  VIRTUAL_KEY_RELEASE = 8,
  TEXT_HANDLE_MOVE = 9,
  GESTURE_START = 12,
  GESTURE_END = 13,
  CONFIRM = 16,
  REJECT = 17
};

// Android's vibration composition primitives.
enum class VibrationEffectCompositionConstants : std::int32_t {
  // Counting starts at 1, so a zero-initialised variable of this type matches none of the
  // primitives.
  PRIMITIVE_CLICK = 1,
  PRIMITIVE_THUD = 2,
  PRIMITIVE_SPIN = 3,
  PRIMITIVE_QUICK_RISE = 4,
  PRIMITIVE_SLOW_RISE = 5,
  PRIMITIVE_QUICK_FALL = 6,
  PRIMITIVE_TICK = 7,
  PRIMITIVE_LOW_TICK = 8
};

}  // namespace QuillmoorGames::VibrationModule

// The specialisations stand outside the module's namespace because C++ accepts them only in a
// namespace that encloses the template's own. Code that uses a table must include this header
// first, so that it sees the specialisation.
template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::VibrationType> {
  using E = QuillmoorGames::VibrationModule::VibrationType;
  // A static constexpr member is implicitly inline, so several source files can include this
  // header without clashing definitions. The views point at string literals, which live as long as
  // the program.
  static constexpr std::pair<E, std::string_view> values[] = {{E::Soft, "Soft"},   {E::Selection, "Selection"},
                                                              {E::Light, "Light"}, {E::Medium, "Medium"},
                                                              {E::Rigid, "Rigid"}, {E::Heavy, "Heavy"}};
};

// The table follows declaration order, but a search compares values and does not use the position
// as an index.
template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::VibrationPreset> {
  using E = QuillmoorGames::VibrationModule::VibrationPreset;
  static constexpr std::pair<E, std::string_view> values[] = {
      {E::Warning, "Warning"}, {E::Error, "Error"}, {E::Success, "Success"}};
};

// ImpactFeedback repeats the names and numbers of VibrationType yet is a distinct type, so it
// needs a table of its own. The separate types also stop a requested effect from being passed as a
// platform feedback without going through the settings' map.
template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::ImpactFeedback> {
  using E = QuillmoorGames::VibrationModule::ImpactFeedback;
  static constexpr std::pair<E, std::string_view> values[] = {{E::Soft, "Soft"},   {E::Selection, "Selection"},
                                                              {E::Light, "Light"}, {E::Medium, "Medium"},
                                                              {E::Rigid, "Rigid"}, {E::Heavy, "Heavy"}};
};

// As with the impact feedbacks, the spellings match those of the preset enumeration, while the
// type keeps the two sides of the settings' map apart.
template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::NotificationFeedback> {
  using E = QuillmoorGames::VibrationModule::NotificationFeedback;
  static constexpr std::pair<E, std::string_view> values[] = {
      {E::Warning, "Warning"}, {E::Error, "Error"}, {E::Success, "Success"}};
};

// The strings keep the EFFECT_ prefix, so a name in a log line reads the same as the enumerator in
// code.
template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::VibrationEffectConstants> {
  using E = QuillmoorGames::VibrationModule::VibrationEffectConstants;
  static constexpr std::pair<E, std::string_view> values[] = {{E::EFFECT_CLICK, "EFFECT_CLICK"},
                                                              {E::EFFECT_DOUBLE_CLICK, "EFFECT_DOUBLE_CLICK"},
                                                              {E::EFFECT_TICK, "EFFECT_TICK"},
                                                              {E::EFFECT_HEAVY_CLICK, "EFFECT_HEAVY_CLICK"}};
};

template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::HapticFeedbackConstants> {
  using E = QuillmoorGames::VibrationModule::HapticFeedbackConstants;
  // Order matters for the shared value 3: a search from the front stops at KEYBOARD_PRESS, so
  // KEYBOARD_TAP is also reported under that name. Swapping the two entries would change the
  // reported name for both.
  static constexpr std::pair<E, std::string_view> values[] = {{E::LONG_PRESS, "LONG_PRESS"},
                                                              {E::VIRTUAL_KEY, "VIRTUAL_KEY"},
                                                              {E::CONTEXT_CLICK, "CONTEXT_CLICK"},
                                                              {E::KEYBOARD_PRESS, "KEYBOARD_PRESS"},
                                                              {E::KEYBOARD_TAP, "KEYBOARD_TAP"},
                                                              {E::CLOCK_TICK, "CLOCK_TICK"},
                                                              {E::KEYBOARD_RELEASE, "KEYBOARD_RELEASE"},
                                                              {E::VIRTUAL_KEY_RELEASE, "VIRTUAL_KEY_RELEASE"},
                                                              {E::TEXT_HANDLE_MOVE, "TEXT_HANDLE_MOVE"},
                                                              {E::GESTURE_START, "GESTURE_START"},
                                                              {E::GESTURE_END, "GESTURE_END"},
                                                              {E::CONFIRM, "CONFIRM"},
                                                              {E::REJECT, "REJECT"}};
};

template <>
struct engine::EnumNames<QuillmoorGames::VibrationModule::VibrationEffectCompositionConstants> {
  using E = QuillmoorGames::VibrationModule::VibrationEffectCompositionConstants;
  // All eight primitives are listed, so the value 8, for example, is found as PRIMITIVE_LOW_TICK.
  static constexpr std::pair<E, std::string_view> values[] = {
      {E::PRIMITIVE_CLICK, "PRIMITIVE_CLICK"},         {E::PRIMITIVE_THUD, "PRIMITIVE_THUD"},
      {E::PRIMITIVE_SPIN, "PRIMITIVE_SPIN"},           {E::PRIMITIVE_QUICK_RISE, "PRIMITIVE_QUICK_RISE"},
      {E::PRIMITIVE_SLOW_RISE, "PRIMITIVE_SLOW_RISE"}, {E::PRIMITIVE_QUICK_FALL, "PRIMITIVE_QUICK_FALL"},
      {E::PRIMITIVE_TICK, "PRIMITIVE_TICK"},           {E::PRIMITIVE_LOW_TICK, "PRIMITIVE_LOW_TICK"}};
};
