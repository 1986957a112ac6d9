// The static facades over the current engine: Time, DeviceTime, Input, Application, LoadHooks.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <ctime>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LoadHooks.h"
#include "platform/engine/Log.h"

// Static calls are passed on to whichever engine is current at the time of the call, and fall back
// on default values when there is none. Input works in two steps: events fed between frames wait
// in a queue, and BeginFrame, which RunFrame calls before the frame's stages, turns them into the
// state that queries read for that whole frame. Load hooks stand apart from the engine: they are
// kept for the whole process and run by phase, in their given order.
extern char** environ;

namespace engine {
namespace {

// Without an engine the setters write to this shared fallback, and later reads without an engine
// see what they wrote. An engine starts from its own TimeState and takes nothing over from it.
TimeState& CurrentTime() {
  static TimeState none;
  Engine* engine = Engine::Current();
  return engine ? engine->time() : none;
}

const InputState& CurrentInput() {
  static InputState none;
  Engine* engine = Engine::Current();
  return engine ? engine->input() : none;
}

// The reference leads into the current engine, so strings returned by the Application getters must
// not be kept beyond that engine's life.
const ApplicationSettings& Settings() {
  static ApplicationSettings none;
  Engine* engine = Engine::Current();
  return engine ? engine->application() : none;
}

}  // namespace

// ---- Time ----

double Time::deltaTime() {
  const TimeState& time = CurrentTime();
  // With a step of 0.02 and a frame of 0.016, OnFixedStep reads 0.02 and OnUpdate reads 0.016. The
  // time scale changes how many steps run, not the length of a step.
  return time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
}
double Time::unscaledDeltaTime() { return CurrentTime().unscaledDeltaTime; }
double Time::time() {
  const TimeState& time = CurrentTime();
  return time.inFixedStep ? time.fixedTime : time.time;
}
double Time::unscaledTime() { return CurrentTime().unscaledTime; }
double Time::realSecondsSinceStart() { return CurrentTime().realSecondsSinceStart; }
std::uint64_t Time::frameCount() { return CurrentTime().frameCount; }
double Time::timeScale() { return CurrentTime().timeScale; }
// RunFrame reads the scale when it computes deltaTime, so a change made during a frame shows in
// the next one. At 0 scaled time stands still and no time builds up for fixed steps.
void Time::setTimeScale(double scale) { CurrentTime().timeScale = std::max(0.0, scale); }
double Time::fixedDeltaTime() { return CurrentTime().fixedDeltaTime; }
// Not clamped: 0 or less turns the fixed steps off. RunFrame reads the value before each step, so
// a change made within a step counts at once.
void Time::setFixedDeltaTime(double step) { CurrentTime().fixedDeltaTime = step; }
double Time::fixedTime() { return CurrentTime().fixedTime; }
double Time::maximumDeltaTime() { return CurrentTime().maximumDeltaTime; }
void Time::setMaximumDeltaTime(double seconds) { CurrentTime().maximumDeltaTime = std::max(0.0, seconds); }
bool Time::inFixedTimeStep() { return CurrentTime().inFixedStep; }

std::chrono::minutes DeviceClock::UtcOffset() const {
  std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force at that moment;
  // 19800 seconds become 330 minutes. The moment comes from this clock's UtcNow, so a replaced
  // clock gets the offset for its own time.
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

DeviceClock::TimePoint DeviceTime::UtcNow() {
  Engine* engine = Engine::Current();
  return engine ? engine->clock().UtcNow() : std::chrono::system_clock::now();
}

std::string DeviceTime::UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp takes 15 characters, eight digits, a hyphen and six digits, plus the terminator.
  // With this order of fields, sorting stamps as text also sorts them by time.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

DeviceClock::TimePoint DeviceTime::LocalNow() {
  Engine* engine = Engine::Current();
  return engine ? engine->clock().LocalNow() : DeviceClock().LocalNow();
}

// ---- Input ----

void InputState::PressKey(KeyCode key) { pending_.push_back({Event::KeyPress, int(key)}); }
void InputState::ReleaseKey(KeyCode key) { pending_.push_back({Event::KeyRelease, int(key)}); }
// Replaces the whole list, so only the last call before a frame counts. The flag tells an empty
// list, meaning that no finger is down, from no news at all, which BeginFrame treats differently.
void InputState::SetTouches(std::vector<Touch> touches) {
  pendingTouches_ = std::move(touches);
  touchesPending_ = true;
}
void InputState::SetMousePosition(Vector2 position) { pendingMouse_ = position; }
void InputState::PressMouseButton(int button) { pending_.push_back({Event::MousePress, button}); }
void InputState::ReleaseMouseButton(int button) { pending_.push_back({Event::MouseRelease, button}); }

// The down and up sets last for one frame, while the held sets carry over. Events are replayed in
// the order they were fed, since a press then a release ends differently from a release then a
// press.
void InputState::BeginFrame() {
  down_.clear();
  up_.clear();
  mouseDown_.clear();
  mouseUp_.clear();
  // A press and a release fed between two frames read as down and up in the same frame.
  for (const Event& event : pending_) {
    switch (event.kind) {
      case Event::KeyPress:
        // insert reports true only if the key was not held yet, so repeated presses of a held key
        // do not count as down again.
        if (held_.insert(KeyCode(event.code)).second) down_.insert(KeyCode(event.code));
        break;
      case Event::KeyRelease:
        // For a press and release fed together, the press puts the key in held_ and down_, then
        // the release takes it out of held_ and adds it to up_. A release of a key that was not
        // held is ignored.
        if (held_.erase(KeyCode(event.code)) > 0 || down_.contains(KeyCode(event.code))) up_.insert(KeyCode(event.code));
        break;
      case Event::MousePress:
        if (mouseHeld_.insert(event.code).second) mouseDown_.insert(event.code);
        break;
      case Event::MouseRelease:
        // A button released without having been held gives no up event.
        if (mouseHeld_.erase(event.code) > 0) mouseUp_.insert(event.code);
        break;
    }
  }
  pending_.clear();
  if (touchesPending_) {
    touches_ = std::move(pendingTouches_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingTouches_.clear();
    touchesPending_ = false;
  } else {
    // Touches that ended are gone; the rest stand still until told otherwise.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) {
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = {};
    }
  }
  // Copied once a frame, so the position does not change between two reads in the same frame.
  mousePosition_ = pendingMouse_;
}

bool Input::GetKey(KeyCode key) { return CurrentInput().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return CurrentInput().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return CurrentInput().GetKeyUp(key); }
int Input::touchCount() { return CurrentInput().touchCount(); }
Touch Input::GetTouch(int index) { return CurrentInput().GetTouch(index); }
Vector2 Input::mousePosition() { return CurrentInput().mousePosition(); }
bool Input::GetMouseButton(int button) { return CurrentInput().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return CurrentInput().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return CurrentInput().GetMouseButtonUp(button); }

// ---- Application ----

const std::string& Application::productName() { return Settings().productName; }
const std::string& Application::companyName() { return Settings().companyName; }
const std::string& Application::version() { return Settings().version; }
const std::string& Application::identifier() { return Settings().identifier; }
bool Application::isMobilePlatform() { return Settings().isMobilePlatform; }
RuntimePlatform Application::platform() { return Settings().platform; }
bool Application::isEditor() { return Settings().isEditor; }
void Application::setPlatform(RuntimePlatform platform) {
  // Without an engine the change is dropped, unlike in the Time setters.
  if (Engine* engine = Engine::Current()) engine->application().platform = platform;
}
void Application::setIsEditor(bool isEditor) {
  if (Engine* engine = Engine::Current()) engine->application().isEditor = isEditor;
}
const std::string& Application::dataPath() { return Settings().dataPath; }
const std::string& Application::contentPath() { return Settings().contentPath; }
std::string Application::streamingAssetsPath() { return Settings().contentPath + "/StreamingAssets"; }
int Application::targetFrameRate() { return Settings().targetFrameRate; }
void Application::setTargetFrameRate(int framesPerSecond) {
  if (Engine* engine = Engine::Current()) engine->application().targetFrameRate = framesPerSecond;
}
int Application::vsyncCount() { return Settings().vsyncCount; }
void Application::setVsyncCount(int count) {
  // Values outside 0 to 4 are pulled to the nearer end: 9 becomes 4 and -1 becomes 0.
  if (Engine* engine = Engine::Current()) engine->application().vsyncCount = std::clamp(count, 0, 4);
}
bool Application::isQuitting() {
  Engine* engine = Engine::Current();
  return engine && engine->isQuitting();
}
bool Application::isPlaying() { return Engine::Current() != nullptr; }
void Application::Quit() {
  // Only leaves a request. isQuitting stays false and no component is told until Engine::Quit
  // runs.
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

void Application::OpenURL(const std::string& url) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // Recorded before any check, so openedUrls() also lists addresses that are refused below or not
  // opened in headless runs.
  engine->openedUrls().push_back(url);
  bool web = url.starts_with("http://") || url.starts_with("https://");
  if (!web) {
    Log::Warning("Application", "Not opening a URL that is not http or https: " + url);
    return;
  }
  Log::Info("Application", "OpenURL " + url);
  if (!std::getenv("SNIPER_OPEN_URLS")) return;  // headless runs and tests open nothing
  // No shell: the URL is one argument of the browser opener.
  char opener[] = "xdg-open";
  // argv needs writable character pointers, hence the copies. They only have to last until the
  // spawn call returns.
  std::string argument = url;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
}

const std::vector<std::string>& Application::openedUrls() {
  static const std::vector<std::string> none;
  Engine* engine = Engine::Current();
  return engine ? engine->openedUrls() : none;
}

// ---- LoadHooks ----

namespace {
// Made at first use, so a hook registered by a static initializer in another source file already
// finds the list in place.
std::vector<LoadHook>& Hooks() {
  static std::vector<LoadHook> hooks;
  return hooks;
}
}  // namespace

void LoadHooks::Register(LoadHook hook) { Hooks().push_back(std::move(hook)); }

// Returns copies, so a hook that registers another one while Run is looping does not disturb the
// loop; the new hook takes part from the next call on.
std::vector<LoadHook> LoadHooks::InPhase(LoadPhase phase) {
  std::vector<LoadHook> result;
  for (const LoadHook& hook : Hooks()) {
    if (hook.phase == phase) result.push_back(hook);
  }
  // The stable sort keeps the order of registration among equals: hooks registered with orders 5,
  // 0, 5 run as the 0, then the first 5, then the second.
  std::stable_sort(result.begin(), result.end(), [](const LoadHook& a, const LoadHook& b) { return a.order < b.order; });
  return result;
}

void LoadHooks::Run(LoadPhase phase) {
  for (const LoadHook& hook : InPhase(phase)) {
    // Caught for each hook separately, so one that throws a standard exception is logged under its
    // name and the ones after it still run.
    try {
      hook.function();
    } catch (const std::exception& error) {
      Log::Exception("LoadHooks", hook.name + ": " + error.what());
    }
  }
}

}  // namespace engine
