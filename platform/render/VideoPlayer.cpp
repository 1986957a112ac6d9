/*
 * Takes a video player through idle, preparing, prepared and playing, and reads a video's size
 * from its MP4 header. A request to prepare only changes the state; the next update opens the
 * file, picks the size and raises one of the two signals. A play request that comes too early is
 * kept in a flag until preparation ends. Stopping resets state, flag and size together.
 */
#include "platform/render/VideoPlayer.h"

#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/serialization/Fields.h"

namespace engine::render {

namespace {

constexpr std::string_view kTag = "Video";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

// The first byte is the highest: 00 00 01 00 gives 256. The cast keeps bytes from 0x80 up from
// sign-extending over the higher bits. Callers check that the range lies inside `bytes`.
std::uint64_t ReadBigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// One box of an MP4 file: its type and payload.
struct Box {
  std::string_view type;
  std::string_view payload;
};

// The boxes directly inside `bytes`, handed to `visit` until it returns true; a damaged size ends
// the walk.
template <class Visit>
bool EachBox(std::string_view bytes, Visit visit) {
  std::size_t at = 0;
  while (bytes.size() - at >= 8) {
    std::uint64_t size = ReadBigEndian(bytes, at, 4);
    std::size_t header = 8;
    // A size of 1 means the real one follows the type as 64 bits, making the header 16 bytes; 0
    // means the box runs to the end.
    if (size == 1) {
      if (bytes.size() - at < 16) return false;
      size = ReadBigEndian(bytes, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = bytes.size() - at;
    }
    // The size counts the header too. This check makes `at` grow by at least 8 each turn and never
    // pass the end, so the loop ends and its subtraction can't wrap.
    if (size < header || size > bytes.size() - at) return false;
    if (visit(Box{bytes.substr(at + 4, 4), bytes.substr(at + header, size - header)})) return true;
    at += size;
  }
  return false;
}

// The file's "moov" box, read without the media data around it; empty when there is none.
std::string ReadMovieBox(std::ifstream& file) {
  char header[16];
  while (file.read(header, 8)) {
    std::uint64_t size = ReadBigEndian(std::string_view(header, 8), 0, 4);
    std::uint64_t headerSize = 8;
    if (size == 1) {
      if (!file.read(header + 8, 8)) return {};
      size = ReadBigEndian(std::string_view(header, 16), 8, 8);
      headerSize = 16;
    }
    const bool movie = std::string_view(header + 4, 4) == "moov";
    if (size == 0) {  // to the end of the file
      // Nothing can follow a box that runs to the end of the file, so there is no movie box left
      // to find.
      if (!movie) return {};
      return std::string(std::istreambuf_iterator<char>(file), {});
    }
    if (size < headerSize) return {};
    const std::uint64_t payload = size - headerSize;
    if (movie) {
      // Tested before the string is made, since a damaged size could ask for a huge allocation.
      if (payload > (64u << 20)) return {};  // no header is that large
      std::string box(payload, '\0');
      if (!file.read(box.data(), std::streamsize(payload))) return {};
      return box;
    }
    file.seekg(std::streamoff(payload), std::ios::cur);
  }
  return {};
}

std::string FilePath(const std::string& url) {
  constexpr std::string_view kFileScheme = "file://";
  return url.starts_with(kFileScheme) ? url.substr(kFileScheme.size()) : url;
}

}  // namespace

namespace detail {

// Expects the payload of the movie box, not a whole file. A visitor that returns true ends both
// walks, so the first track with a size wins.
VideoSize ReadMp4VideoSize(std::string_view bytes) {
  VideoSize size;
  EachBox(bytes, [&](const Box& track) {
    if (track.type != "trak") return false;
    return EachBox(track.payload, [&](const Box& header) {
      if (header.type != "tkhd" || header.payload.empty()) return false;
      // Version 1 stores two times and the duration as 64 bits instead of 32, which moves the size
      // 12 bytes further.
      const std::size_t at = header.payload[0] == 1 ? 88 : 76;
      if (header.payload.size() < at + 8) return false;
      // Sizes are 16.16 fixed point; the shift drops the fraction, so 0x05000000 gives 1280.
      const int width = int(ReadBigEndian(header.payload, at, 4) >> 16);
      const int height = int(ReadBigEndian(header.payload, at + 4, 4) >> 16);
      if (width <= 0 || height <= 0) return false;  // a sound track
      size = {width, height};
      return true;
    });
  });
  return size;
}

}  // namespace detail

void VideoPlayer::DeclareFields(FieldList<VideoPlayer>& fields) {
  fields.Add("url", &VideoPlayer::url_).Add("isLooping", &VideoPlayer::looping_);
}

void VideoPlayer::setUrl(std::string url) {
  if (url == url_) return;
  // Comes before the new url is stored, so the log line names the video that was playing.
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::Prepare() {
  if (state_ == State::Idle) state_ = State::Preparing;
}

void VideoPlayer::Play() {
  if (isPrepared()) {
    StartPlaying();
    return;
  }
  playWhenPrepared_ = true;
  Prepare();
}

void VideoPlayer::Stop() {
  if (state_ == State::Playing) Log::Debug(kTag, "Stop " + url_);
  state_ = State::Idle;
  playWhenPrepared_ = false;
  width_ = 0;
  height_ = 0;
}

std::shared_ptr<Texture> VideoPlayer::targetTexture() const {
  return target_ && !target_->destroyed() ? target_ : nullptr;
}

void VideoPlayer::OnUpdate() {
  if (state_ == State::Preparing) FinishPreparing();
}

void VideoPlayer::FinishPreparing() {
  const std::string path = FilePath(url_);
  std::ifstream file(path, std::ios::binary);
  if (url_.empty() || !file) {
    // Reset before the signal, so a handler that calls Prepare() or Play() starts a new attempt at
    // a later update.
    state_ = State::Idle;
    playWhenPrepared_ = false;
    const std::string why = url_.empty() ? "no url" : std::strerror(errno);
    errorReceived_.Emit(*this, "Can't open video " + url_ + ": " + why);
    return;
  }
  detail::VideoSize size = detail::ReadMp4VideoSize(ReadMovieBox(file));
  // Testing the width is enough: the reader sets both sides or neither.
  if (size.width == 0) size = {kDefaultWidth, kDefaultHeight};
  width_ = size.width;
  height_ = size.height;
  // Set before the signal, so handlers can read the size, and a Play() from one starts at once;
  // the check after it then finds Playing and does not start again.
  state_ = State::Prepared;
  prepared_.Emit(*this);
  // A handler may have stopped the player, or asked it to play.
  if (state_ == State::Prepared && playWhenPrepared_) StartPlaying();
}

void VideoPlayer::StartPlaying() {
  playWhenPrepared_ = false;
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  Log::Debug(kTag, "Play " + url_ + (looping_ ? " (looping)" : ""));
}

}  // namespace engine::render
