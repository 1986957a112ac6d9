#pragma once
// A markdown view: markdown source shown through a text widget as its rich text.
//
//   auto* view = object.AddComponent<ui::MarkdownView>();
//   view->setTarget(bodyText);
//   view->setSource("# Privacy\n\nWe use **your** data. [More](https://example.org)");
//   bodyText->text();   // "<size=150%><b>Privacy</b></size>\n\nWe use <b>your</b> data. <link=...>More</link>"
//
// Headings are bold and larger (150 % for level 1 down to 100 %), paragraphs end with an empty
// line, list items start with "• " (or their number), emphasis is <i>, strong <b>, struck <s>,
// links <link=address>. Tags written in the source (HTML or rich text alike) show as written:
// each '<' of the source becomes the text widget's "<lt>". Entities &amp; &lt; &gt; &quot; &#39;
// and &nbsp; are read; others show as written.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

// The rich text of a markdown source.
std::string MarkdownToRichText(std::string_view markdown);

class MarkdownView : public Component {
 public:
  static void DeclareFields(FieldList<MarkdownView>& fields);

  const std::string& source() const { return source_; }
  // Stores the source and writes its rich text into the target.
  void setSource(std::string source);
  Text* target() const { return target_.get(); }
  void setTarget(Text* text);

 protected:
  void OnCreate() override { Render(); }

 private:
  void Render();

  std::string source_;
  Ref<Text> target_;
};

}  // namespace engine::ui
