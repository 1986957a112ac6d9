/*
 * Checks the conversion of Markdown into the markup that the Text widget understands. A table
 * compares the converted strings, then one case runs a source through MarkdownView into a real
 * Text widget, to show that escaped tags survive the widget's own parsing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/MarkdownView.h"
#include "platform/ui/tests/UiFixture.h"

namespace engine::ui {
namespace {

TEST(MarkdownToRichText, BlocksAndSpansBecomeRichTextAndTagsInTheSourceShowAsWritten) {
  struct Case {
    const char* markdown;
    const char* richText;
  };
  // Entities are decoded before angle brackets are escaped: "&lt;i&gt;" becomes "<i>" and then
  // "<lt>i>", while "&copy;" stays as written. A single newline turns into a space unless two
  // spaces precede it.
  const Case cases[] = {
      {"# Title\n\nSome *soft* and **strong** ~~old~~ text.",
       "<size=150%><b>Title</b></size>\n\nSome <i>soft</i> and <b>strong</b> <s>old</s> text."},
      {"### Small", "<size=120%><b>Small</b></size>"},
      {"one\ntwo  \nthree", "one two\nthree"},
      {"- a\n- b\n\n1. c\n2. d", "\u2022 a\n\u2022 b\n\n1. c\n2. d"},
      {"Read [the policy](https://example.org/p?a=1).", "Read <link=\"https://example.org/p?a=1\">the policy</link>."},
      {"<b>not bold</b> and <color=red>x</color>", "<lt>b>not bold<lt>/b> and <lt>color=red>x<lt>/color>"},
      {"<div>\nblock\n</div>", "<lt>div>\nblock\n<lt>/div>"},
      {"a &amp; b &lt;i&gt; &copy;", "a & b <lt>i> &copy;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markdown);
    EXPECT_EQ(MarkdownToRichText(c.markdown), c.richText);
  }
}

TEST(MarkdownToRichText, TheTextWidgetShowsEscapedTagsAsWritten) {
  testing::UiScene scene;
  SceneObject object = SceneObject::Create("Body");
  auto* text = object.AddComponent<Text>();
  auto* view = object.AddComponent<MarkdownView>();
  view->setTarget(text);
  view->setSource("**Hi** <b>you</b> [link](https://example.org)");
  // The stars became real markup and vanish from the plain text; the source's own <b> was escaped
  // and stays visible.
  EXPECT_EQ(text->plainText(), "Hi <b>you</b> link");
  ASSERT_EQ(text->links().size(), 1u);
  EXPECT_EQ(text->links()[0].id, "https://example.org");
}

}  // namespace
}  // namespace engine::ui
