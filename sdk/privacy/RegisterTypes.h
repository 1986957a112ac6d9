#pragma once
// The privacy-policy module's load-time hook.
// The program's composition root calls RegisterTypes once, after the libraries below this one.

namespace QuillmoorGames::PrivacyPolicyPopup {

void RegisterTypes();

}  // namespace QuillmoorGames::PrivacyPolicyPopup
