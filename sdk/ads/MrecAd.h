#pragma once
// MrecAd: the ads module's MREC controller, reached as Tolvane::Mrec(). It wraps the
// registered mediation service's MREC, fetched at every use, and adds the module's gates: the
// MREC is enabled only while the module is Ready, the service has an MREC that is enabled, and
// the no-ads state is off. Main thread.
//
//   Tolvane::Mrec().Load();

namespace QuillmoorGames::TolvaneModule {

class IAdPartialScreen;

class MrecAd {
 public:
  bool Enabled() const;
  // The service's MREC's values; false without a service or its MREC.
  bool IsLoaded() const;
  bool IsShowing() const;
  bool IsDestroyed() const;

  // Called once by the ads module when its service is ready: Info "Mrec is disabled" when not
  // Enabled.
  void Initialize();
  // Info "Mrec is disabled" / "Mrec is already loaded", else the service's MREC loads.
  void Load();
  // Info "Mrec is disabled" / "Mrec is already hidden", else the service's MREC hides.
  void Hide();
  // Info "Mrec is already destroyed", else the service's MREC is destroyed; works under no-ads.
  void Destroy();

 private:
  static IAdPartialScreen* ServiceMrec();
};

}  // namespace QuillmoorGames::TolvaneModule
