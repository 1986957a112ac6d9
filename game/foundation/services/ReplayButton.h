#pragma once
// ReplayButton: a button of a scene can call Replay, which loads the scene "UIFullScene".

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class ReplayButton : public engine::Component {
 public:
  static constexpr const char* kSceneName = "UIFullScene";
  static void DeclareFields(engine::FieldList<ReplayButton>&) {}

  void Replay();
};

// TestCompression: does nothing.
class TestCompression : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TestCompression>&) {}
};
