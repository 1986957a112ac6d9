#pragma once
// ConsentPromptViewBase: the scene component at the root of a default consent popup, the contract
// between the consent module and the popup. The module makes the popup from its settings'
// template, calls Initialize() and assigns OnPromptDismissed; the popup stores the player's answer
// (DataUsageConsentManager::SetUserConsent) and then calls NotifyPromptDismissed(), after which the
// module destroys it.

#include <functional>

#include "platform/engine/Component.h"

namespace QuillmoorGames::DataUsageConsent {

class ConsentPromptViewBase : public engine::Component {
 public:
  // Assigned by the consent module; the popup calls it through NotifyPromptDismissed.
  std::function<void()> OnPromptDismissed;

  // Sets the popup up once it is made.
  virtual void Initialize() = 0;

  // Calls OnPromptDismissed when it is set.
  void NotifyPromptDismissed() {
    if (OnPromptDismissed) OnPromptDismissed();
  }
};

}  // namespace QuillmoorGames::DataUsageConsent
