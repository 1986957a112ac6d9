#pragma once
// Utilities::CrashlyticsInit: the scene component that readies Firebase for crash reports. When it
// starts it asks Firebase to check and fix its dependencies; on Available it takes the default
// Firebase app, on any other status it writes the error
// "Could not resolve all Firebase dependencies: <status name>". A check that fails outright (the
// call throws or its task faults) is written the same way with the failure's message in place of
// the status. An answer that arrives after the component was destroyed is dropped.

#include "platform/engine/Component.h"
#include "platform/async/Task.h"
#include "platform/standins/firebase/FirebaseApp.h"

namespace Utilities {

class CrashlyticsInit : public engine::Component {
 public:
  // The default Firebase app once the check answered Available; null before and otherwise.
  vendor::firebase::FirebaseApp* app() const { return app_; }

 protected:
  void OnStart() override;

 private:
  void OnChecked(const engine::Task<vendor::firebase::DependencyStatus>& check);

  engine::Task<vendor::firebase::DependencyStatus> check_;
  vendor::firebase::FirebaseApp* app_ = nullptr;
};

}  // namespace Utilities
