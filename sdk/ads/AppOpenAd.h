#pragma once
// AppOpenAd: the ads module's app-open controller, reached as Tolvane::AppOpen(). It wraps the
// registered mediation service's app-open ad (a service offers one by being an IAppOpenAdHandler),
// fetched at every use, and adds the module's gates: enabled only while the module is Ready, the
// service has an enabled app-open ad and the no-ads state is off. Main thread.

namespace QuillmoorGames::TolvaneModule {

class IAdFullScreen;

class AppOpenAd {
 public:
  bool Enabled() const;
  // The service's app-open ad's values; false without a service or its app-open ad.
  bool IsLoaded() const;
  bool IsShowing() const;

  // Called once by the ads module when its service is ready: Info "App open is disabled" when not
  // Enabled.
  void Initialize();
  // Info "App open is disabled" / "App open is already loaded", else the service's app-open ad loads.
  void Load();

 private:
  static IAdFullScreen* ServiceAppOpen();
};

}  // namespace QuillmoorGames::TolvaneModule
