#pragma once
// The contracts the AppLovin ad objects share:
//   IApplovinAd                   a load can be held back: while blocked, a Load() is remembered
//                                 (once) and UnblockLoad() carries it out;
//   IApplovinUnitAd               one MAX ad unit: its trimmed id, whether its callbacks are set
//                                 up, and the revenue (dollars) MAX reported with its last load;
//   IApplovinFullScreenAd         an interstitial or rewarded ad whose loads can be held back;
//   IApplovinFullScreenUnitAd     one interstitial or rewarded MAX ad unit;
//   IApplovinPartialScreenUnitAd  one banner MAX ad unit, which can also be disposed of;
// and what their implementations share: the hold-back of loads (LoadHoldBack) and the form of
// their lines (TaggedLine).

#include <string>
#include <string_view>

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// A line of an ad object: its bracketed class tag, a space, then `text`.
inline std::string TaggedLine(std::string_view tag, std::string_view text) {
  std::string line(tag);
  line += ' ';
  line += text;
  return line;
}

// The hold-back of loads every AppLovin ad object has: while held, a load is only noted (once),
// and the release hands it back.
class LoadHoldBack {
 public:
  bool Held() const { return held_; }
  void Hold() { held_ = true; }
  // True while held; the load is noted then.
  bool NoteWhileHeld() {
    if (held_) requested_ = true;
    return held_;
  }
  // Ends the hold; true when a load was noted (which is forgotten).
  bool Release() {
    held_ = false;
    const bool requested = requested_;
    requested_ = false;
    return requested;
  }

 private:
  bool held_ = false;
  bool requested_ = false;
};

class IApplovinAd {
 public:
  virtual ~IApplovinAd() = default;
  virtual void BlockLoad() = 0;
  virtual void UnblockLoad() = 0;
};

class IApplovinUnitAd : public virtual IApplovinAd {
 public:
  virtual bool Initialized() const = 0;
  virtual const std::string& AdUnitId() const = 0;
  virtual double Revenue() const = 0;
};

class IApplovinFullScreenAd : public virtual IAdFullScreen, public virtual IApplovinAd {};

class IApplovinFullScreenUnitAd : public virtual IApplovinFullScreenAd, public virtual IApplovinUnitAd {};

class IApplovinPartialScreenUnitAd : public virtual IAdPartialScreen, public virtual IApplovinUnitAd {
 public:
  virtual void Dispose() = 0;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
