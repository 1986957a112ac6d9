/*
 * Serves remote values from the Admost SDK. Initialize keeps the result callback and answers it
 * from the bridge, with a timeout running while the bridge is not ready. GetValue finds the
 * module's default for the key, converts it to the form asked for and passes it to the matching
 * SDK call as the fallback. The conversion comes first, so a default of the wrong form throws out
 * of GetValue before the SDK is asked.
 */
#include "sdk/remoteconfig/services/admost/AdmostRemoteConfigService.h"

#include <map>
#include <utility>

#include "platform/standins/admost/Admost.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/remoteconfig/CavishUtility.h"
#include "sdk/remoteconfig/services/detail/ProviderValues.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"

namespace QuillmoorGames::CavishModule::Services::Admost {

using engine::FieldKind;
using KordinModule::StoredValue;
using Reason = Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;
using vendor::admost::AMRRemoteConfig;

AdmostRemoteConfigService::AdmostRemoteConfigService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

void AdmostRemoteConfigService::Initialize(SetResult setResult) {
  // Stored before the bridge is asked, because both paths below answer through it.
  _initResult = std::move(setResult);
  AdmostBridge::QVAdmostBridge& bridge = AdmostBridge::QVAdmostBridge::Instance();
  if (bridge.Ready()) return _initResult(InitializationResult::Initialized);
  // Started before WhenReady, so that a bridge reporting inside that call finds the timeout
  // already running and stops it.
  StartTimeout(TimeoutManager::InitializationContext);
  bridge.WhenReady(lifetime().Guard([this](InitializationResult result) {
    StopTimeout(TimeoutManager::InitializationContext);
    // Set before the result is passed on, so that the reason is in place when the receiver handles
    // the failure.
    if (result == InitializationResult::FailedToInitialize) SetFailureReason(Reason::ThirdParty);
    _initResult(result);
  }));
}

StoredValue AdmostRemoteConfigService::GetValue(const RemoteValueType& type, std::string_view key) {
  const std::map<std::string, StoredValue>& defaults = Module().DefaultRemoteVariables();
  const std::string name(key);
  const auto found = defaults.find(name);
  if (found == defaults.end()) {
    Logger().Error(name + " isn't in defaultValues dictionary. Returning\"default\"...");
    return StoredValue();
  }
  const StoredValue& fallback = found->second;
  switch (type.kind) {
    case FieldKind::Enum:
      // An enum is asked for as a long, so its default may be any whole number or enum value that
      // WholeNumberOf accepts.
      return KordinModule::EnumValue{type.typeName, "", KordinModule::PrimitiveType::Int32,
                                     AMRRemoteConfig::getLong(name, detail::WholeNumberOf(fallback))};
    case FieldKind::Bool:
      return AMRRemoteConfig::getBoolean(name, detail::FlagOf(fallback));
    case FieldKind::Int:
      // Beyond 32 bits the value fails, as it does through the other provider, instead of wrapping.
      return detail::NarrowToInt32(AMRRemoteConfig::getLong(name, detail::WholeNumberOf(fallback)), key);
    case FieldKind::Int64:
      return AMRRemoteConfig::getLong(name, detail::WholeNumberOf(fallback));
    case FieldKind::Float:
      // The SDK is asked for a double; the cast gives the Single that CavishUtility::HasFieldForm
      // demands of a Float field, where a Double would be refused.
      return static_cast<float>(AMRRemoteConfig::getDouble(name, detail::NumberOf(fallback)));
    case FieldKind::Double:
      return AMRRemoteConfig::getDouble(name, detail::NumberOf(fallback));
    default: {
      const std::string* text = fallback.TryGet<std::string>();
      // A default that is not text is handed over in its log form, so an Int32 default of 5
      // becomes the fallback "5".
      return AMRRemoteConfig::getString(name, text ? *text : CavishUtility::ToText(fallback));
    }
  }
}

}  // namespace QuillmoorGames::CavishModule::Services::Admost
