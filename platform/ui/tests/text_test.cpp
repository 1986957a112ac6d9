#include "platform/ui/Text.h"

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

TEST(Text, RichTextKeepsLinksAndStripsOnlyKnownTags) {
  Engine engine;
  auto* text = SceneObject::Create("Consent").AddComponent<Text>();
  text->setText("Read <b>our</b> <link=\"privacy\">privacy <color=#ff0000>policy</color></link> and "
                "<link=terms>terms</link> <unknown> a<b");
  EXPECT_EQ(text->plainText(), "Read our privacy policy and terms <unknown> a<b");
  ASSERT_EQ(text->links().size(), 2u);
  EXPECT_EQ(text->links()[0].id, "privacy");
  EXPECT_EQ(text->links()[0].text, "privacy policy");
  EXPECT_EQ(text->links()[1].id, "terms");
  EXPECT_EQ(text->links()[1].firstCharacter, 28);

  text->setRichText(false);
  EXPECT_EQ(text->plainText(), text->text());
  EXPECT_TRUE(text->links().empty());
}

class TextTest : public UiTest {};

TEST_F(TextTest, TheLinkUnderATapIsFoundAcrossWrappedLines) {
  // 20 px font: characters 10 px wide, lines 20 px high; 100 px wide box holds 10 characters.
  RectTransform* rect = Widget("Consent", {100, 100, 100, 100});
  auto* text = rect->sceneObject().AddComponent<Text>();
  text->setFontSize(20);
  text->setText("See the <link=privacy>privacy</link> page");
  // Lines: "See the " then "privacy " then "page", from the top edge (y = 200) down.
  struct Case {
    const char* name;
    Vector2 point;
    int link;
  };
  const Case cases[] = {
      {"first line, before the link", {105, 195}, -1},
      {"the link's first letter on the second line", {105, 175}, 0},
      {"the link's last letter", {165, 175}, 0},
      {"the space after the link", {175, 175}, -1},
      {"the third line", {105, 155}, -1},
      {"outside the box", {105, 250}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text->FindLinkAt(c.point), c.link);
  }
  // Centred, the second line "privacy " (80 px with its blank) starts 10 px in.
  text->setAlignment(Alignment::UpperCenter);
  EXPECT_EQ(text->FindLinkAt({108, 175}), -1);
  EXPECT_EQ(text->FindLinkAt({118, 175}), 0);
}

}  // namespace
}  // namespace engine::ui
