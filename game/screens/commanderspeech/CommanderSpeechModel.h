#pragma once
// Models::CommanderSpeechModel: the commander's briefing before a level: the text it types out
// and what runs once it has closed, both set by the opener.

#include <functional>
#include <string>

namespace Models {

class CommanderSpeechModel {
 public:
  // Closes the briefing with CloseAction as the close callback.
  void Close();

  // Run when the briefing has closed.
  std::function<void()> CloseAction;
  // The commander's text.
  std::string textSpeech;
};

}  // namespace Models
