// The widget tests' composition root: the widgets as component types.
#include "platform/engine/tests/RunTests.h"
#include "platform/ui/RegisterTypes.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&engine::ui::RegisterTypes}); }
