#pragma once
// The signal type moved to platform/base; include "platform/base/Signal.h".
#include "platform/base/Signal.h"
