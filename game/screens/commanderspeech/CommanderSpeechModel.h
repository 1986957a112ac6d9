#pragma once
// Models::CommanderSpeechModel: the commander's briefing popup: the text it types out.

#include <functional>
#include <string>

namespace Models {

class CommanderSpeechModel {
 public:
  // Run when the player closes the popup.
  std::function<void()> CloseAction;
  // The commander's text.
  std::string textSpeech;
};

}  // namespace Models
