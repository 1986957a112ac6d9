/*
 * Drives the privacy popups from the display call to their destruction, and the address checks
 * against a local HTTPS server. A display call makes a view from the template that fits the
 * screen, frames then play its opening and closing clips, and the tests read the result from the
 * active view, the event manager, the captured log and the opened addresses. Clips and input move
 * on only as the tests run frames, so each expectation depends on how much time was run before it.
 * The tests also write to the live settings to switch templates, modes and the back key.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/render/Display.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::PrivacyPolicyPopup {
namespace {

using namespace Toskel::testing;
using Toskel::Managers::GlobalEventsManager;

// The shipped popups over the shipped settings.
class PrivacyPopup : public ShippedContentFixture {
 protected:
  PrivacyPopup() { GlobalEventsManager::Inject(); }
  // A reference and not a copy: what a test writes here is what the next display call or key press
  // works with.
  PrivacyPolicyConfig& config = *PrivacyPolicy::Config();
  // Escape plays the part of the Android back key. The tap is seen by the popups only in the frame
  // that follows it.
  void PressBack() {
    engine.input().TapKey(engine::KeyCode::Escape);
    RunFrame();
  }
};

// A square screen counts as portrait: 1200 x 1200 gives the same template as 1080 x 1920, and only
// a width above the height gives the wide one.
TEST_F(PrivacyPopup, TheScreensShapePicksTheTemplate) {
  struct Case {
    engine::Vector2 screen;
    const char* popup;
  };
  const Case cases[] = {{{1080, 1920}, "PrivacyPolicyPortrait"},
                        {{1920, 1080}, "PrivacyPolicyWideScreen"},
                        {{1200, 1200}, "PrivacyPolicyPortrait"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    engine::render::Display::setSize(c.screen);
    PrivacyPolicy::DisplayTermsAndConditions();
    PrivacyPolicyView* view = PrivacyPolicy::ActiveView();
    // Stops the test here on a null view, since the lines below dereference it.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sceneObject().name(), c.popup);
    EXPECT_EQ(view->Title(), "Terms & Conditions");
    EXPECT_EQ(view->Text(), PrivacyPolicy::TermsAndConditionsText());
    EXPECT_NE(view->markdownRenderer->target()->text().find("<size=150%><b>Terms & Conditions</b></size>"),
              std::string::npos);
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "PrivacyPolicyView");
  }
}

TEST_F(PrivacyPopup, EachDisplayMakesAPopupAndCloseActivePopupClosesTheLastThroughItsClosingClip) {
  int closing = 0;
  // Declared after the counter it captures by reference, so it disconnects before the counter goes
  // out of scope.
  engine::ScopedConnection heard = PrivacyPolicyView::OnClosing().Connect([&] { ++closing; });
  PrivacyPolicy::DisplayPrivacyPolicy();
  // A Ref turns false once its object is destroyed, which is how the checks below tell a closed
  // popup from a living one.
  engine::Ref<PrivacyPolicyView> first = PrivacyPolicy::ActiveView();
  PrivacyPolicy::DisplayPrivacyPolicy();
  engine::Ref<PrivacyPolicyView> second = PrivacyPolicy::ActiveView();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Title(), "Privacy Policy");
  RunSeconds(0.5);  // opened

  PrivacyPolicy::CloseActivePopup();
  // The closing signal is sent by the call itself, before any frame of the clip has run.
  EXPECT_EQ(closing, 1);
  RunSeconds(0.1);
  EXPECT_TRUE(second);  // the closing clip is 0.2 s long; its last instant destroys the popup
  // Brings the time since the close to 0.1 + 0.2 = 0.3 s, past the end of the 0.2 s clip.
  RunSeconds(0.2);
  EXPECT_FALSE(second);
  // The older popup stays open, yet the next close call doesn't fall back to it: only the popup
  // displayed last counts as active.
  EXPECT_TRUE(first);
  PrivacyPolicy::CloseActivePopup();  // the last one is gone: nothing
  EXPECT_EQ(closing, 1);
}

TEST_F(PrivacyPopup, TheBackKeyClosesEveryPopupWhenTheSettingsAllowIt) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    // Set before the popups are made, so both passes hold whether the setting is read at display
    // or at the key press.
    config._androidSystemBackButtonEnabled = enabled;
    PrivacyPolicy::DisplayPrivacyPolicy();
    engine::Ref<PrivacyPolicyView> first = PrivacyPolicy::ActiveView();
    PrivacyPolicy::DisplayTermsAndConditions();
    engine::Ref<PrivacyPolicyView> second = PrivacyPolicy::ActiveView();
    RunSeconds(0.5);
    PressBack();
    RunSeconds(0.5);
    // With the setting off both popups survive the key; with it on a single press removes both,
    // not just the newer one.
    EXPECT_EQ(bool(first), !enabled);
    EXPECT_EQ(bool(second), !enabled);
    if (!enabled) {
      EXPECT_EQ(GlobalEventsManager::ActiveUI(), "PrivacyPolicyView");
      // Closed by hand so that the second pass starts without popups and the check after this
      // block holds in both passes.
      first->Close();
      second->Close();
      RunSeconds(0.5);
    }
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), std::nullopt);
  }
}

TEST_F(PrivacyPopup, WithoutATemplateNothingShowsAndWebPageModeOpensTheBrowser) {
  // A wide screen makes the lookup need the very template that the next line clears.
  engine::render::Display::setSize({1920, 1080});
  config.wideScreenTemplate = {};
  PrivacyPolicy::DisplayPrivacyPolicy();
  EXPECT_EQ(PrivacyPolicy::ActiveView(), nullptr);
  // Compares the whole list, so a second line from this source would fail the test as well.
  EXPECT_EQ(LinesOf(capture, "PrivacyPolicy"),
            std::vector<Line>{Error("No wideScreenTemplate is set; the popup can't be shown.")});

  // The wide template is still unset here, which shows that web page mode doesn't need one.
  config.SetMode(RedirectMode::OpenWebpage);
  config.termsAndConditionsURL.url = "https://example.org/terms.html";
  PrivacyPolicy::DisplayTermsAndConditions();
  EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://example.org/terms.html"});
}

TEST_F(PrivacyPopup, AnAddressCheckAsksForItsContentTypeOverHttps) {
  engine::web::testing::LoopbackServer server(engine::web::testing::Scheme::Https);
  // The client checks the server's certificate against this file; without it the HTTPS requests
  // would fail before any status or content type came back.
  engine::web::WebClient::Current().setCaFile(server.caFile());
  server.Route("/policy.html", 200, "text/html; charset=utf-8", "<p>policy</p>");
  server.Route("/policy.md", 200, "text/markdown", "# policy");
  server.Route("/gone.html", 404, "text/html", "<p>gone</p>");
  struct Case {
    std::string url;
    bool markdown;
    bool valid;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"  ", false, false, "Invalid URL! URL cannot be empty!"},
      {"http://127.0.0.1/policy.html", false, false, "Invalid URL! URL must start with 'https://'"},
      {"see https://127.0.0.1/policy.html", false, false, "Invalid URL! URL must start with 'https://'"},
      {server.Url("/gone.html"), false, false, "Invalid URL. Request responded with status code: NotFound"},
      {server.Url("/policy.md"), false, false, "Invalid URL! URL must return a html file!"},
      {server.Url("/policy.html"), true, false, "Invalid URL! URL must return a markdown file!"},
      {" " + server.Url("/policy.html") + " ", false, true, "Valid URL!"},
      {server.Url("/policy.md"), true, true, "Valid URL!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HtmlUrl html;
    MarkdownUrl markdown;
    // The cast gives both branches the common base type; two different derived types wouldn't
    // combine in one conditional expression.
    CheckedUrl& record = c.markdown ? static_cast<CheckedUrl&>(markdown) : html;
    record.url = c.url;
    // Called on the concrete record, since the kind of record decides which content type is
    // accepted.
    engine::Task<void> check = c.markdown ? markdown.Validate() : html.Validate();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames are run so that the task can move on. The ten-second limit turns a check that hangs
    // into failed expectations instead of an endless loop.
    while (!check.isCompleted() && std::chrono::steady_clock::now() < until) {
      RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(record.message, c.message);
    EXPECT_EQ(record.valid, c.valid);
    EXPECT_EQ(record.type, c.valid ? MessageType::Info : MessageType::Error);
  }
  // A check asks for headers alone, so no policy text is downloaded just to test an address.
  for (const auto& request : server.requests()) {
    EXPECT_EQ(request.method, "HEAD");
    EXPECT_TRUE(request.Header("Accept") == "text/html" || request.Header("Accept") == "text/markdown");
  }
}

}  // namespace
}  // namespace QuillmoorGames::PrivacyPolicyPopup
