#pragma once
// CrossPromoVideoView: plays a promotion's video through a video player into a render texture
// that a raw image shows: the cached download, else (with UseLocalVideoWhileDownloading) the video
// shipped with the app. VideoReady is raised at each completed preparation, VideoError with the
// player's message. The render texture follows the video's size: it is made again only when a
// prepared video's size differs from it. Main thread.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Graphic.h"
#include "sdk/crosspromo/models/CrossPromo.h"

namespace QuillmoorGames::AshveldModule::Views {

class CrossPromoVideoView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CrossPromoVideoView>& fields);

  engine::Sink<void()> VideoReady() { return videoReady_; }
  engine::Sink<void(const std::string&)> VideoError() { return videoError_; }

  // Plays the promotion's video: the cached one (true); not cached, with
  // UseLocalVideoWhileDownloading on, the shipped one (true) or, without one, nothing (false).
  // With the setting off and nothing cached: false, so the caller downloads it first.
  bool LoadVideo(const Models::CrossPromo& crossPromo);
  // Plays videoPath, looping: at once when the player is prepared, else once it is.
  void PrepareAndPlayVideo();
  // Playing is no longer wanted: a pending preparation won't play, a playing video stops.
  void Stop();
  // Waits for the promotion's video download, then plays videoPath unless playing is wanted already.
  engine::Routine DownloadPrepareAndPlayRoutine(Models::CrossPromo crossPromo);

  engine::Ref<engine::ui::RawImage> image;
  engine::Ref<engine::render::VideoPlayer> videoPlayer;
  bool play = false;
  std::string videoPath;
  std::shared_ptr<engine::render::RenderTexture> videoTexture;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void OnPrepareCompleted(engine::render::VideoPlayer& source);
  void OnErrorReceived(engine::render::VideoPlayer& source, const std::string& message);

  engine::Signal<void()> videoReady_;
  engine::Signal<void(const std::string&)> videoError_;
  engine::ScopedConnection prepareCompleted_, errorReceived_;
};

}  // namespace QuillmoorGames::AshveldModule::Views
