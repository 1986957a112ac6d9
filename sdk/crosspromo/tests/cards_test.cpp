#include <gtest/gtest.h>

#include "platform/ui/Selectable.h"
#include "sdk/crosspromo/samples/LoadRandomlyByButtonClick.h"
#include "sdk/crosspromo/views/CrossPromoCard.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::AshveldModule {
namespace {

using LoadRandomPromoByButtonClickSample::LoadRandomlyByButtonClick;
using Views::CrossPromoCard;

class Cards : public Toskel::testing::ShippedContentFixture {};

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
