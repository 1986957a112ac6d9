/*
 * Turns rich text into plain characters and link spans, lays those characters out in boxes of
 * equal width, and finds the link under a point. Both setters parse at once, so the plain text and
 * links always follow the source text. Boxes are not stored: each link search with links present
 * rebuilds them from the current rectangle, font size and alignment. Positions in plain_ are the
 * shared index that ties link spans, lines and boxes together.
 */
#include "platform/ui/Text.h"

#include <array>
#include <optional>
#include <string_view>

namespace engine::ui {
namespace {

// These tags are recognised only to be dropped from the plain text; they leave no styling behind
// in the parse.
constexpr std::array<std::string_view, 6> kStyleTags = {"b", "i", "u", "s", "color", "size"};

bool IsStyleTag(std::string_view name) {
  for (std::string_view tag : kStyleTags) {
    if (name == tag) return true;
  }
  return false;
}

std::string Unquote(std::string_view value) {
  // Strips one pair of matching quotes; a value with a quote at one end only, or two different
  // ones, is kept as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

struct Tag {
  bool closing = false;
  std::string name;
  std::string value;
};

// The tag starting at text[at] == '<', or none when the brackets hold no tag we know.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at, std::size_t& end) {
  std::size_t close = text.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(at + 1, close - at - 1);
  Tag tag;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  std::size_t equals = body.find('=');
  // Without an equals sign the position is npos, and the name is the whole body.
  tag.name = std::string(body.substr(0, equals));
  if (equals != std::string_view::npos) tag.value = Unquote(body.substr(equals + 1));
  if (tag.name != "link" && !IsStyleTag(tag.name)) return std::nullopt;
  // A closing tag with a value, such as </link=x>, is refused and so stays visible as text.
  if (tag.closing && equals != std::string_view::npos) return std::nullopt;
  end = close + 1;
  return tag;
}

}  // namespace

void Text::setText(std::string text) {
  text_ = std::move(text);
  Parse();
}

void Text::setRichText(bool value) {
  richText_ = value;
  Parse();
}

void Text::Parse() {
  plain_.clear();
  links_.clear();
  if (!richText_) {
    plain_ = text_;
    return;
  }
  int openLink = -1;
  // Fills in the span once its end is known, as the entry is added with length 0. "Go
  // <link=a>here</link>!" gives the plain text "Go here!" and a link at character 3 with length 4.
  auto closeLink = [&] {
    if (openLink < 0) return;
    TextLink& link = links_[std::size_t(openLink)];
    link.length = int(plain_.size()) - link.firstCharacter;
    link.text = plain_.substr(std::size_t(link.firstCharacter));
    openLink = -1;
  };
  for (std::size_t i = 0; i < text_.size();) {
    std::size_t end = 0;
    if (text_[i] == '<') {
      // The escape for a literal bracket: "<lt>b>" shows as "<b>". The bracket goes straight to
      // the output, so it cannot open a tag.
      if (text_.compare(i, 4, "<lt>") == 0) {
        plain_.push_back('<');
        i += 4;
        continue;
      }
      if (auto tag = ReadTag(text_, i, end)) {
        if (tag->name == "link") {
          closeLink();  // links do not nest: a new one ends the open one
          if (!tag->closing) {
            links_.push_back({tag->value, {}, int(plain_.size()), 0});
            openLink = int(links_.size()) - 1;
          }
        }
        i = end;
        continue;
      }
    }
    // Reached by unrecognised brackets too, one character at a time, so "a < b" comes through
    // unchanged.
    plain_.push_back(text_[i++]);
  }
  // A link never closed runs to the end of the text.
  closeLink();
}

std::vector<Rect> Text::CharacterBoxes() const {
  const float advance = fontSize_ * 0.5f;
  const float lineHeight = fontSize_ * lineSpacing_;
  Rect area;
  if (auto* rect = FindComponent<RectTransform>()) area = rect->rect();
  // Without a rectangle, or with one of no width, lines break only at newlines.
  const bool wraps = area.width > 0;

  // Break into lines of character indices.
  std::vector<std::vector<int>> lines(1);
  float lineWidth = 0;
  for (std::size_t i = 0; i < plain_.size(); ++i) {
    char c = plain_[i];
    if (c == '\n') {
      // The newline keeps its place in a line so that it gets a box position like any other
      // character.
      lines.back().push_back(int(i));
      lines.emplace_back();
      lineWidth = 0;
      continue;
    }
    if (wraps && c != ' ' && (i == 0 || plain_[i - 1] == ' ' || plain_[i - 1] == '\n')) {
      std::size_t wordEnd = plain_.find_first_of(" \n", i);
      if (wordEnd == std::string::npos) wordEnd = plain_.size();
      float wordWidth = float(wordEnd - i) * advance;
      // At width 100 and advance 10, "hello world" breaks before "world": 60 + 50 exceeds 100.
      // Requiring a non-empty line lets a word wider than the area overflow instead of leaving a
      // blank line before it. The small margin absorbs float rounding.
      if (lineWidth > 0 && lineWidth + wordWidth > area.width + 1e-3f) {
        lines.emplace_back();
        lineWidth = 0;
      }
    }
    lines.back().push_back(int(i));
    lineWidth += advance;
  }

  float blockHeight = float(lines.size()) * lineHeight;
  // The y axis points up, so lines are placed downward from here. In an area from -50 to 50, two
  // lines of 24 aligned to the middle start at 50 - 52 * 0.5 = 24 and end at -24.
  float top = area.y + area.height - (area.height - blockHeight) * AlignmentDown(alignment_);

  std::vector<Rect> boxes(plain_.size());
  for (std::size_t line = 0; line < lines.size(); ++line) {
    int shown = 0;
    for (int index : lines[line]) shown += plain_[std::size_t(index)] == '\n' ? 0 : 1;
    float width = float(shown) * advance;
    float x = area.x + (area.width - width) * AlignmentAcross(alignment_);
    float y = top - float(line + 1) * lineHeight;
    for (int index : lines[line]) {
      if (plain_[std::size_t(index)] == '\n') {
        boxes[std::size_t(index)] = {x, y, 0, 0};
        continue;
      }
      boxes[std::size_t(index)] = {x, y, advance, lineHeight};
      x += advance;
    }
  }
  return boxes;
}

int Text::FindLinkAtLocal(Vector2 localPoint) const {
  if (links_.empty()) return -1;
  std::vector<Rect> boxes = CharacterBoxes();
  for (std::size_t link = 0; link < links_.size(); ++link) {
    const TextLink& entry = links_[link];
    for (int i = entry.firstCharacter; i < entry.firstCharacter + entry.length; ++i) {
      const Rect& box = boxes[std::size_t(i)];
      // Skips newlines by their zero width; Contains includes edges, so their empty boxes could
      // otherwise match. On an edge shared by two links, the earlier link wins.
      if (box.width > 0 && box.Contains(localPoint)) return int(link);
    }
  }
  return -1;
}

int Text::FindLinkAt(Vector2 screenPoint, const render::Camera* camera) const {
  auto* rect = sceneObject().FindComponent<RectTransform>();
  // With no RectTransform there is no plane to meet a camera's ray, so just the case without a
  // camera can be answered, taking the screen point as a world point.
  if (!rect) return camera ? -1 : FindLinkAt(screenPoint);
  std::optional<Vector2> local = rect->LocalPointUnder(screenPoint, camera);
  return local ? FindLinkAtLocal(*local) : -1;
}

int Text::FindLinkAt(Vector2 worldPoint) const {
  Transform self = transform();
  Vector3 local = self.InverseTransformPoint({worldPoint.x, worldPoint.y, self.position().z});
  return FindLinkAtLocal({local.x, local.y});
}

}  // namespace engine::ui
