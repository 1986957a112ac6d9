#pragma once
// The named stages of a frame and the systems that run in them.
//
//   engine::SystemHandle step = engine.AddSystem(engine::FrameStage::Physics, 0, [this] { Step(); });
//   // ... runs once per fixed step, after the pre-physics systems, until `step` is dropped
//
// A frame runs its stages in the order of the enum (Engine.cpp, RunFrame, is the one place that
// says so); the five fixed stages run once per fixed step, which may be none or several times a
// frame. Inside a stage systems run by priority, lower first, and in the order added when equal.
// The engine's own pass of a stage (the component callbacks of FixedStep, Update, AfterUpdate and GuiPass,
// the routine passes, the task drain, scene loading) runs at priority 0 and was added first, so a
// system of priority 0 runs right after it and a negative one before it.
//
// A system added during a frame runs from its stage's next walk; one removed during a frame
// (its handle dropped) does not run again, even later in the same walk. A system that throws is
// logged ("Engine", Exception) and the frame goes on.

#include <cstdint>
#include <memory>

namespace engine {

enum class FrameStage : std::uint8_t {
  Input,        // after time advanced and input took the events fed since the last frame
  FixedStep,    // each fixed step: OnFixedStep, then
  PrePhysics,   //   systems that push state into the simulation,
  Physics,      //   the simulation step,
  Contacts,     //   contact and trigger callbacks,
  PostPhysics,  //   systems that read the simulation back; then routines waiting for the fixed step
  Update,       // OnUpdate
  Routines,     // routines waiting for the next frame, seconds, real seconds, conditions, routines
  Tasks,        // task continuations and work posted to the main thread
  SceneLoading,
  Animation,
  Tweens,
  AfterUpdate,  // OnAfterUpdate
  GuiPass,      // OnGuiPass: the immediate-mode GUI pass
  PreRender,    // what a renderer reads is final from here on
  EndOfFrame,   // routines waiting for the end of the frame; then destruction
};
inline constexpr int kFrameStageCount = int(FrameStage::EndOfFrame) + 1;

// The stage's name as written in the enum ("PrePhysics").
const char* StageName(FrameStage stage);

namespace detail {
struct SystemTable;
}

// Keeps a system in its stage; removes it when dropped. Outliving the engine is harmless. Move-only.
class [[nodiscard]] SystemHandle {
 public:
  SystemHandle() = default;
  SystemHandle(std::weak_ptr<detail::SystemTable> table, std::uint64_t id) : table_(std::move(table)), id_(id) {}
  SystemHandle(SystemHandle&& other) noexcept;
  SystemHandle& operator=(SystemHandle&& other) noexcept;
  SystemHandle(const SystemHandle&) = delete;
  SystemHandle& operator=(const SystemHandle&) = delete;
  ~SystemHandle() { Remove(); }

  void Remove();
  bool active() const { return id_ != 0 && !table_.expired(); }

 private:
  std::weak_ptr<detail::SystemTable> table_;
  std::uint64_t id_ = 0;
};

}  // namespace engine
