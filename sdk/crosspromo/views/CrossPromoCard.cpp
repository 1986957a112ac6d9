/*
 * Takes a promotion card through loading, showing and letting go of its media. Enabling a
 * self-loading card, or calling Load on a manual one, subscribes to the module's state; once that
 * is Initialized and promotions may be shown, a promotion is chosen and given to the image or the
 * video view. An image is shown at once, a video when its view reports ready, if need be after a
 * download. The title, impression and click all read the chosen crossPromo. Reset undoes a load
 * and must come before the next one.
 */
#include "sdk/crosspromo/views/CrossPromoCard.h"

#include "platform/web/WebRequest.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/crosspromo/Ashveld.h"

namespace QuillmoorGames::AshveldModule::Views {

using Toskel::InitializationResult;

void CrossPromoCard::DeclareFields(engine::FieldList<CrossPromoCard>& fields) {
  fields.Add("content", &CrossPromoCard::content)
      .Add("image", &CrossPromoCard::image)
      .Add("video", &CrossPromoCard::video)
      .Add("titleText", &CrossPromoCard::titleText)
      .Add("button", &CrossPromoCard::button)
      .Add("resolution", &CrossPromoCard::resolution)
      .Add("loadManually", &CrossPromoCard::loadManually)
      .Add("showPinnedPromo", &CrossPromoCard::showPinnedPromo)
      .Add("playVideo", &CrossPromoCard::playVideo)
      .Add("promoMap", &CrossPromoCard::promoMap);
}

// Connected once and kept while the card is disabled. A view or button assigned after this point
// gets no handler.
void CrossPromoCard::OnCreate() {
  if (CrossPromoVideoView* view = video.get()) {
    videoReady_ = view->VideoReady().Connect([this] { OnVideoReady(); });
    videoError_ = view->VideoError().Connect([this](const std::string& message) { OnVideoError(message); });
  }
  if (engine::ui::Button* pressed = button.get()) clicked_ = pressed->onClick.AddListener([this] { OnButtonClick(); });
}

void CrossPromoCard::OnEnabled() {
  // Only Reset clears loaded, so a card loaded while disabled keeps its promotion when enabled.
  if (loaded) return;
  if (loadManually) {
    HideContent();
    return;
  }
  FollowModuleState();
}

void CrossPromoCard::OnDisabled() { Reset(); }

void CrossPromoCard::OnDestroyed() {
  videoReady_.Disconnect();
  videoError_.Disconnect();
  clicked_.Disconnect();
}

void CrossPromoCard::Load() {
  if (!loadManually) return;
  Reset();
  FollowModuleState();
}

void CrossPromoCard::OnButtonClick() {
  if (crossPromo) Ashveld::Click(*crossPromo);
}

void CrossPromoCard::HideContent() {
  if (content) content.SetActive(false);
}

void CrossPromoCard::Reset() {
  // showVideo still names the view the last load used, so it must be read before it is cleared
  // below; otherwise a playing video would not be stopped.
  if (showVideo) {
    if (CrossPromoVideoView* view = video.get()) view->Stop();
  } else if (CrossPromoImageView* view = image.get()) {
    view->Unload();
  }
  loaded = false;
  showVideo = false;
  StopRoutine(downloadAndPlayVideoRoutine);
  stateSubscription_.Disconnect();
}

void CrossPromoCard::FollowModuleState() {
  // With the module already started the handler runs at once, so Load() can have shown an image by
  // the time it returns.
  stateSubscription_ = Ashveld::Instance().State().Subscribe(this, &CrossPromoCard::OnAshveldInitializationStateChanged);
}

void CrossPromoCard::OnAshveldInitializationStateChanged(bool, const InitializationResult& state) {
  if (state != InitializationResult::Initialized || !Ashveld::CanShowCrossPromo()) {
    HideContent();
    return;
  }
  InternalLoad();
}

void CrossPromoCard::InternalLoad() {
  if (showPinnedPromo) {
    crossPromo = Ashveld::GetPinnedPromo();
  } else if (promoMap.empty()) {
    crossPromo = Ashveld::GetRandomPromo();
  } else {
    crossPromo = Ashveld::GetMappedPromo(promoMap);
  }
  // With no promotion the content stays as it was and loaded stays false, so the next enabling
  // tries again.
  if (!crossPromo) return;
  sentImpression = false;
  if (playVideo) {
    LoadVideo();
  } else {
    LoadImage();
  }
}

void CrossPromoCard::LoadImage() {
  loaded = true;
  showVideo = false;
  ShowTitle();
  CrossPromoImageView* view = image.get();
  if (!view || !view->LoadImage(*crossPromo, resolution)) return;
  SendImpressionOnce();
  if (content) content.SetActive(true);
}

void CrossPromoCard::LoadVideo() {
  loaded = true;
  showVideo = true;
  ShowTitle();
  CrossPromoVideoView* view = video.get();
  // False means there is no video to play yet, so it is downloaded first.
  if (!view || view->LoadVideo(*crossPromo)) return;
  StopRoutine(downloadAndPlayVideoRoutine);
  downloadAndPlayVideoRoutine = StartRoutine(DownloadThenLoadVideo(*crossPromo));
}

// Takes the promotion by value, since crossPromo may be replaced while the routine waits.
engine::Routine CrossPromoCard::DownloadThenLoadVideo(Models::CrossPromo promo) {
  if (std::shared_ptr<engine::web::Operation> download = Ashveld::DownloadVideo(promo)) {
    auto done = engine::WaitUntilTrue([download] { return download->isDone(); });
    co_await done;
  } else {
    co_await engine::NextFrame();
  }
  // The download's completion records the file in the frame it ends.
  co_await engine::NextFrame();
  if (CrossPromoVideoView* view = video.get()) view->LoadVideo(promo);
}

void CrossPromoCard::SendImpressionOnce() {
  if (sentImpression) return;
  // Cleared for each load, so a repeated ready signal within one load sends nothing more.
  sentImpression = true;
  Ashveld::SendImpression(*crossPromo);
}

void CrossPromoCard::ShowTitle() {
  if (engine::ui::Text* title = titleText.get()) title->setText(crossPromo->title);
}

void CrossPromoCard::OnVideoReady() {
  if (!crossPromo) return;
  SendImpressionOnce();
  if (content) content.SetActive(true);
}

void CrossPromoCard::OnVideoError(const std::string& message) { Utilities::Extensions::Error(this, message); }

}  // namespace QuillmoorGames::AshveldModule::Views
