#pragma once
// The running application as the system sees it: its identity, folders, frame rate, screen size,
// quitting and URL opening. Read through the current Engine; the values come from
// ApplicationSettings.

#include <string>
#include <vector>

namespace engine {

// The kind of device the build runs as.
enum class RuntimePlatform { Android, IPhone, TvOs, Desktop };

// Whether this program was built for debugging: the Debug configuration and the sanitizer test
// build.
bool BuiltForDebugging();

struct ApplicationSettings {
  std::string productName = "Sniper";
  std::string companyName = "QuillmoorGames";
  std::string version = "1.0.0";
  std::string identifier = "com.quillmoorgames.sniper";
  bool isMobilePlatform = false;
  RuntimePlatform platform = RuntimePlatform::Android;
  bool isEditor = false;  // running inside the settings editor rather than as the game
  std::string dataPath;  // empty: resolved by the app (--data-dir, SNIPER_DATA_DIR, ~/.local/share)
  bool readOnlyData = false;       // dataPath can be read but not written: what is saved there is only read
  std::string contentPath;         // the shipped content/ folder
  int targetFrameRate = -1;        // -1: the platform default (60 here)
  int vsyncCount = 1;
  bool isDebugBuild = BuiltForDebugging();  // developer facilities may show
  int screenWidth = 1080;   // the screen's size in pixels
  int screenHeight = 1920;
};

class Application {
 public:
  static const std::string& productName();
  static const std::string& companyName();
  static const std::string& version();
  static const std::string& identifier();
  static bool isMobilePlatform();
  static RuntimePlatform platform();
  static bool isEditor();
  // A debug build (ApplicationSettings::isDebugBuild).
  static bool isDebugBuild();
  // For tests: the current engine runs as another platform, or inside the editor.
  static void setPlatform(RuntimePlatform platform);
  static void setIsEditor(bool isEditor);
  static void setIsDebugBuild(bool isDebugBuild);
  static const std::string& dataPath();
  static const std::string& contentPath();
  static std::string streamingAssetsPath();  // contentPath + "/StreamingAssets"
  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);
  static int vsyncCount();
  static void setVsyncCount(int count);
  // The screen's size in pixels.
  static int screenWidth();
  static int screenHeight();
  static void setScreenSize(int width, int height);
  static bool isQuitting();
  static bool isPlaying();
  // Asks the app to quit after the current frame.
  static void Quit();
  // Records and logs the URL; only http and https URLs are handed to the system browser.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
};

}  // namespace engine
