#pragma once
// BannerAd: the ads module's banner controller, reached as Tolvane::Banner(). It wraps the
// registered mediation service's banner, fetched at every use, and adds the module's gates: the
// banner is enabled only while the module is Ready, the service has a banner that is enabled, and
// the no-ads state is off. Main thread.
//
//   Tolvane::Banner().Load();

namespace QuillmoorGames::TolvaneModule {

class IAdPartialScreen;

class BannerAd {
 public:
  bool Enabled() const;
  // The service's banner's values; false without a service or its banner.
  bool IsLoaded() const;
  bool IsShowing() const;
  bool IsDestroyed() const;

  // Called once by the ads module when its service is ready: Info "Banner is disabled" when not
  // Enabled.
  void Initialize();
  // Info "Banner is disabled" / "Banner is already loaded", else the service's banner loads.
  void Load();
  // Info "Banner is disabled" / "Banner is already hidden", else the service's banner hides.
  void Hide();
  // Info "Banner is already destroyed", else the service's banner is destroyed; works under no-ads.
  void Destroy();

 private:
  static IAdPartialScreen* ServiceBanner();
};

}  // namespace QuillmoorGames::TolvaneModule
