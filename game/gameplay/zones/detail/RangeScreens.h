#pragma once
// What the range's targets and catcher write to the screens: the touch blocker, the top bar's
// head-distance read-out, its range coin counter and coin panel, and the end popup. Each does
// nothing when the screen or the widget is not there.

#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace zones::range {

// The screen manager's touch blocker shown or hidden.
void ShowBlocker(bool shown);
// The read-out's text, and its colour when given.
void SetHeadText(const std::string& text);
void SetHeadText(const std::string& text, engine::Color color);
// Where the read-out stands; zero without it.
engine::Vector3 HeadTextPosition();
void ShowHeadIndicator();
// The top bar's range coin counter counts to `coins`.
void SetPolygonMoney(int coins);
// The top bar's range coin panel shown or hidden.
void ShowCase(bool shown);
// The range end popup, its coin text set to `coins`.
void OpenEndPopup(int coins);
// The localized text of `key`, "" without one.
std::string Localized(std::string_view key);

}  // namespace zones::range
