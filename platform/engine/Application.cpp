// The Application facade over the current engine's settings; URL opening.

#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

// POSIX leaves this declaration to the program. OpenURL() passes it on so that the opener runs
// with this process's environment.
extern char** environ;

namespace engine {
namespace {

const ApplicationSettings& Settings() {
  // Stands in when no engine is current, so the getters give the defaults instead of failing. It
  // is static because callers receive references into it.
  static ApplicationSettings none;
  Engine* engine = Engine::Current();
  return engine ? engine->application() : none;
}

}  // namespace

bool BuiltForDebugging() {
#ifdef SNIPER_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

const std::string& Application::productName() { return Settings().productName; }
const std::string& Application::companyName() { return Settings().companyName; }
const std::string& Application::version() { return Settings().version; }
const std::string& Application::identifier() { return Settings().identifier; }
bool Application::isMobilePlatform() { return Settings().isMobilePlatform; }
RuntimePlatform Application::platform() { return Settings().platform; }
bool Application::isEditor() { return Settings().isEditor; }
void Application::setPlatform(RuntimePlatform platform) {
  // Without a current engine the setters do nothing, so the shared defaults behind Settings()
  // never change.
  if (Engine* engine = Engine::Current()) engine->application().platform = platform;
}
void Application::setIsEditor(bool isEditor) {
  if (Engine* engine = Engine::Current()) engine->application().isEditor = isEditor;
}
bool Application::isDebugBuild() { return Settings().isDebugBuild; }
void Application::setIsDebugBuild(bool isDebugBuild) {
  if (Engine* engine = Engine::Current()) engine->application().isDebugBuild = isDebugBuild;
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
  // Kept within 0 to 4: a count of 7 is stored as 4, and -1 as 0.
  if (Engine* engine = Engine::Current()) engine->application().vsyncCount = std::clamp(count, 0, 4);
}
int Application::screenWidth() { return Settings().screenWidth; }
int Application::screenHeight() { return Settings().screenHeight; }
void Application::setScreenSize(int width, int height) {
  if (Engine* engine = Engine::Current()) {
    // A negative size becomes 0, so readers may meet a zero width or height and must not divide by
    // it unchecked.
    engine->application().screenWidth = std::max(width, 0);
    engine->application().screenHeight = std::max(height, 0);
  }
}
bool Application::isQuitting() {
  Engine* engine = Engine::Current();
  return engine && engine->isQuitting();
}
// Playing means just that an engine is current; it stays true while that engine is quitting.
bool Application::isPlaying() { return Engine::Current() != nullptr; }
void Application::Quit() {
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

void Application::OpenURL(const std::string& url) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // Recorded before the scheme is checked, so openedUrls() also lists URLs that are refused below,
  // and those of runs that open nothing.
  engine->openedUrls().push_back(url);
  bool web = url.starts_with("http://") || url.starts_with("https://");
  if (!web) {
    Log::Warning("Application", "Not opening a URL that is not http or https: " + url);
    return;
  }
  Log::Info("Application", "OpenURL " + url);
  // Only the presence of the variable counts, so setting it to "0" also turns opening on.
  if (!std::getenv("SNIPER_OPEN_URLS")) return;  // headless runs and tests open nothing
  // No shell: the URL is one argument of the browser opener.
  char opener[] = "xdg-open";
  // The argument array needs writable character pointers, and `url` is const, so a local copy
  // supplies them.
  std::string argument = url;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t pid = 0;
  // The opener is searched for on PATH. The call returns 0 on success and an error number
  // otherwise; when it fails, the URL stays recorded and logged but nothing opens.
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
}

const std::vector<std::string>& Application::openedUrls() {
  // The function returns a reference, so the empty list for the case without an engine has to
  // outlive the call.
  static const std::vector<std::string> none;
  Engine* engine = Engine::Current();
  return engine ? engine->openedUrls() : none;
}

}  // namespace engine
