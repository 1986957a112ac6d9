/*
 * Sets render queues on shared materials, once at start.
 */
#include "game/gameplay/kit/SetRenderQueue.h"

#include <algorithm>

#include "platform/render/Renderer.h"

void SetRenderQueue::OnStart() {
  auto* renderer = FindComponent<engine::render::Renderer>();
  if (!renderer || !renderer->sharedMaterial() || !queues) return;
  renderer->sharedMaterial()->setRenderQueue(queue);
  const auto& materials = renderer->sharedMaterials();
  // With 3 queues and 2 materials only entries 0 and 1 are used. Entry 0 overrides `queue` on the
  // first material.
  for (std::size_t i = 0; i < std::min(queues->size(), materials.size()); ++i) {
    if (materials[i]) materials[i]->setRenderQueue((*queues)[i]);
  }
}
