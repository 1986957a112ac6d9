/*
 * Turns markdown into the tagged text a Text widget shows, by letting md4c walk the source while
 * callbacks append to one string. md_parse calls them in document order, and each casts its user
 * pointer back to the Writer that MarkdownToRichText keeps on its stack. Block callbacks handle
 * line breaks, list markers and heading tags, span callbacks the inline tags, and OnText the
 * characters between. MarkdownView converts its whole source again whenever the source or the
 * target is set.
 */
#include "platform/ui/MarkdownView.h"

#include <md4c.h>

#include <algorithm>
#include <vector>

#include "platform/engine/ObjectFieldCodecs.h"

namespace engine::ui {
namespace {

struct Writer {
  std::string out;
  std::vector<int> listCounters;  // per open list: the next number, or -1 for bullets
  std::string href;

  // Source text has to pass through here so that its '<' cannot open a tag. Tags made by the
  // callbacks are appended to out directly, since they must stay tags.
  void Escaped(std::string_view text) {
    for (char c : text) {
      if (c == '<') {
        out += "<lt>";
      } else {
        out += c;
      }
    }
  }
  // Makes sure an empty line follows a block, however many blocks close at once. "a" gains two
  // newlines, "a\n" gains one and "a\n\n" stays as it is, so a quote closing right after its
  // paragraph adds nothing. Empty output stays empty.
  void EndBlock() {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty()) return;
    if (out.size() < 2 || out.substr(out.size() - 2) != "\n\n") out += out.back() == '\n' ? "\n" : "\n\n";
  }
};

// md4c gives a pointer and a size without a terminator, so the size must go along.
std::string Attribute(const MD_ATTRIBUTE& attribute) { return std::string(attribute.text, attribute.size); }

int EnterBlock(MD_BLOCKTYPE type, void* detail, void* user) {
  auto& writer = *static_cast<Writer*>(user);
  switch (type) {
    case MD_BLOCK_H: {
      static constexpr const char* kSizes[] = {"150%", "130%", "120%", "110%", "105%", "100%"};
      // Level 2 picks kSizes[1], "130%". The clamp keeps the index inside the six entries.
      const unsigned level = std::clamp(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level, 1u, 6u);
      writer.out += std::string("<size=") + kSizes[level - 1] + "><b>";
      break;
    }
    case MD_BLOCK_UL: writer.listCounters.push_back(-1); break;
    case MD_BLOCK_OL: writer.listCounters.push_back(int(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start)); break;
    case MD_BLOCK_LI: {
      // An item ending in a paragraph has already left an empty line, so a newline is added only
      // after other text, such as a parent item whose nested list starts here.
      if (!writer.out.empty() && writer.out.back() != '\n') writer.out += '\n';
      if (writer.listCounters.empty()) writer.listCounters.push_back(-1);  // md4c opens a list first
      // Two spaces for each enclosing list: none at the outer level, four at the third.
      writer.out.append(2 * (writer.listCounters.size() - 1), ' ');
      // A reference, so the increment lasts until the next item: a list starting at 3 writes 3,
      // then 4. A nested list counts in its own entry.
      int& counter = writer.listCounters.back();
      writer.out += counter < 0 ? "\u2022 " : std::to_string(counter++) + ". ";
      break;
    }
    default: break;
  }
  // A nonzero return would make md4c stop parsing, so all the callbacks end with 0.
  return 0;
}

int LeaveBlock(MD_BLOCKTYPE type, void*, void* user) {
  auto& writer = *static_cast<Writer*>(user);
  switch (type) {
    case MD_BLOCK_H:
      writer.out += "</b></size>";
      writer.EndBlock();
      break;
    case MD_BLOCK_P:
    case MD_BLOCK_CODE:
    case MD_BLOCK_HTML:
    case MD_BLOCK_QUOTE:
    case MD_BLOCK_HR:
    case MD_BLOCK_TABLE: writer.EndBlock(); break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
      writer.listCounters.pop_back();
      // A nested list adds no empty line of its own when it closes, because the outer list goes
      // on.
      if (writer.listCounters.empty()) writer.EndBlock();
      break;
    default: break;
  }
  return 0;
}

int EnterSpan(MD_SPANTYPE type, void* detail, void* user) {
  auto& writer = *static_cast<Writer*>(user);
  switch (type) {
    case MD_SPAN_EM: writer.out += "<i>"; break;
    case MD_SPAN_STRONG: writer.out += "<b>"; break;
    case MD_SPAN_DEL: writer.out += "<s>"; break;
    case MD_SPAN_U: writer.out += "<u>"; break;
    case MD_SPAN_A: {
      std::string href = Attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
      std::replace(href.begin(), href.end(), '>', ' ');  // a '>' would end the tag early
      writer.out += "<link=\"" + href + "\">";
      break;
    }
    default: break;
  }
  return 0;
}

int LeaveSpan(MD_SPANTYPE type, void*, void* user) {
  auto& writer = *static_cast<Writer*>(user);
  switch (type) {
    case MD_SPAN_EM: writer.out += "</i>"; break;
    case MD_SPAN_STRONG: writer.out += "</b>"; break;
    case MD_SPAN_DEL: writer.out += "</s>"; break;
    case MD_SPAN_U: writer.out += "</u>"; break;
    case MD_SPAN_A: writer.out += "</link>"; break;
    default: break;
  }
  return 0;
}

int OnText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
  auto& writer = *static_cast<Writer*>(user);
  const std::string_view part(text, size);
  switch (type) {
    case MD_TEXT_BR: writer.out += '\n'; break;
    case MD_TEXT_SOFTBR: writer.out += ' '; break;
    case MD_TEXT_NULLCHAR: writer.out += "\xEF\xBF\xBD"; break;
    case MD_TEXT_ENTITY: {
      static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
          {"&amp;", "&"}, {"&lt;", "<lt>"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"}};
      // The match is exact. A decoded "&lt;" gives the widget's escape, since a bare '<' would
      // open a tag, and an entity outside the table, such as "&copy;", is written unchanged.
      auto known = std::find_if(std::begin(kEntities), std::end(kEntities), [&](const auto& entity) { return entity.first == part; });
      if (known != std::end(kEntities)) {
        writer.out += known->second;
      } else {
        writer.Escaped(part);
      }
      break;
    }
    // Code and raw HTML arrive here as well, so their tags show as text.
    default: writer.Escaped(part); break;
  }
  return 0;
}

}  // namespace

std::string MarkdownToRichText(std::string_view markdown) {
  Writer writer;
  writer.out.reserve(markdown.size() + markdown.size() / 8);
  MD_PARSER parser{};
  parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS;
  parser.enter_block = &EnterBlock;
  parser.leave_block = &LeaveBlock;
  parser.enter_span = &EnterSpan;
  parser.leave_span = &LeaveSpan;
  parser.text = &OnText;
  // The callbacks run before md_parse returns, so they may write to the local writer.
  md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &writer);
  while (!writer.out.empty() && (writer.out.back() == '\n' || writer.out.back() == ' ')) writer.out.pop_back();
  return writer.out;
}

void MarkdownView::setSource(std::string source) {
  source_ = std::move(source);
  Render();
}

void MarkdownView::setTarget(Text* text) {
  target_ = text;
  Render();
}

void MarkdownView::Render() {
  // Without a target nothing is written, but source_ is kept, so source and target can be set in
  // either order.
  if (Text* text = target_.get()) text->setText(MarkdownToRichText(source_));
}

void MarkdownView::DeclareFields(FieldList<MarkdownView>& fields) {
  fields.Add("source", &MarkdownView::source_).Add("target", &MarkdownView::target_);
}

}  // namespace engine::ui
