// The consent tests' composition root: the widgets, the animator, the SDK core, the privacy popup
// the consent module waits for, and the module with its lookups.
#include "platform/anim/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "platform/localization/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/localization/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&engine::ui::RegisterTypes, &engine::render::RegisterTypes, &engine::anim::RegisterTypes,
       &engine::localization::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes,
       &QuillmoorGames::Localization::RegisterTypes, &QuillmoorGames::PrivacyPolicyPopup::RegisterTypes,
       &QuillmoorGames::DataUsageConsent::RegisterTypes});
}
