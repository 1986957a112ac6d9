/*
 * Writes a rank into whichever of the icon and text widgets exist.
 */
#include "game/screens/rankup/RankView.h"

namespace Views {

void RankView::Rank(const Models::RankItem& rank) {
  if (engine::ui::Image* icon = _icon.get()) icon->setSprite(rank.thumbnail.path());
  if (engine::ui::Text* text = _text.get()) {
    std::string title = rank.Title();
    for (char& c : title) {
      // Bytes outside a to z pass unchanged: "Elite 2" becomes "ELITE 2".
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    text->setText(title);
  }
}

}  // namespace Views
