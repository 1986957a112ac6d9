// Textures decoded from image bytes, destroyed textures as holders see them, and the video player's
// preparation over files of the test's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/render/tests/MediaFiles.h"
#include "platform/render/tests/RenderFixture.h"

namespace engine::render {
namespace {

using testing::Mp4Bytes;
using testing::PngBytes;

TEST(Textures, DecodeImageBytesOrSayWhyAndStayAsTheyWere) {
  Texture texture(2, 2);
  // Four bytes per pixel: 2 x 2 x 4 makes 16.
  ASSERT_EQ(texture.pixels().size(), 16u);
  ASSERT_TRUE(texture.DecodeImage(PngBytes(3, 5, 200)));
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 5);
  ASSERT_EQ(texture.pixels().size(), 3u * 5 * 4);
  EXPECT_EQ(texture.pixels()[0], 200);
  // The fourth byte is alpha, filled in as fully opaque.
  EXPECT_EQ(texture.pixels()[3], 255);

  // Forty bytes hold the PNG signature (8) and the whole header chunk (25), so the cut falls in a
  // later chunk. The image size can be read but its pixels can't, which is the case where a
  // careless decoder would already have resized the texture.
  const std::vector<std::uint8_t> png = PngBytes(4, 4, 9);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"no bytes", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a cut-off PNG", std::vector<std::uint8_t>(png.begin(), png.begin() + 40)},
  };
  // The cases share the texture left at 3x5 by the good decode above, so each failure must leave
  // size and pixels alone for the next one to pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDecodeResult result = texture.DecodeImage(c.bytes);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(texture.width(), 3) << "left as it was";
    EXPECT_EQ(texture.pixels()[0], 200);
  }
}

TEST(Textures, ADestroyedTextureIsEmptyAndAPlayerTargetingItReadsItAsGone) {
  Engine engine{testing::ShippedContent()};
  auto texture = std::make_shared<Texture>(2, 2);
  ASSERT_TRUE(texture->DecodeImage(PngBytes(8, 8, 1)));
  auto* player = SceneObject::Create("Player").AddComponent<VideoPlayer>();
  player->setTargetTexture(texture);
  EXPECT_EQ(player->targetTexture(), texture);

  texture->Destroy();
  // The test still holds the texture through its shared_ptr, so the object exists. The player
  // reports null because it was destroyed, not because it was freed.
  EXPECT_EQ(player->targetTexture(), nullptr);
  EXPECT_EQ(texture->width(), 0);
  EXPECT_TRUE(texture->pixels().empty());
  EXPECT_FALSE(texture->DecodeImage(PngBytes(2, 2, 1))) << "a destroyed texture stays destroyed";
}

// Gives each test a folder of its own and one player whose signals are written down as text in
// events_, so that a test can compare what happened, and how often, with plain strings.
class Videos : public testing::RenderTest {
 protected:
  Videos() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/video_test_XXXXXX";
    folder_ = mkdtemp(pattern);
    player_ = SceneObject::Create("Player").AddComponent<VideoPlayer>();
    prepared_ = player_->prepared().Connect([this](VideoPlayer& source) {
      EXPECT_EQ(&source, player_);
      events_.push_back("prepared " + std::to_string(source.width()) + "x" + std::to_string(source.height()));
    });
    errors_ = player_->errorReceived().Connect(
        [this](VideoPlayer&, const std::string& message) { events_.push_back("error " + message); });
  }
  ~Videos() override { std::filesystem::remove_all(folder_); }

  std::string File(const std::string& name, const std::string& bytes) {
    std::string path = folder_ + "/" + name;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string folder_;
  VideoPlayer* player_ = nullptr;
  ScopedConnection prepared_, errors_;
  std::vector<std::string> events_;
};

TEST_F(Videos, PreparationEndsAtTheNextFrameWithTheFilesSizeOrAnError) {
  // An MP4 whose track header can be read reports its own size. A file in another format and a
  // truncated MP4 still count as prepared, with 1280x720, and a file that can't be opened gives an
  // error instead.
  struct Case {
    const char* name;
    std::string url;
    std::string expected;
  } cases[] = {
      {"MP4, version-0 track header", File("a.mp4", Mp4Bytes(640, 360, 0)), "prepared 640x360"},
      {"MP4, version-1 track header, as a file URL", "file://" + File("b.mp4", Mp4Bytes(320, 568, 1)), "prepared 320x568"},
      {"another format", File("c.webm", "not an mp4"), "prepared 1280x720"},
      {"a damaged MP4", File("d.mp4", Mp4Bytes(640, 360, 0).substr(0, 1030)), "prepared 1280x720"},
      {"a missing file", folder_ + "/none.mp4", "error Can't open video " + folder_ + "/none.mp4: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player is reused, so the events of the previous case must go first.
    events_.clear();
    player_->setUrl(c.url);
    player_->Prepare();
    EXPECT_TRUE(events_.empty()) << "not in the same frame";
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(events_, std::vector<std::string>{c.expected});
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(events_.size(), 1u) << "once";
  }
}

TEST_F(Videos, PlayPreparesFirstAndStopForgetsThePreparation) {
  player_->setUrl(File("a.mp4", Mp4Bytes(640, 360, 0)));
  player_->setLooping(true);
  // Play on an unprepared player only asks for the preparation; playback begins in the frame that
  // completes it.
  player_->Play();
  EXPECT_FALSE(player_->isPlaying());
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(player_->isPrepared());
  EXPECT_TRUE(player_->isPlaying()) << "played once prepared";

  player_->Stop();
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_FALSE(player_->isPrepared());

  player_->Prepare();
  player_->Stop();  // a pending preparation goes with it
  engine.RunFrame(1.0 / 60);
  // The one event is from the first Play. The preparation cancelled by Stop reported nothing.
  EXPECT_EQ(events_.size(), 1u);

  player_->Prepare();
  engine.RunFrame(1.0 / 60);
  ASSERT_TRUE(player_->isPrepared());
  // The earlier Play does not linger: after Stop, a bare Prepare leaves the player ready but
  // still.
  EXPECT_FALSE(player_->isPlaying()) << "prepared only";
  player_->setUrl(File("b.mp4", Mp4Bytes(10, 10, 0)));
  EXPECT_FALSE(player_->isPrepared()) << "a new url is not prepared";
}

}  // namespace
}  // namespace engine::render
