#pragma once
// VersionTextManager: a label that shows the application version with a short build tag:
// "v1.4.0-1a2b3c4" (the "commit_hash" text resource cut to _commitHashSizeLimit characters), or
// "v1.4.0" when the build has no such resource.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

namespace QuillmoorGames::GameUtilities::Managers {

class VersionTextManager : public engine::Component {
 public:
  void UpdateVersionText();

  engine::Ref<engine::ui::Text> _versionText;  // the label; its own object's when left unset
  std::uint8_t _commitHashSizeLimit = 7;

  static void DeclareFields(engine::FieldList<VersionTextManager>& fields);

 protected:
  void OnCreate() override;
};

}  // namespace QuillmoorGames::GameUtilities::Managers
