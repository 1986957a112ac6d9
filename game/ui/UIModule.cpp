/*
 * Keeps the registry template's logging out of its header and instantiates it for both modules.
 * Another registry type needs its own line here, or LogDuplicate will not link.
 */
#include "game/ui/UIModule.h"

#include "platform/base/Log.h"

namespace Rendal::Core::detail {

template <class T>
void ViewModelRegistry<T>::LogDuplicate(const std::string& registry, const std::string& type) {
  engine::Log::Error({}, "[" + registry + "] " + type + " is listed twice; the second is skipped");
}

template class ViewModelRegistry<UIModule>;
template class ViewModelRegistry<SplashUIModule>;

}  // namespace Rendal::Core::detail
