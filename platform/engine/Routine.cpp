// Routines: starting, resuming by wait kind, stopping and ending.

#include "platform/base/Log.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {
namespace {

// Tells whether a wait is over in the once-per-frame pass. EndOfFrame and FixedStep fall to the
// default because RunRoutines decides those itself.
bool Ready(const WaitState& wait, const TimeState& time, const Engine::Impl& impl) {
  // Waits checked once per frame never end in the frame they began.
  if (time.frameCount <= wait.frame) return false;
  switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return time.time >= wait.until;
    case WaitKind::RealSeconds: return time.realSecondsSinceStart >= wait.until;
    // An empty condition counts as met; calling an empty std::function would throw.
    case WaitKind::Condition: return !wait.condition || wait.condition();
    // Finish resumes waiters directly, so this catches the other cases: a target that was stopped,
    // or one that had already ended when the wait began.
    case WaitKind::Routine: return !impl.routines.Find(wait.routine);
    default: return false;
  }
}

}  // namespace

namespace detail {

void BeginWait(Routine::Handle handle, WaitKind kind, double seconds, std::function<bool()> condition,
               RoutineId routine) {
  Engine& engine = Engine::Get();
  const TimeState& time = engine.time();
  WaitState& wait = handle.promise().wait;
  wait.kind = kind;
  wait.frame = time.frameCount;
  wait.fixedStep = time.fixedStepCount;
  wait.condition = std::move(condition);
  wait.routine = routine;
  // A wait of 0.5 begun at time 12 ends at the first check at or after 12.5, on the clock that
  // `kind` picks. Ready reads this only for the two kinds that count seconds.
  wait.until = kind == WaitKind::RealSeconds ? time.realSecondsSinceStart + seconds : time.time + seconds;
  if (kind == WaitKind::Routine) {
    Engine::Impl& impl = engine.impl();
    if (RoutineData* target = impl.routines.Find(routine); target && !impl.runningStack.empty()) {
      // The top of the stack is the routine now suspending, since co_await runs inside its Resume.
      // Listing it here lets Finish resume it as soon as the target ends.
      target->waiters.push_back(impl.runningStack.back());
    }
  }
}

// The nested routine runs to its first wait before the outer wait is recorded. If it ends within
// that run, its id is no longer found, no waiter is listed, and the outer routine goes on in a
// later frame through Ready.
void StartNested(Routine::Handle waiting, Routine nested) {
  Engine::Impl& impl = Engine::Get().impl();
  Component* host = nullptr;
  if (!impl.runningStack.empty()) {
    if (RoutineData* running = impl.routines.Find(impl.runningStack.back())) host = impl.Resolve(running->host);
  }
  RoutineHandle child = host ? impl.StartRoutine(host, std::move(nested)) : RoutineHandle();
  BeginWait(waiting, WaitKind::Routine, 0, {}, child.id());
}

}  // namespace detail

bool RoutineHandle::running() const {
  Engine::Impl* impl = CurrentImpl();
  return impl && impl->routines.Find(id_) != nullptr;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine::Impl* impl = CurrentImpl();
  if (!impl || !routine) return {};
  return impl->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& routine) {
  if (Engine::Impl* impl = CurrentImpl()) impl->Stop(routine.id());
  // The caller's handle is cleared even when nothing was running.
  routine = {};
}

void Component::StopAllRoutines() {
  if (Engine::Impl* impl = CurrentImpl()) impl->StopAllOf(this);
}

// Runs the body up to its first wait before returning, so the handle may already read as not
// running. When the start is refused, the `routine` parameter still owns the coroutine and
// destroys it.
RoutineHandle Engine::Impl::StartRoutine(Component* host, Routine routine) {
  if (host->destroying_ || !host->sceneObject().activeInHierarchy()) {
    Log::Write(LogType::Error, host->typeName(),
               "A routine cannot start because the object '" + host->sceneObject().name() + "' is inactive",
               host->sceneObject().name());
    return {};
  }
  auto data = std::make_unique<RoutineData>();
  // From here the table entry is responsible for the coroutine, and Finish or Stop must destroy
  // it.
  data->handle = routine.release();
  data->host = host->id_;
  RoutineId id = routines.Add(std::move(data));
  routineOrder.push_back(id);
  host->routines_.push_back(id);
  // Comes after the registrations, so the body can be found, stopped or waited for while it runs.
  Resume(id);
  return RoutineHandle(id);
}

// Runs a routine to its next wait or its end. One that is already executing is left alone, since
// resuming a coroutine that is not suspended is undefined.
void Engine::Impl::Resume(RoutineId id) {
  RoutineData* data = routines.Find(id);
  if (!data || data->running) return;
  data->handle.promise().wait = {};
  data->running = true;
  runningStack.push_back(id);
  data->handle.resume();
  runningStack.pop_back();
  // Looked up again because the body may have changed the table. Stop only flags a running
  // routine, so it does not remove this entry.
  data = routines.Find(id);
  data->running = false;
  if (data->handle.done() || data->stopRequested) Finish(id);
}

void Engine::Impl::Finish(RoutineId id) {
  RoutineData* data = routines.Find(id);
  if (!data) return;
  Component* host = Resolve(data->host);
  // The exception lives in the promise, so it must be read before the coroutine is destroyed
  // below.
  if (data->handle.done() && data->handle.promise().error) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(data->handle.promise().error);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    Log::Write(LogType::Exception, host ? host->typeName() : "Routine", "Routine: " + what,
               host ? host->sceneObject().name() : std::string());
  }
  // Taken out first, because removing the entry would lose the list.
  std::vector<RoutineId> waiters = std::move(data->waiters);
  data->handle.destroy();
  if (host) std::erase(host->routines_, id);
  routines.Remove(id);
  // The id stays in routineOrder for now, and RunRoutines skips ids it cannot find.
  orderDirty = true;
  // Whoever waits for this routine goes on at once, as a caller would after a call returns.
  for (RoutineId waiter : waiters) {
    RoutineData* waiting = routines.Find(waiter);
    // The waiter may have been stopped or moved on to another wait since it was listed, so its
    // wait must still name this id.
    if (waiting && !waiting->running && waiting->handle.promise().wait.kind == WaitKind::Routine &&
        waiting->handle.promise().wait.routine == id) {
      Resume(waiter);
    }
  }
}

// Destroys a suspended routine at once, which runs the destructors of its locals. Waiters are not
// resumed here; they find the id gone at their next check in Ready.
void Engine::Impl::Stop(RoutineId id) {
  RoutineData* data = routines.Find(id);
  if (!data) return;
  if (data->running) {
    data->stopRequested = true;  // its frame is executing: it ends at its next wait
    return;
  }
  Component* host = Resolve(data->host);
  data->handle.destroy();
  if (host) std::erase(host->routines_, id);
  routines.Remove(id);
  orderDirty = true;
}

void Engine::Impl::StopAllOf(Component* host) {
  // A copy, since Stop erases ids from the host's own list.
  std::vector<RoutineId> list = host->routines_;
  for (RoutineId id : list) Stop(id);
}

// Works in two steps: it first picks the routines whose wait is over, then resumes them. A routine
// started by one resumed here is therefore not resumed again in the same pass.
void Engine::Impl::RunRoutines(WaitKind pass) {
  const TimeState& time = engine.time();
  std::vector<RoutineId> ready;
  // Fixed up front, so routines that a condition starts during the loop are not looked at.
  const std::size_t count = routineOrder.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineData* data = routines.Find(routineOrder[i]);
    if (!data || data->running) continue;
    const WaitState& wait = data->handle.promise().wait;
    bool go = false;
    switch (pass) {
      case WaitKind::EndOfFrame: go = wait.kind == WaitKind::EndOfFrame; break;
      // A wait begun at step 7 goes on once the count is 8, not in the pass of step 7.
      case WaitKind::FixedStep: go = wait.kind == WaitKind::FixedStep && time.fixedStepCount > wait.fixedStep; break;
      default:
        go = wait.kind != WaitKind::EndOfFrame && wait.kind != WaitKind::FixedStep && Ready(wait, time, *this);
    }
    if (go) ready.push_back(routineOrder[i]);
  }
  for (RoutineId id : ready) {
    // Found again because a routine resumed earlier in this list may have stopped this one.
    RoutineData* data = routines.Find(id);
    if (!data) continue;
    Component* host = Resolve(data->host);
    if (!host || host->destroying_) continue;  // ends with its host at the destruction point
    Resume(id);
  }
}

}  // namespace engine
