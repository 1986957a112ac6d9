#pragma once
// A text widget: a string, its colour and size, and rich-text markup with links.
//
//   auto* consent = object.AddComponent<ui::Text>();
//   consent->setText("Read our <link=\"privacy\">privacy policy</link>.");
//   if (auto link = consent->FindLinkAt(tapPoint); link >= 0) Open(consent->links()[link].id);
//
// Rich text (on by default) understands <b> <i> <u> <s> <color=...> <size=...> <link=id> and
// their closing tags; any other text in angle brackets is shown as written, and "<lt>" shows a
// "<" that starts no tag (so "<lt>b>" shows "<b>"). With rich text off the string is shown as written.
//
// Layout is headless and monospaced: each character is fontSize / 2 wide and a line is
// fontSize * lineSpacing high; words wrap at the rectangle's width (when it has one) and at
// newlines; lines align by `alignment` inside the RectTransform's rectangle. The window front end
// draws with real font metrics; the tap test uses this layout.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::render {
class Camera;
}  // namespace engine::render

namespace engine::ui {

struct TextLink {
  std::string id;
  std::string text;        // the shown characters of the link
  int firstCharacter = 0;  // index into plainText()
  int length = 0;
};

class Text : public Graphic {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Text>& fields);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
  bool richText() const { return richText_; }
  void setRichText(bool value);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment) { alignment_ = alignment; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }
  // The material the font is drawn with (an asset path; empty: the font's own).
  const std::string& fontMaterial() const { return fontMaterial_; }
  void setFontMaterial(std::string material) { fontMaterial_ = std::move(material); }

  // The shown characters: the text without its markup.
  const std::string& plainText() const { return plain_; }
  const std::vector<TextLink>& links() const { return links_; }
  // The box of each character of plainText() in the widget's local space (newlines get an
  // empty box).
  std::vector<Rect> CharacterBoxes() const;
  // The index into links() of the link under a world-space point (a screen point in a
  // screen-space canvas), or -1.
  int FindLinkAt(Vector2 worldPoint) const;
  // The same, in the widget's local space.
  int FindLinkAtLocal(Vector2 localPoint) const;
  // The link under a tap's screen point, seen through the camera the tap was pressed through
  // (PointerEvent::pressCamera; none for a canvas on the screen), or -1.
  int FindLinkAt(Vector2 screenPoint, const render::Camera* camera) const;

 private:
  void Parse();

  std::string text_;
  std::string font_;
  std::string fontMaterial_;
  int fontSize_ = 14;
  bool richText_ = true;
  Alignment alignment_ = Alignment::UpperLeft;
  float lineSpacing_ = 1;
  std::string plain_;
  std::vector<TextLink> links_;
};

}  // namespace engine::ui
