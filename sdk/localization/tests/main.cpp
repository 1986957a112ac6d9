// The localization tests' composition root: the widgets, the locales, the SDK core and the module.
#include "platform/engine/tests/RunTests.h"
#include "platform/localization/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/localization/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv,
                                   {&engine::ui::RegisterTypes, &engine::render::RegisterTypes,
                                    &engine::localization::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes,
                                    &QuillmoorGames::Localization::RegisterTypes});
}
