#pragma once
// A video player as state: it opens a video file, prepares it (learns its size) and plays it into
// a target texture. Headless runs decode no frames; playing is state and a Debug line on the engine
// log (tag "Video"), and a window front end may show it.
//
//   auto* player = screen.AddComponent<engine::render::VideoPlayer>();
//   player->setUrl(path);                  // a file path, or "file://" and one
//   player->setLooping(true);
//   preparedConnection = player->prepared().Connect([](engine::render::VideoPlayer& source) { ... });
//   player->Prepare();                     // prepared or errorReceived at the next frame
//
// Preparation ends in the frame after Prepare() (or Play() unprepared): a file that can't be
// opened raises errorReceived with "Can't open video <url>: <why>"; any other is prepared with its
// size: the track header's of an MP4 / QuickTime file, 1280 x 720 for other formats. Play() on an
// unprepared player prepares it and plays once prepared. Stop() stops and forgets the
// preparation, as does a new url. A disabled player prepares nothing until enabled again.
// Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/base/Signal.h"
#include "platform/render/Texture.h"

namespace engine::render {

class VideoPlayer : public Component {
 public:
  static void DeclareFields(FieldList<VideoPlayer>& fields);

  const std::string& url() const { return url_; }
  // A different url stops the player and forgets its preparation.
  void setUrl(std::string url);
  bool isLooping() const { return looping_; }
  void setLooping(bool looping) { looping_ = looping; }

  // Starts preparing the file at url (nothing when prepared or preparing already).
  void Prepare();
  bool isPrepared() const { return state_ == State::Prepared || state_ == State::Playing; }
  // Plays; an unprepared player prepares first and plays once prepared.
  void Play();
  bool isPlaying() const { return state_ == State::Playing; }
  // Stops playing and forgets the preparation (a pending one with it).
  void Stop();

  // The prepared video's size in pixels (0 before preparation).
  int width() const { return width_; }
  int height() const { return height_; }

  // Where frames are drawn; none when not set or destroyed.
  std::shared_ptr<Texture> targetTexture() const;
  void setTargetTexture(std::shared_ptr<Texture> texture) { target_ = std::move(texture); }

  // Raised with this player when a preparation completes, and when one fails (with the message).
  Sink<void(VideoPlayer&)> prepared() { return prepared_; }
  Sink<void(VideoPlayer&, const std::string&)> errorReceived() { return errorReceived_; }

 protected:
  void OnUpdate() override;

 private:
  enum class State { Idle, Preparing, Prepared, Playing };
  void FinishPreparing();
  void StartPlaying();

  std::string url_;
  bool looping_ = false;
  State state_ = State::Idle;
  bool playWhenPrepared_ = false;
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<Texture> target_;
  Signal<void(VideoPlayer&)> prepared_;
  Signal<void(VideoPlayer&, const std::string&)> errorReceived_;
};

namespace detail {
// The first video track's size in an MP4 / QuickTime file's header ("moov" / "trak" / "tkhd"); 0 x 0
// when the bytes hold none.
struct VideoSize {
  int width = 0;
  int height = 0;
};
VideoSize ReadMp4VideoSize(std::string_view bytes);
}  // namespace detail

}  // namespace engine::render
