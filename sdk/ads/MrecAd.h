#pragma once
// MrecAd: the ads module's MREC controller, reached as Tolvane::Mrec(). A twin of the banner
// controller (the gates with the no-ads state inside Enabled, Destroy ungated, every show
// reported, the load retry under the name "MrecAd") without the banner's automatic show and
// impression counter. It wraps the MREC of a service that serves MRECs (an IMrecAdHandler); under
// any other service it is disabled. Its lines say "Mrec": "Mrec is disabled", "Mrec is already
// loaded", "... showing", "... hidden", "... destroyed". Main thread.
//
//   Tolvane::Mrec().Load();
//   Tolvane::Mrec().Show("Pause");

#include "sdk/ads/detail/AdController.h"

namespace QuillmoorGames::TolvaneModule {

class MrecAd : public detail::PartialScreenAdController {
 public:
  MrecAd();

 protected:
  IAdPartialScreen* ServiceAd() const override;
};

}  // namespace QuillmoorGames::TolvaneModule
