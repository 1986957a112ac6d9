#pragma once
// GameLinks: the settings asset "Config/GameLinks" with the web addresses the game opens: the
// app's page in the store (the update offer) and the privacy-policy and terms pages (the consent
// view's links).
//
//   engine::Application::OpenURL(GameLinks::Load()->StorePage());

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/SettingsAsset.h"

class GameLinks : public engine::SettingsAsset {
 public:
  static constexpr std::string_view kPath = "Config/GameLinks";
  // Where the store page's address holds the application identifier.
  static constexpr std::string_view kIdentifierMark = "{id}";

  static void DeclareFields(engine::FieldList<GameLinks>& fields);

  // The shipped asset; the defaults below when it is missing (the loader writes the Error).
  static std::shared_ptr<const GameLinks> Load();

  // The store page with the application identifier in place of "{id}".
  std::string StorePage() const;

  // The store's details page of the app, in Turkish for the United States store.
  std::string storePage = "https://play.google.com/store/apps/details?id={id}&hl=tr&gl=US";
  std::string privacyPolicyPage = "https://www.quillmoorgames.com/privacy-policy";
  std::string termsPage = "https://www.quillmoorgames.com/terms-and-conditions";
};
