#pragma once
// What every ad-kind controller asks of the registered mediation service: its ad of the
// controller's kind, fetched at each use (a controller keeps no reference of its own), and the
// gates the controllers share.

#include <memory>
#include <string>
#include <string_view>

#include "sdk/ads/IAdHandler.h"
#include "sdk/ads/Tolvane.h"

namespace QuillmoorGames::TolvaneModule::detail {

// The registered service's ad through the handler `Handler`; none without a service, when the
// service does not offer that kind, or when it has no such ad.
template <class Handler, class Ad>
Ad* ServiceAd(Ad* (Handler::*getter)()) {
  auto* handler = dynamic_cast<Handler*>(Tolvane::Service());
  return handler ? (handler->*getter)() : nullptr;
}

// A value of the service's ad: false or none without one.
template <class Ad, class Value>
Value AdValue(const Ad* ad, Value (IAd::*read)() const) {
  if (!ad) return Value{};
  const IAd& base = *ad;
  return (base.*read)();
}

// The ads module is Ready and the service's ad exists and is enabled.
inline bool ModuleAndAdEnabled(const IAd* ad) { return Tolvane::Instance().Ready() && ad && ad->Enabled(); }

// The ads module's logger, which every controller writes to.
inline Utilities::ILog& AdsLog() { return Tolvane::Instance().Logger(); }

// A controller's Load: Info "<kind> is disabled" when not `enabled`, Info "<kind> is already
// loaded" when `ad` is loaded, else the ad's Load().
inline void LoadThroughGates(IAd* ad, bool enabled, std::string_view kind) {
  if (!enabled || !ad) {
    AdsLog().Info(std::string(kind) + " is disabled");
  } else if (ad->IsLoaded()) {
    AdsLog().Info(std::string(kind) + " is already loaded");
  } else {
    ad->Load();
  }
}

// A partial-screen controller's Hide: Info "<kind> is disabled" when not `enabled`, Info "<kind> is
// already hidden" when `ad` is not showing, else the ad's Hide().
inline void HideThroughGates(IAdPartialScreen* ad, bool enabled, std::string_view kind) {
  if (!enabled || !ad) {
    AdsLog().Info(std::string(kind) + " is disabled");
  } else if (!ad->IsShowing()) {
    AdsLog().Info(std::string(kind) + " is already hidden");
  } else {
    ad->Hide();
  }
}

// A partial-screen controller's Destroy, which no gate but its own holds back (it works under
// no-ads): Info "<kind> is already destroyed" when `ad` is, else the ad's Destroy() when there is one.
inline void DestroyThroughGates(IAdPartialScreen* ad, std::string_view kind) {
  if (ad && ad->IsDestroyed()) {
    AdsLog().Info(std::string(kind) + " is already destroyed");
  } else if (ad) {
    ad->Destroy();
  }
}

}  // namespace QuillmoorGames::TolvaneModule::detail
