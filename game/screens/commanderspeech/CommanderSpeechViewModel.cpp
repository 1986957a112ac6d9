/*
 * Runs the briefing as two routines started side by side in Bind, one typing the text and one
 * closing on a timer. The timer and the background tap both end in the model's Close, which finds
 * the screen through the UI module and hands it CloseAction.
 */
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"

#include "game/ui/UIModule.h"
#include "platform/tween/Tweens.h"

namespace Models {

void CommanderSpeechModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* popup = module ? module->Get<ViewModels::CommanderSpeechViewModel>() : nullptr) popup->Close(CloseAction);
}

}  // namespace Models

namespace ViewModels {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
  // Tested from the highest lead byte down, since each range also passes the tests below it: 0xE2
  // gives 3, 0xC3 gives 2.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void CommanderSpeechViewModel::Bind() {
  Views::CommanderSpeechView* shown = View();
  if (auto* background = shown->BlackBackgroundButton.get()) {
    backgroundClicked_ = background->onClick.AddListener([this] { BackGroundClose(); });
  }
  if (engine::SceneObject panel = shown->SpeechPanel) {
    panel.transform().setLocalScale({0, 1, 1});
    engine::tween::ScaleX(panel.transform(), 1, kUnfoldSeconds).SetEase(engine::tween::Ease::OutBack).SetUnscaledTime(true);
  }
  if (auto* hint = shown->ClickToContinue.get()) hint->sceneObject().SetActive(false);
  typing_ = StartRoutine(TypeSpeech(Model->textSpeech));
  autoClose_ = StartRoutine(AutoClose());
}

void CommanderSpeechViewModel::Unbind() {
  backgroundClicked_.Disconnect();
  StopRoutine(typing_);
  StopRoutine(autoClose_);
}

void CommanderSpeechViewModel::BackGroundClose() {
  if (auto* text = View()->CommenderSpeechText.get()) text->setText("");
  Model->Close();
}

engine::Routine CommanderSpeechViewModel::TypeSpeech(std::string text) {
  if (auto* speech = View()->CommenderSpeechText.get()) speech->setText("");
  co_await engine::WaitGameSeconds(kTypingDelay);
  for (std::size_t at = 0; at < text.size();) {
    // Whole sequences are appended, so no half character is shown; the minimum keeps a sequence
    // cut off at the end of the text within bounds.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    if (auto* speech = View()->CommenderSpeechText.get()) speech->setText(speech->text() + text.substr(at, length));
    at += length;
    co_await engine::WaitGameSeconds(kCharacterSeconds);
  }
  if (auto* hint = View()->ClickToContinue.get()) hint->sceneObject().SetActive(true);
}

// Counts from Bind, not from the end of the typing: after the 0.5 s delay, 7 s at 0.01 s a
// character leave room for at most about 700 characters.
engine::Routine CommanderSpeechViewModel::AutoClose() {
  co_await engine::WaitGameSeconds(kAutoCloseSeconds);
  Model->Close();
}

}  // namespace ViewModels
