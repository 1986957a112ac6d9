/*
 * Checks the text VersionTextManager writes into a label for several cut lengths of the build tag,
 * and that an object without a label is tolerated. The expected strings come from the same
 * commit_hash resource, so they fit a build with or without it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/ui/Text.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/startup/orchestrator/VersionTextManager.h"

namespace QuillmoorGames::GameUtilities::Managers {
namespace {

TEST(VersionTextManager, ShowsTheVersionAndTheBuildTagCutToItsLimit) {
  Toskel::testing::FreshState fresh;
  engine::ApplicationSettings settings;
  settings.version = "1.4.0";
  engine::Engine engine(settings);
  auto commit = engine::BuiltinResources::Load<engine::TextAsset>("commit_hash");
  const std::string hash = commit ? commit->text() : std::string();

  struct Case {
    int limit;
    std::string expected;
  };
  // Limit 0 drops the hash but keeps the hyphen; 255 is the largest limit eight bits can hold.
  const std::vector<Case> cases = {
      {7, commit ? "v1.4.0-" + hash.substr(0, 7) : "v1.4.0"},
      {0, commit ? "v1.4.0-" : "v1.4.0"},
      {255, commit ? "v1.4.0-" + hash : "v1.4.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    engine::SceneObject label = engine::SceneObject::Create("Version");
    // The label goes on before the manager, which looks for it on waking.
    auto* text = label.AddComponent<engine::ui::Text>();
    auto* manager = label.AddComponent<VersionTextManager>();  // takes its own object's label when awoken
    // The cast keeps eight bits, so a row with 256 would test limit 0.
    manager->_commitHashSizeLimit = std::uint8_t(c.limit);
    manager->UpdateVersionText();
    EXPECT_EQ(text->text(), c.expected);
  }

  engine::SceneObject bare = engine::SceneObject::Create("No label");
  bare.AddComponent<VersionTextManager>()->UpdateVersionText();  // nothing to write to: nothing happens
}

}  // namespace
}  // namespace QuillmoorGames::GameUtilities::Managers
