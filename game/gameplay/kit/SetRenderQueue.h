#pragma once
// SetRenderQueue: when it starts, sets the render queues of its renderer's shared materials (so
// of every renderer that uses them): `queue` for the first, then queues[i] for material i as far
// as both lists go. Without a `queues` list it changes nothing at all; an empty list still sets
// `queue`.

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class SetRenderQueue : public engine::Component {
 public:
  int queue = 1;
  std::optional<std::vector<int>> queues;
  static void DeclareFields(engine::FieldList<SetRenderQueue>& fields) {
    fields.Add("queue", &SetRenderQueue::queue).Add("queues", &SetRenderQueue::queues);
  }

 protected:
  void OnStart() override;
};
