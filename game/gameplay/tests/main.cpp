// The gameplay tests' composition root: the engine libraries the components stand on, the SDK's
// inventory (the item records the selections read), ads (the no-ads item of their settings) and
// analytics (the level events' names), the game foundation, then the gameplay components.
#include "game/foundation/RegisterTypes.h"
#include "game/gameplay/RegisterTypes.h"
#include "game/screens/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "platform/anim/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/nav/RegisterTypes.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&engine::physics::RegisterTypes, &engine::nav::RegisterTypes, &engine::render::RegisterTypes, &engine::ui::RegisterTypes,
       &engine::anim::RegisterTypes, &engine::audio::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes,
       &QuillmoorGames::FendrelModule::RegisterTypes, &QuillmoorGames::TolvaneModule::RegisterTypes,
       &QuillmoorGames::OndrelModule::RegisterTypes,
       &Utilities::RegisterTypes, &Gameplay::RegisterTypes,
       &Rendal::RegisterTypes, &Screens::RegisterTypes});
}
