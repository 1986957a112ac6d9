// Cross-promotion cards over a started module: what a card shows and when, its impressions, its
// click, and the media it frees; the sample that loads a card on each press.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/render/tests/MediaFiles.h"
#include "sdk/crosspromo/samples/LoadRandomlyByButtonClick.h"
#include "sdk/crosspromo/tests/CardObjects.h"
#include "sdk/crosspromo/tests/CrossPromoRun.h"

namespace QuillmoorGames::AshveldModule {
namespace {

using LoadRandomPromoByButtonClickSample::LoadRandomlyByButtonClick;
using testing::CardObjects;
using Views::CrossPromoCard;

class Cards : public testing::CrossPromoRun {
 protected:
  Cards() {
    const std::vector<std::uint8_t> png = engine::render::testing::PngBytes(4, 4, 90);
    server_.Route("/a.png", 200, "image/png", std::string(png.begin(), png.end()));
    server_.Route("/impression", 200, "text/plain", "");
    server_.Route("/v1.mp4", 200, "video/mp4", engine::render::testing::Mp4Bytes(640, 360));
    server_.Route("/v2.mp4", 200, "video/mp4", engine::render::testing::Mp4Bytes(320, 240));
  }

  // One promotion, "promo-0", with the image /a.png (or none), its impression and click addresses
  // and the built-in fallback image.
  Models::CrossPromo& OnePromotion(bool withImage = true) {
    SetPromotions({withImage ? std::vector<std::string>{server_.Url("/a.png")} : std::vector<std::string>{}});
    Models::CrossPromo& promo = Ashveld::Config()->CrossPromoData.Promos.at("promo-0");
    promo.impressionUrl = server_.Url("/impression");
    promo.clickUrl = "https://store.example/game-0";
    promo.localImagePath = "CrossPromo/Fallback";
    return promo;
  }

  std::size_t Impressions() const { return Asked("/impression"); }
  void RunUntilImpressions(std::size_t count) {
    RunUntil([&] { return Impressions() >= count; });
  }
};

// A card that loads itself hides its content while the module starts, then shows the promotion's
// title and image with one impression; it opens the promotion when its button is pressed.
TEST_F(Cards, ASelfLoadingCardEnabledBeforeTheModuleIsReadyLoadsOnceItIs) {
  OnePromotion();
  CardObjects shown;
  shown.Enable();
  EXPECT_FALSE(shown.content.activeSelf());
  shown.button->Click();
  EXPECT_TRUE(engine::Application::openedUrls().empty()) << "no promotion yet";

  Start();
  ASSERT_TRUE(Ashveld::Instance().Ready());
  RunUntilImpressions(1);
  EXPECT_TRUE(shown.content.activeSelf());
  EXPECT_EQ(shown.title->text(), "Game 0");
  std::shared_ptr<engine::render::Texture> texture = shown.raw->textureObject();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 4) << "the downloaded image";
  Settle();
  EXPECT_EQ(Impressions(), 1u);

  shown.button->Click();
  EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://store.example/game-0"});
}

// Disabling a card frees the image it downloaded; the shared built-in image is never destroyed.
TEST_F(Cards, DisablingACardDestroysADownloadedImageOnly) {
  Models::CrossPromo& promo = OnePromotion();
  Start();
  struct Case {
    const char* name;
    bool downloaded;
  } cases[] = {{"downloaded", true}, {"built-in", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.downloaded) promo.hrImages.clear();
    CardObjects shown;
    shown.Enable();
    std::shared_ptr<engine::render::Texture> texture = shown.raw->textureObject();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture == engine::BuiltinResources::Load<engine::render::Texture>("CrossPromo/Fallback"), !c.downloaded);
    shown.Enable(false);
    EXPECT_EQ(texture->destroyed(), c.downloaded);
    EXPECT_EQ(shown.raw->textureObject() == nullptr, c.downloaded) << "the raw image reads a destroyed texture as gone";
  }
}

// A card that loads manually shows nothing until Load(), and each Load() is a load of its own with
// its own impression.
TEST_F(Cards, EachManualLoadSendsOneImpression) {
  OnePromotion();
  Start();
  CardObjects shown(/*loadManually=*/true);
  shown.content.SetActive(true);
  shown.Enable();
  EXPECT_FALSE(shown.content.activeSelf());
  Settle();
  EXPECT_EQ(Impressions(), 0u);

  shown.card->Load();
  EXPECT_TRUE(shown.content.activeSelf());
  shown.card->Load();
  RunUntilImpressions(2);
  Settle();
  EXPECT_EQ(Impressions(), 2u);
}

// A video card with nothing cached (and no shipped video) downloads the video, then plays it into a
// render texture of the video's size, which is made again only when a video of another size comes.
TEST_F(Cards, AVideoIsDownloadedThenPlayedAndItsTextureFollowsTheVideosSize) {
  Models::CrossPromo& promo = OnePromotion();
  promo.videoUrl = server_.Url("/v1.mp4");
  promo.remoteVideoExtension = ".mp4";
  Start();
  CardObjects shown(/*loadManually=*/false, /*playVideo=*/true);
  shown.Enable();
  RunUntil([&] { return shown.player->isPlaying(); });
  EXPECT_EQ(Asked("/v1.mp4"), 1u);
  ASSERT_TRUE(Ashveld::IsVideoAvailable(promo));
  EXPECT_EQ(shown.player->url(), *Ashveld::GetVideoPath(promo));
  EXPECT_TRUE(shown.player->isLooping());
  EXPECT_TRUE(shown.content.activeSelf()) << "shown once prepared";
  std::shared_ptr<engine::render::RenderTexture> first = shown.videoView->videoTexture;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 640);
  EXPECT_EQ(first->height(), 360);
  EXPECT_EQ(first->depthBits(), 0);
  EXPECT_EQ(shown.player->targetTexture(), first);
  EXPECT_EQ(shown.raw->textureObject(), first);
  RunUntilImpressions(1);

  shown.Enable(false);
  EXPECT_FALSE(shown.player->isPlaying());
  shown.Enable();
  RunUntil([&] { return shown.player->isPlaying(); });
  EXPECT_EQ(shown.videoView->videoTexture, first) << "the same size: kept";
  EXPECT_FALSE(first->destroyed());
  EXPECT_EQ(Asked("/v1.mp4"), 1u) << "cached";
  RunUntilImpressions(2);

  shown.Enable(false);
  promo.videoUrl = server_.Url("/v2.mp4");
  shown.Enable();
  RunUntil([&] { return shown.player->isPlaying() && shown.player->width() == 320; });
  ASSERT_TRUE(shown.videoView->videoTexture);
  EXPECT_NE(shown.videoView->videoTexture, first);
  EXPECT_TRUE(first->destroyed()) << "another size: made again";
  EXPECT_EQ(shown.videoView->videoTexture->width(), 320);
  EXPECT_EQ(shown.videoView->videoTexture->height(), 240);
  RunUntilImpressions(3);
  Settle();
  EXPECT_EQ(Impressions(), 3u) << "one per load";
}

// The shipped video plays while none is cached; a player's error reaches the log under the card's
// name and changes nothing else.
TEST_F(Cards, AVideoErrorIsLoggedUnderTheCardsName) {
  Models::CrossPromo& promo = OnePromotion();
  promo.videoUrl = server_.Url("/v1.mp4");
  promo.localVideoPath = "Videos/none.mp4";
  Start();
  CardObjects shown(/*loadManually=*/false, /*playVideo=*/true);
  shown.content.SetActive(false);
  shown.Enable();
  Settle();
  const std::string path = engine::Application::streamingAssetsPath() + "/Videos/none.mp4";
  EXPECT_EQ(shown.player->url(), path);
  EXPECT_EQ(Asked("/v1.mp4"), 0u) << "a shipped video plays instead";
  EXPECT_TRUE(run_->capture.Contains(engine::LogType::Error, "Can't open video " + path + ": No such file or directory\n[com.test.app]"));
  bool underTheCard = false;
  for (const engine::LogEntry& entry : run_->capture.entries()) underTheCard |= entry.tag == "Card" && entry.type == engine::LogType::Error;
  EXPECT_TRUE(underTheCard);
  EXPECT_FALSE(shown.content.activeSelf());
  Settle();
  EXPECT_EQ(Impressions(), 0u);
}

// The sample asks its card for any promotion, when enabled and at each press of its button; while
// the module has not started, each load hides the card.
TEST_F(Cards, TheSampleClearsTheCardsChoiceAndLoadsItOnEnableAndOnEachPress) {
  engine::SceneObject cardObject = engine::SceneObject::Create("Card");
  engine::SceneObject content = engine::SceneObject::Create("Content");
  cardObject.SetActive(false);
  auto* card = cardObject.AddComponent<CrossPromoCard>();
  card->content = content;
  card->loadManually = true;
  card->SetPromoMap("other-game");
  card->SetShowPinnedPromo(true);
  cardObject.SetActive(true);
  EXPECT_FALSE(content.activeSelf()) << "a card that loads manually starts hidden";

  content.SetActive(true);
  engine::SceneObject sampleObject = engine::SceneObject::Create("Sample");
  sampleObject.SetActive(false);
  auto* sample = sampleObject.AddComponent<LoadRandomlyByButtonClick>();
  auto* button = engine::SceneObject::Create("Load").AddComponent<engine::ui::Button>();
  sample->load = button;
  sample->card = card;
  sampleObject.SetActive(true);
  EXPECT_EQ(card->PromoMap(), "");
  EXPECT_FALSE(card->ShowPinnedPromo());
  EXPECT_FALSE(content.activeSelf()) << "loaded while the module is not ready";

  content.SetActive(true);
  button->Click();
  EXPECT_FALSE(content.activeSelf()) << "loaded again";

  sampleObject.SetActive(false);
  content.SetActive(true);
  button->Click();
  EXPECT_TRUE(content.activeSelf()) << "a disabled sample no longer listens";
}

}  // namespace
}  // namespace QuillmoorGames::AshveldModule
