/*
 * Brings a promotion's video to the screen in two steps: a request stores the path and has the
 * player prepare it, then the player's prepared signal attaches the render texture and starts
 * playback. The play flag carries the wish to play from one step to the other, so a stop during
 * preparation holds the start back. The second step depends on the connections made at creation.
 */
#include "sdk/crosspromo/views/CrossPromoVideoView.h"

#include <algorithm>
#include <cctype>

#include "platform/web/WebRequest.h"
#include "sdk/crosspromo/Ashveld.h"

namespace QuillmoorGames::AshveldModule::Views {

void CrossPromoVideoView::DeclareFields(engine::FieldList<CrossPromoVideoView>& fields) {
  fields.Add("image", &CrossPromoVideoView::image).Add("videoPlayer", &CrossPromoVideoView::videoPlayer);
}

void CrossPromoVideoView::OnCreate() {
  engine::render::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  prepareCompleted_ = player->prepared().Connect([this](engine::render::VideoPlayer& source) { OnPrepareCompleted(source); });
  errorReceived_ = player->errorReceived().Connect(
      [this](engine::render::VideoPlayer& source, const std::string& message) { OnErrorReceived(source, message); });
}

void CrossPromoVideoView::OnDestroyed() {
  prepareCompleted_.Disconnect();
  errorReceived_.Disconnect();
  // This view made the texture, so it destroys it, after disconnecting the signal whose handler
  // could make another.
  if (videoTexture) videoTexture->Destroy();
}

bool CrossPromoVideoView::LoadVideo(const Models::CrossPromo& crossPromo) {
  if (Ashveld::IsVideoAvailable(crossPromo)) {
    std::optional<std::string> path = Ashveld::GetVideoPath(crossPromo);
    std::string cached = path.value_or("");
    if (cached != videoPath) videoPath = std::move(cached);
    PrepareAndPlayVideo();
    return true;
  }
  std::shared_ptr<AshveldConfig> config = Ashveld::Config();
  if (!config || !config->UseLocalVideoWhileDownloading) return false;
  const std::string& local = crossPromo.localVideoPath;
  // all_of is true for an empty string, so an empty path and an all-space one both count as no
  // shipped video. The unsigned char parameter keeps isspace defined for bytes above 127.
  if (std::all_of(local.begin(), local.end(), [](unsigned char c) { return std::isspace(c) != 0; })) return false;
  videoPath = Ashveld::GetLocalVideoPath(crossPromo).value_or("");
  PrepareAndPlayVideo();
  return true;
}

void CrossPromoVideoView::PrepareAndPlayVideo() {
  // Set before preparing, since OnPrepareCompleted starts playback only when it is true.
  play = true;
  engine::render::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  player->setLooping(true);
  player->setUrl(videoPath);
  if (player->isPrepared()) {
    player->Play();
  } else {
    player->Prepare();
  }
}

void CrossPromoVideoView::Stop() {
  engine::render::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  if (!player->isPrepared()) {
    play = false;
  } else if (player->isPlaying()) {
    player->Stop();
  }
}

engine::Routine CrossPromoVideoView::DownloadPrepareAndPlayRoutine(Models::CrossPromo crossPromo) {
  if (std::shared_ptr<engine::web::Operation> download = Ashveld::DownloadVideo(crossPromo)) {
    auto done = engine::WaitUntilTrue([download] { return download->isDone(); });
    co_await done;
  }
  // When LoadVideo has already started the shipped video, play is true and that video isn't
  // interrupted by the finished download.
  if (!play) PrepareAndPlayVideo();
}

void CrossPromoVideoView::OnPrepareCompleted(engine::render::VideoPlayer& source) {
  videoReady_.Emit();
  // A 1280x720 texture is reused for another 1280x720 video, but destroyed and made again for a
  // 1920x1080 one.
  if (videoTexture && (videoTexture->width() != source.width() || videoTexture->height() != source.height())) {
    videoTexture->Destroy();
    videoTexture.reset();
  }
  if (!videoTexture) videoTexture = std::make_shared<engine::render::RenderTexture>(source.width(), source.height(), 0);
  if (engine::ui::RawImage* shown = image.get()) shown->setTextureObject(videoTexture);
  source.setTargetTexture(videoTexture);
  if (play) source.Play();
}

void CrossPromoVideoView::OnErrorReceived(engine::render::VideoPlayer&, const std::string& message) {
  videoError_.Emit(message);
}

}  // namespace QuillmoorGames::AshveldModule::Views
