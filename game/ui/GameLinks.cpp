/*
 * Loads the game's web addresses from their settings asset, falling back to the defaults in the
 * class, and fills the application identifier into the store address.
 */
#include "game/ui/GameLinks.h"

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"

void GameLinks::DeclareFields(engine::FieldList<GameLinks>& fields) {
  fields.Add("storePage", &GameLinks::storePage)
      .Add("privacyPolicyPage", &GameLinks::privacyPolicyPage)
      .Add("termsPage", &GameLinks::termsPage);
}

std::shared_ptr<const GameLinks> GameLinks::Load() {
  if (auto links = engine::BuiltinResources::Load<GameLinks>(kPath)) return links;
  return std::make_shared<const GameLinks>();
}

std::string GameLinks::StorePage() const {
  // Works on a copy, as the asset is shared and const. Only the first mark is replaced:
  // "id={id}&hl" with identifier "a.b" gives "id=a.b&hl". An address without the mark comes back
  // unchanged.
  std::string page = storePage;
  if (const std::size_t at = page.find(kIdentifierMark); at != std::string::npos) {
    page.replace(at, kIdentifierMark.size(), engine::Application::identifier());
  }
  return page;
}
