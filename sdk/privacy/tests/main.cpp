// The privacy-popup tests' composition root: the widgets, the animator, the SDK core and the module.
#include "platform/anim/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv,
                                   {&engine::ui::RegisterTypes, &engine::render::RegisterTypes,
                                    &engine::anim::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes,
                                    &QuillmoorGames::PrivacyPolicyPopup::RegisterTypes});
}
