#pragma once
// The field tables with every codec, as this header held them before they were split: prefer
// platform/serialization/FieldCodecs.h (settings assets, records) or
// platform/engine/ObjectFieldCodecs.h (components, object files). This path stays for branches
// made before the split.

#include "platform/engine/ObjectFieldCodecs.h"  // IWYU pragma: export
