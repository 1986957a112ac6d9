#pragma once
// A cross-promotion card as a screen would place it, made in code: the card on its own object,
// its image and video views with their raw image and video player on a second one, and the content
// object the card shows and hides. Both objects start inactive; the card is enabled with Enable().

#include "platform/engine/SceneObject.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "sdk/crosspromo/views/CrossPromoCard.h"
#include "sdk/crosspromo/views/CrossPromoImageView.h"
#include "sdk/crosspromo/views/CrossPromoVideoView.h"

namespace QuillmoorGames::AshveldModule::testing {

struct CardObjects {
  explicit CardObjects(bool loadManually = false, bool playVideo = false) {
    cardObject.SetActive(false);
    media.SetActive(false);
    raw = media.AddComponent<engine::ui::RawImage>();
    player = media.AddComponent<engine::render::VideoPlayer>();
    imageView = media.AddComponent<Views::CrossPromoImageView>();
    imageView->image = raw;
    videoView = media.AddComponent<Views::CrossPromoVideoView>();
    videoView->image = raw;
    videoView->videoPlayer = player;
    media.SetActive(true);
    title = cardObject.AddComponent<engine::ui::Text>();
    button = cardObject.AddComponent<engine::ui::Button>();
    card = cardObject.AddComponent<Views::CrossPromoCard>();
    card->content = content;
    card->image = imageView;
    card->video = videoView;
    card->titleText = title;
    card->button = button;
    card->loadManually = loadManually;
    card->SetPlayVideo(playVideo);
  }

  void Enable(bool enabled = true) { cardObject.SetActive(enabled); }

  engine::SceneObject cardObject = engine::SceneObject::Create("Card");
  engine::SceneObject media = engine::SceneObject::Create("Media");
  engine::SceneObject content = engine::SceneObject::Create("Content");
  engine::ui::RawImage* raw = nullptr;
  engine::render::VideoPlayer* player = nullptr;
  Views::CrossPromoImageView* imageView = nullptr;
  Views::CrossPromoVideoView* videoView = nullptr;
  engine::ui::Text* title = nullptr;
  engine::ui::Button* button = nullptr;
  Views::CrossPromoCard* card = nullptr;
};

}  // namespace QuillmoorGames::AshveldModule::testing
