// The Usercentrics SDK's start, data, subscriptions and form layers.

#include "platform/standins/usercentrics/Usercentrics.h"

#include <mutex>

#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/VendorThread.h"

namespace vendor::usercentrics {
namespace {

using nlohmann::json;

// One instance per engine, reached through State(). The mutex guards the ids, options, banner
// settings and listener lists, which are used from the game's calls and from the answers on the
// vendor thread. It is not recursive, so no listener may be called while it is held.
struct UsercentricsState {
  mutable std::mutex mutex;
  std::string settingsId;
  std::string rulesetId;
  Options options;
  std::optional<BannerSettings> bannerSettings;
  // Both listener lists only grow, and listeners are called in the order they subscribed.
  std::vector<std::function<void(const ConsentUpdate&)>> updated;
  std::vector<std::function<void(const std::optional<std::vector<ServiceConsent>>&)>> mediated;
  VendorThread thread{kUsercentrics};  // last: joined first, before what its answers touch goes
};

UsercentricsState& State() { return engine::EngineLocal<UsercentricsState>::Get(); }

// A missing field and one that is not text both give "", so a number 5 is not turned into "5". An
// entry that is no object also gives "", because find() then returns end().
std::string Text(const json& entry, const char* field) {
  auto found = entry.find(field);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Unlike Text, keeps an absent value apart from an empty one: a missing field or JSON null gives
// nullopt, while "" stays "".
std::optional<std::string> OptionalText(const json& entry, const char* field) {
  if (!entry.is_object()) return std::nullopt;
  auto found = entry.find(field);
  if (found == entry.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::vector<ServiceConsent> Consents(const json& list) {
  std::vector<ServiceConsent> consents;
  if (!list.is_array()) return consents;
  for (const json& item : list) {
    if (!item.is_object()) continue;
    auto status = item.find("status");
    // Only the JSON value true counts as consent; a missing status or the text "true" gives false.
    // An item without a templateId is still listed, with an empty id.
    consents.push_back({Text(item, "templateId"), status != item.end() && status->is_boolean() && status->get<bool>()});
  }
  return consents;
}

std::string Describe(const std::vector<ServiceConsent>& consents) {
  std::string text = "[";
  for (const ServiceConsent& consent : consents) {
    // The text starts as "[", so a size above 1 means that a consent is already written and a
    // comma is due. Two consents give "[a=true, b=false]".
    text += (text.size() > 1 ? ", " : "") + consent.templateId + "=" + (consent.status ? "true" : "false");
  }
  return text + "]";
}

std::string Shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "null"; }

// Both layers share this path. `layer` names the behaviour entry that holds the timing of the
// dismissal and, under "choice", what the user picks. The script is read at the call, so later
// changes to it do not affect a layer already shown.
void ShowLayer(const char* layer, const std::string& call, std::function<void()> onDismissed) {
  const json behaviour = LoadBehaviour(kUsercentrics);
  const Operation operation = ReadOperation(kUsercentrics, behaviour, layer);
  LogCall(kUsercentrics, call);
  std::optional<ConsentUpdate> choice;
  const json chosen = Section(behaviour, std::string(layer) + "/choice");
  // Without a choice the layer is only dismissed: no consent listener runs, just `onDismissed`.
  if (chosen.is_object()) {
    choice = ConsentUpdate{Text(chosen, "controllerId"), OptionalText(chosen, "tcString"), OptionalText(chosen, "acString"),
                           OptionalText(chosen, "uspString"), Consents(Section(chosen, "consents"))};
  }
  UsercentricsState& state = State();
  const std::string answer = std::string(layer) + " dismissed" + (choice ? " after the choice " + Describe(choice->consents) : "");
  // Order of the answer: the update listeners, then the mediation listeners, then `onDismissed`,
  // so whoever waits for the dismissal finds the new consents already handed out.
  state.thread.Deliver(operation, answer, [&state, choice, onDismissed = std::move(onDismissed)] {
    if (choice) {
      // The list is copied and the lock released before the calls, so a listener may subscribe or
      // call another method here without a deadlock. An update listener added meanwhile waits for
      // the next choice.
      std::vector<std::function<void(const ConsentUpdate&)>> listeners;
      {
        std::lock_guard lock(state.mutex);
        listeners = state.updated;
      }
      for (const auto& listener : listeners) listener(*choice);
      // Copied only now, after the update listeners ran, so a mediation listener subscribed by one
      // of them still gets this choice.
      std::vector<std::function<void(const std::optional<std::vector<ServiceConsent>>&)>> mediated;
      {
        std::lock_guard lock(state.mutex);
        mediated = state.mediated;
      }
      // The optional passed here always holds a list, which is empty when the choice names no
      // consents.
      for (const auto& listener : mediated) listener(choice->consents);
    }
    if (onDismissed) onDismissed();
  });
}

}  // namespace

Usercentrics& Usercentrics::Current() {
  static Usercentrics sdk;  // the state is the engine's; this is only its face
  return sdk;
}

// The id is only stored and logged; the answer of Initialize comes from the script and does not
// depend on it.
void Usercentrics::SetRulesetId(const std::string& id) {
  LogCall(kUsercentrics, "SetRulesetId(\"" + id + "\")");
  std::lock_guard lock(State().mutex);
  State().rulesetId = id;
}

void Usercentrics::SetSettingsId(const std::string& id) {
  LogCall(kUsercentrics, "SetSettingsId(\"" + id + "\")");
  std::lock_guard lock(State().mutex);
  State().settingsId = id;
}

void Usercentrics::SetOptions(const Options& options) {
  LogCall(kUsercentrics, "SetOptions(androidStatusBarColor=\"" + options.androidStatusBarColor +
                             "\", androidDisableSystemBackButton=" + (options.androidDisableSystemBackButton ? "true" : "false") + ")");
  std::lock_guard lock(State().mutex);
  // Replaces all options at once; nothing is merged with an earlier call.
  State().options = options;
}

// Ends in one of three ways: it throws from the call, delivers `onError`, or delivers `onReady`.
// Never more than one of the two callbacks is called, and either may be empty.
void Usercentrics::Initialize(ReadyCallback onReady, ErrorCallback onError) {
  const json behaviour = LoadBehaviour(kUsercentrics);
  const Operation operation = ReadOperation(kUsercentrics, behaviour, "start");
  LogCall(kUsercentrics, "Initialize()");
  // Checked after logging, so a call that throws still appears in the log; neither callback is
  // called then.
  if (operation.outcome == Outcome::Throw) {
    throw VendorError(operation.message.empty() ? "Usercentrics failed to start" : operation.message);
  }
  UsercentricsState& state = State();
  if (operation.outcome == Outcome::Fail) {
    const std::string error = operation.message.empty() ? "Initialization failed" : operation.message;
    state.thread.Deliver(operation, "Initialize error \"" + error + "\"", [error, onError = std::move(onError)] {
      if (onError) onError(error);
    });
    return;
  }
  const json scripted = Section(behaviour, "start/status");
  // Without a "start/status" object the status keeps its default values and is still delivered as
  // ready.
  ReadyStatus status;
  if (scripted.is_object()) {
    // Like the consent status, a flag is true only for the JSON value true; a missing or other
    // value gives false.
    auto flag = [&scripted](const char* name) {
      auto found = scripted.find(name);
      return found != scripted.end() && found->is_boolean() && found->get<bool>();
    };
    status.shouldCollectConsent = flag("shouldCollectConsent");
    status.countryCode = Text(scripted, "countryCode");
    status.regionCode = Text(scripted, "regionCode");
    status.bannerRequiredAtLocation = flag("bannerRequiredAtLocation");
    status.consents = Consents(Section(scripted, "consents"));
  }
  const std::string answer = std::string("Initialize ready(shouldCollectConsent=") +
                             (status.shouldCollectConsent ? "true" : "false") + ", location=" + status.countryCode + "/" +
                             status.regionCode + ", bannerRequiredAtLocation=" +
                             (status.bannerRequiredAtLocation ? "true" : "false") + ", consents=" +
                             Describe(status.consents) + ")";
  // The status is captured by value, since the callback runs after this method has returned.
  state.thread.Deliver(operation, answer, [status, onReady = std::move(onReady)] {
    if (onReady) onReady(status);
  });
}

// Answers within the call itself, without the vendor thread or a scripted delay. Returns nullopt
// when the script has no "cmpData" object.
std::optional<CmpData> Usercentrics::GetCmpData() {
  const json data = Section(LoadBehaviour(kUsercentrics), "cmpData");
  std::optional<CmpData> cmp;
  if (data.is_object()) {
    const std::string variant = Text(data, "activeVariant");
    // A missing or unknown variant becomes Default. The match is case-sensitive, so "tcf" gives
    // Default as well.
    cmp = CmpData{variant == "TCF" ? ActiveVariant::Tcf : variant == "CCPA" ? ActiveVariant::Ccpa : ActiveVariant::Default};
  }
  // Logs the text from the script, not the mapped value: an unknown name appears as written
  // although Default is returned.
  LogCall(kUsercentrics, "GetCmpData() -> " + (cmp ? "variant " + Text(data, "activeVariant") : std::string("null")));
  return cmp;
}

void Usercentrics::GetTcfData(std::function<void(const TcfData&)> callback) {
  const json behaviour = LoadBehaviour(kUsercentrics);
  const Operation operation = ReadOperation(kUsercentrics, behaviour, "tcfData");
  LogCall(kUsercentrics, "GetTcfData()");
  const json never = Section(behaviour, "tcfData/never");
  // The call is logged but the callback is dropped without being called, so a caller waiting for
  // it needs a time-out of its own.
  if (never.is_boolean() && never.get<bool>()) return;  // the SDK never answers
  // A missing "tcString" gives "" and the callback still runs; an empty string does not mean that
  // no answer came.
  const TcfData data{Text(operation.entry, "tcString")};
  State().thread.Deliver(operation, "GetTcfData callback(\"" + data.tcString + "\")",
                         [data, callback = std::move(callback)] {
                           if (callback) callback(data);
                         });
}

std::optional<std::string> Usercentrics::GetAdditionalConsentString() {
  const json value = Section(LoadBehaviour(kUsercentrics), "acString");
  std::optional<std::string> ac = value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
  // The log uses a different name from this method, so a test that looks for the call must search
  // for GetAdditionalConsentModeData.
  LogCall(kUsercentrics, "GetAdditionalConsentModeData() -> " + Shown(ac));
  return ac;
}

std::optional<std::string> Usercentrics::GetUspString() {
  // nullopt when the script has no text here; an empty text is returned as an empty string.
  const json value = Section(LoadBehaviour(kUsercentrics), "uspString");
  std::optional<std::string> usp = value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
  LogCall(kUsercentrics, "GetUSPData() -> " + Shown(usp));
  return usp;
}

// Earlier choices are not replayed: the callback first runs at the next dismissal that carries a
// choice.
void Usercentrics::SubscribeOnConsentUpdated(std::function<void(const ConsentUpdate&)> callback) {
  LogCall(kUsercentrics, "SubscribeOnConsentUpdated()");
  std::lock_guard lock(State().mutex);
  State().updated.push_back(std::move(callback));
}

// Called for the same choices as the update listeners but after them, and given only the list of
// consents.
void Usercentrics::SubscribeOnConsentMediation(
    std::function<void(const std::optional<std::vector<ServiceConsent>>&)> callback) {
  LogCall(kUsercentrics, "SubscribeOnConsentMediation()");
  std::lock_guard lock(State().mutex);
  State().mediated.push_back(std::move(callback));
}

void Usercentrics::ShowFirstLayer(std::function<void()> onDismissed) {
  ShowLayer("firstLayer", "ShowFirstLayer()", std::move(onDismissed));
}

void Usercentrics::ShowSecondLayer(const BannerSettings& settings, std::function<void()> onDismissed) {
  {
    // The lock ends before the layer is shown, because the answer of the layer takes the same
    // mutex.
    std::lock_guard lock(State().mutex);
    State().bannerSettings = settings;
  }
  ShowLayer("secondLayer",
            std::string("ShowSecondLayer(fullScreen=") + (settings.fullScreen ? "true" : "false") +
                ", showCloseButton=" + (settings.showCloseButton ? "true" : "false") + ")",
            std::move(onDismissed));
}

std::string Usercentrics::settingsId() const {
  std::lock_guard lock(State().mutex);
  return State().settingsId;
}

std::string Usercentrics::rulesetId() const {
  std::lock_guard lock(State().mutex);
  return State().rulesetId;
}

// Empty until ShowSecondLayer is first called; the first layer does not set it. It is set when the
// layer is shown, not when it is dismissed.
std::optional<BannerSettings> Usercentrics::lastBannerSettings() const {
  std::lock_guard lock(State().mutex);
  return State().bannerSettings;
}

}  // namespace vendor::usercentrics
