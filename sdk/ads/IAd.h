#pragma once
// The contracts of one ad object: a controller of the ads module or an ad of a mediation service.
//
//   IAd               load and show, the state and records, and the events every kind shares;
//   IAdFullScreen     an IAd that covers the screen (interstitial, rewarded video, app open):
//                     FailedToShow, and Closed(true when the ad counts as completed or rewarded);
//   IAdPartialScreen  an IAd shown beside the game (banner, MREC): Hide, Destroy and their events.
//
//   engine::ScopedConnection loaded = ad.Loaded().Connect([] { ... });
//   ad.Show("VictoryScreenIntersShow");
//
// Records travel by shared pointer; an event may carry none (a banner shown before any load).
// Main thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Signal.h"
#include "sdk/ads/models/AdDTO.h"
#include "sdk/ads/models/AdErrorDTO.h"
#include "sdk/ads/models/AdRevenueDTO.h"

namespace QuillmoorGames::TolvaneModule {

// The signals an ad keeps (and emits) and the sinks it hands out, through which others connect.
using AdSignal = engine::Signal<void()>;
using AdDataSignal = engine::Signal<void(std::shared_ptr<AdDTO>)>;
using AdRevenueSignal = engine::Signal<void(std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO>)>;
using AdErrorSignal = engine::Signal<void(std::shared_ptr<AdDTO>, std::shared_ptr<AdErrorDTO>)>;
using AdClosedSignal = engine::Signal<void(bool)>;
using AdEvent = engine::Sink<void()>;
using AdDataEvent = engine::Sink<void(std::shared_ptr<AdDTO>)>;
using AdRevenueEvent = engine::Sink<void(std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO>)>;
using AdErrorEvent = engine::Sink<void(std::shared_ptr<AdDTO>, std::shared_ptr<AdErrorDTO>)>;
using AdClosedEvent = engine::Sink<void(bool)>;

class IAd {
 public:
  virtual ~IAd() = default;

  virtual AdEvent FailedToLoad() = 0;
  virtual AdEvent Loaded() = 0;
  virtual AdEvent LoadedStatusChanged() = 0;
  virtual AdDataEvent Shown() = 0;
  virtual AdEvent Clicked() = 0;
  virtual AdDataEvent AdDataObtained() = 0;
  virtual AdRevenueEvent RevenueDataObtained() = 0;
  virtual AdErrorEvent ErrorDataObtained() = 0;

  virtual bool Enabled() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsLoading() const = 0;
  virtual bool IsShowing() const = 0;
  virtual std::shared_ptr<AdDTO> Data() const = 0;
  virtual std::shared_ptr<AdRevenueDTO> RevenueData() const = 0;
  virtual std::shared_ptr<AdErrorDTO> ErrorData() const = 0;

  virtual void Initialize() = 0;
  virtual void Load() = 0;
  // `adTag`: the placement tag, or none.
  virtual void Show(std::optional<std::string> adTag) = 0;
};

class IAdFullScreen : public virtual IAd {
 public:
  virtual AdEvent FailedToShow() = 0;
  virtual AdClosedEvent Closed() = 0;
};

class IAdPartialScreen : public virtual IAd {
 public:
  virtual AdEvent Hidden() = 0;
  virtual AdEvent Destroyed() = 0;
  virtual bool IsDestroyed() const = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
