#pragma once
// Controller::AnimationController: switches an animated character (enemy, ally, the player's
// body) between the named states of its animator, with a random pick between two variants.
//
//   animationController->ChangeAnimState(Controller::AnimationController::AnimState::Dead);
//   animationController->ChangeAnimStateString("StopCrawlCover");          // again: nothing
//   animationController->ChangeAnimStateStringRandom("Idle_A", "Idle_B");  // one of the two
//
// Without an animator (animAll none) every change by name does nothing; ChangeAnimState still
// records the state. The animation event "AnimeStart" reaches AnimeStart.

#include <string>
#include <string_view>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Controller {

class AnimationController : public engine::Component {
 public:
  // Each value's name is the name of the animator state it plays.
  enum class AnimState {
    Idle = 0,
    RifleSprintStart = 1,
    RifleSprintLoop = 2,
    RifleWalkStop = 3,
    FiretoCrouch = 4,
    CrouchtoFire = 5,
    RifleCrouchLoop = 6,
    Crawl_Start = 7,
    Crawl_Stop = 8,
    Jump = 9,
    Dead = 10,
    SprintStopPB = 11,
    VaultPB = 12,
    PaintballDead = 13,
  };
  static std::string_view NameOf(AnimState state);

  float speed = 0;
  engine::Ref<engine::anim::Animator> animAll;  // the object's own animator unless set
  AnimState currAnimState = AnimState::Idle;
  std::string currentState;
  float currSpeed = 0;
  int randomAnimInt = 0;

  // Records `state` and plays the animator state of its name.
  void ChangeAnimState(AnimState state);
  // Plays `newState` unless it is the current one.
  void ChangeAnimStateString(const std::string& newState);
  // Unless the current state is either name: plays one of the two, drawn with equal chance
  // (randomAnimInt 0 for the first, 1 for the second).
  void ChangeAnimStateStringRandom(const std::string& newState, const std::string& newState2);
  // Records RifleSprintStart without playing anything.
  void AnimeStart() { currAnimState = AnimState::RifleSprintStart; }

  static void DeclareFields(engine::FieldList<AnimationController>& fields);

 protected:
  void OnCreate() override;
  void OnStart() override { currSpeed = speed; }

 private:
  void Play(const std::string& state);
};

}  // namespace Controller

template <>
struct engine::EnumNames<Controller::AnimationController::AnimState> {
  using AnimState = Controller::AnimationController::AnimState;
  static constexpr std::pair<AnimState, std::string_view> values[] = {
      {AnimState::Idle, "Idle"},
      {AnimState::RifleSprintStart, "RifleSprintStart"},
      {AnimState::RifleSprintLoop, "RifleSprintLoop"},
      {AnimState::RifleWalkStop, "RifleWalkStop"},
      {AnimState::FiretoCrouch, "FiretoCrouch"},
      {AnimState::CrouchtoFire, "CrouchtoFire"},
      {AnimState::RifleCrouchLoop, "RifleCrouchLoop"},
      {AnimState::Crawl_Start, "Crawl_Start"},
      {AnimState::Crawl_Stop, "Crawl_Stop"},
      {AnimState::Jump, "Jump"},
      {AnimState::Dead, "Dead"},
      {AnimState::SprintStopPB, "SprintStopPB"},
      {AnimState::VaultPB, "VaultPB"},
      {AnimState::PaintballDead, "PaintballDead"},
  };
};
