// The vibration framework of the phone stand-in: what each call would do, recorded and logged.

#include "platform/os/Vibration.h"

#include <sstream>

#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace os {
namespace {

// Imitates the phone's vibration calls without driving hardware. Effects are carried as
// descriptive text: a factory checks API level and arguments, builds the text, and vibrate()
// writes it to the current Phone's haptic record. Services and views are found through Activity
// and carry a validity flag, so a failed lookup returns an object that later calls test. Refusals
// are logged and then thrown as BridgeError.
constexpr const char* kTag = "OS";

// Formats a list for logs and records: 0, 100 and 50 become "[0, 100, 50]", and an empty list
// becomes "[]".
std::string Numbers(const std::vector<std::int64_t>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
  return text + "]";
}
std::string Numbers(const std::vector<int>& values) {
  return Numbers(std::vector<std::int64_t>(values.begin(), values.end()));
}
// Stream formatting keeps scales short: 0.5 is written "0.5", where std::to_string would give
// "0.500000".
std::string Decimal(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void Log(const std::string& call) { engine::Log::Info(kTag, call); }

// The framework's refusal of a class or method the phone's API level does not have.
void RequireLevel(int level, const std::string& what) {
  // The required level itself passes: for 26, level 26 is accepted and 25 throws. Reading the
  // level here does not count as a framework lookup.
  if (Phone::Current().apiLevel() < level) {
    Log(what + " failed: not available at API level " + std::to_string(Phone::Current().apiLevel()));
    throw BridgeError(what + " needs API level " + std::to_string(level));
  }
}

// Zero is refused here, unlike in a waveform's amplitude list.
void CheckAmplitude(int amplitude, const std::string& call) {
  if (amplitude == VibrationEffect::DEFAULT_AMPLITUDE || (amplitude >= 1 && amplitude <= 255)) return;
  Log(call + " failed: amplitude " + std::to_string(amplitude));
  throw BridgeError("Amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive (was " +
                    std::to_string(amplitude) + ")");
}

}  // namespace

int BuildVersion::SDK_INT() {
  Phone& phone = Phone::Current();
  // Counted because the caller asks the framework for the level, in contrast to the internal
  // checks in RequireLevel.
  phone.CountFrameworkLookup();
  Log("Build$VERSION.SDK_INT -> " + std::to_string(phone.apiLevel()));
  return phone.apiLevel();
}

void VibrationEffect::lookUpClass() {
  Phone::Current().CountFrameworkLookup();
  // Logged before the level check, so a refused lookup leaves both the call and its failure in the
  // log.
  Log(std::string("Class.forName(\"") + kClassName + "\")");
  RequireLevel(26, kClassName);
}

VibrationEffect VibrationEffect::createPredefined(int effectId) {
  const std::string call = "VibrationEffect.createPredefined(" + std::to_string(effectId) + ")";
  Log(call);
  // Predefined effects need level 29, while one-shot and waveform effects need 26, so levels 26 to
  // 28 have the class but refuse this method.
  RequireLevel(29, call);
  return VibrationEffect("Predefined(" + std::to_string(effectId) + ")");
}

VibrationEffect VibrationEffect::createOneShot(std::int64_t milliseconds, int amplitude) {
  const std::string call =
      "VibrationEffect.createOneShot(" + std::to_string(milliseconds) + ", " + std::to_string(amplitude) + ")";
  Log(call);
  RequireLevel(26, call);
  // Comes after the level check, so on an old level a bad amplitude is reported as a missing
  // method.
  CheckAmplitude(amplitude, call);
  // For 150 and 255 the text is "OneShot(150 ms, amplitude 255)", which vibrate() records with
  // "vibrate " in front. Changing the wording changes the haptic record.
  return VibrationEffect("OneShot(" + std::to_string(milliseconds) + " ms, amplitude " + std::to_string(amplitude) + ")");
}

VibrationEffect VibrationEffect::createWaveform(const std::vector<std::int64_t>& timings, int repeat) {
  const std::string call = "VibrationEffect.createWaveform(" + Numbers(timings) + ", " + std::to_string(repeat) + ")";
  Log(call);
  RequireLevel(26, call);
  return VibrationEffect("Waveform(" + Numbers(timings) + ", repeat " + std::to_string(repeat) + ")");
}

VibrationEffect VibrationEffect::createWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                                int repeat) {
  const std::string call = "VibrationEffect.createWaveform(" + Numbers(timings) + ", " + Numbers(amplitudes) + ", " +
                           std::to_string(repeat) + ")";
  Log(call);
  RequireLevel(26, call);
  // Each timing pairs with the amplitude at the same index, so unequal lengths are refused before
  // any amplitude is looked at.
  if (timings.size() != amplitudes.size()) {
    Log(call + " failed: timings and amplitudes differ in length");
    throw BridgeError("Timing and amplitude arrays must be of equal length");
  }
  for (int amplitude : amplitudes) {
    // Values from -1 to 255 pass, including 0 for a silent step. CheckAmplitude is reached just
    // for values outside that range, to log and throw; calling it for each value would reject the
    // silent steps.
    if (amplitude < -1 || amplitude > 255) CheckAmplitude(amplitude, call);
  }
  return VibrationEffect("Waveform(" + Numbers(timings) + ", amplitudes " + Numbers(amplitudes) + ", repeat " +
                         std::to_string(repeat) + ")");
}

VibrationComposition VibrationComposition::startComposition() {
  Log("VibrationEffect.startComposition()");
  // The level is checked once, here; addPrimitive and compose do not repeat it.
  RequireLevel(30, "VibrationEffect.startComposition");
  return VibrationComposition();
}

VibrationComposition& VibrationComposition::addPrimitive(int primitiveId) {
  Log("Composition.addPrimitive(" + std::to_string(primitiveId) + ")");
  primitives_.push_back(std::to_string(primitiveId));
  // Returning the same object lets calls be chained, and the primitives keep the order in which
  // they were added.
  return *this;
}

VibrationComposition& VibrationComposition::addPrimitive(int primitiveId, float scale) {
  Log("Composition.addPrimitive(" + std::to_string(primitiveId) + ", " + Decimal(scale) + ")");
  primitives_.push_back(std::to_string(primitiveId) + " scale " + Decimal(scale));
  return *this;
}

VibrationComposition& VibrationComposition::addPrimitive(int primitiveId, float scale, int delay) {
  Log("Composition.addPrimitive(" + std::to_string(primitiveId) + ", " + Decimal(scale) + ", " + std::to_string(delay) +
      ")");
  primitives_.push_back(std::to_string(primitiveId) + " scale " + Decimal(scale) + " delay " + std::to_string(delay));
  return *this;
}

// Joins the collected primitives, for example "Composition(1, 7 scale 0.5 delay 100)". The list is
// left as it is, so composing again gives the same text, and with no primitives the result is
// "Composition()".
VibrationEffect VibrationComposition::compose() const {
  Log("Composition.compose()");
  std::string text = "Composition(";
  for (std::size_t i = 0; i < primitives_.size(); ++i) text += (i ? ", " : "") + primitives_[i];
  return VibrationEffect(text + ")");
}

bool SystemVibrator::hasVibrator() const {
  const bool has = valid_ && Phone::Current().hasVibrator();
  Log(std::string("Vibrator.hasVibrator() -> ") + (has ? "true" : "false"));
  return has;
}

bool SystemVibrator::hasAmplitudeControl() const {
  // Below level 26 this throws even for an invalid service, because the level is checked before
  // validity.
  RequireLevel(26, "Vibrator.hasAmplitudeControl");
  // Amplitude control needs a vibrator too: with the vibrator switched off the answer is false,
  // whatever the amplitude setting says.
  const bool has = valid_ && Phone::Current().hasVibrator() && Phone::Current().hasAmplitudeControl();
  Log(std::string("Vibrator.hasAmplitudeControl() -> ") + (has ? "true" : "false"));
  return has;
}

void SystemVibrator::vibrate(const VibrationEffect& effect) const {
  Log("Vibrator.vibrate(" + effect.description() + ")");
  // The call is logged in either case, but is recorded as felt only with a valid service and a
  // vibrator present. Without them it does nothing and throws nothing.
  if (valid_ && Phone::Current().hasVibrator()) Phone::Current().RecordHaptic("vibrate " + effect.description());
}

void SystemVibrator::vibrate(std::int64_t milliseconds) const {
  Log("Vibrator.vibrate(" + std::to_string(milliseconds) + ")");
  if (valid_ && Phone::Current().hasVibrator()) {
    Phone::Current().RecordHaptic("vibrate " + std::to_string(milliseconds) + " ms");
  }
}

void SystemVibrator::vibrate(const std::vector<std::int64_t>& pattern, int repeat) const {
  Log("Vibrator.vibrate(" + Numbers(pattern) + ", " + std::to_string(repeat) + ")");
  if (valid_ && Phone::Current().hasVibrator()) {
    Phone::Current().RecordHaptic("vibrate pattern " + Numbers(pattern) + ", repeat " + std::to_string(repeat));
  }
}

void SystemVibrator::cancel() const {
  Log("Vibrator.cancel()");
  // Needs a valid service but no vibrator, so a cancel can appear in the record of a phone where
  // vibrations leave no entry.
  if (valid_) Phone::Current().RecordHaptic("cancel");
}

View View::getChildAt(int index) const {
  Phone::Current().CountFrameworkLookup();
  Log("View.getChildAt(" + std::to_string(index) + ")");
  View child;
  // A wrong index or parent gives an invalid view instead of an exception; the failure surfaces
  // when performHapticFeedback is called on it.
  child.valid_ = valid_ && content_ && index == 0;  // the content view holds the player's view only
  return child;
}

bool View::performHapticFeedback(int feedbackConstant) const {
  return performHapticFeedback(feedbackConstant, 0);
}

// Checks in order: a missing view throws first, then a configured failure, and after that the
// configured answer is returned. Feedback is recorded only when that answer is true.
bool View::performHapticFeedback(int feedbackConstant, int flags) const {
  Phone& phone = Phone::Current();
  const std::string call = "View.performHapticFeedback(" + std::to_string(feedbackConstant) +
                           (flags ? ", " + std::to_string(flags) : std::string()) + ")";
  if (!valid_) {
    Log(call + " failed: no view");
    throw BridgeError("performHapticFeedback on a missing view");
  }
  // The message is copied in a single read, so the text thrown is the one that was tested even if
  // another thread changes it meanwhile.
  if (const std::optional<std::string> failure = phone.hapticFeedbackFailure()) {
    Log(call + " failed: " + *failure);
    throw BridgeError(*failure);
  }
  const bool performed = phone.hapticFeedbackAnswer();
  Log(call + " -> " + (performed ? "true" : "false"));
  if (performed) phone.RecordHaptic("feedback " + std::to_string(feedbackConstant) + (flags ? " flags " + std::to_string(flags) : ""));
  return performed;
}


SystemVibrator Activity::getSystemService(const std::string& name) const {
  Phone::Current().CountFrameworkLookup();
  Log("Activity.getSystemService(\"" + name + "\")");
  SystemVibrator service;
  // Any name but "vibrator", or an invalid activity, gives an invalid service. Its queries then
  // answer false and its vibrate calls leave no record.
  service.valid_ = valid() && name == "vibrator";
  return service;
}

View Activity::findViewById(int id) const {
  Phone::Current().CountFrameworkLookup();
  Log("Activity.findViewById(" + std::to_string(id) + ")");
  View view;
  view.valid_ = valid() && id == kContentViewId;
  // Marks the view as the content view, which getChildAt requires before it hands out a valid
  // child.
  view.content_ = view.valid_;
  return view;
}

}  // namespace os
