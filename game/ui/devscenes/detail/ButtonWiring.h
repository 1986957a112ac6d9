#pragma once
// The test scenes' one way to wire a button: a click runs `action` while the panel's connections
// live. A button the scene left unset is skipped.

#include <functional>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace DevScenes::detail {

inline void OnClick(std::vector<engine::ScopedConnection>& connections, const engine::Ref<engine::ui::Button>& button,
                    std::function<void()> action) {
  if (engine::ui::Button* target = button.get()) connections.push_back(target->onClick.AddListener(std::move(action)));
}

}  // namespace DevScenes::detail
