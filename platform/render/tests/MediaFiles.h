#pragma once
// Image and video files made in memory, for tests and benchmarks of what reads them: PNG bytes
// (link PkgConfig::STB) and the header of an MP4 file.

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::testing {

// A `width` x `height` PNG, every pixel opaque with the red value `red` and a pattern in green and
// blue, so that it does not compress to nothing.
inline std::vector<std::uint8_t> PngBytes(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = red;
    pixels[i + 1] = std::uint8_t(i * 7 / 4);
    pixels[i + 2] = std::uint8_t((i / 4) % 251);
    pixels[i + 3] = 255;
  }
  std::vector<std::uint8_t> bytes;
  auto append = [](void* out, void* data, int size) {
    auto* target = static_cast<std::vector<std::uint8_t>*>(out);
    auto* begin = static_cast<std::uint8_t*>(data);
    target->insert(target->end(), begin, begin + size);
  };
  stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4);
  return bytes;
}

// An MP4 file with a media-data box and a movie header holding one sound track (no size) and one
// video track of `width` x `height`, its track header of `version` 0 or 1.
inline std::string Mp4Bytes(int width, int height, int version = 0) {
  auto box = [](const std::string& type, const std::string& payload) {
    std::string out(4, '\0');
    const std::uint32_t size = std::uint32_t(payload.size() + 8);
    for (int i = 0; i < 4; ++i) out[i] = char((size >> (24 - 8 * i)) & 0xff);
    return out + type + payload;
  };
  auto trackHeader = [&](int w, int h) {
    std::string payload(version == 1 ? 96 : 84, '\0');
    payload[0] = char(version);
    const std::size_t at = version == 1 ? 88 : 76;
    for (int i = 0; i < 4; ++i) {
      payload[at + i] = char(((std::uint32_t(w) << 16) >> (24 - 8 * i)) & 0xff);
      payload[at + 4 + i] = char(((std::uint32_t(h) << 16) >> (24 - 8 * i)) & 0xff);
    }
    return box("tkhd", payload);
  };
  return box("ftyp", "isom") + box("mdat", std::string(1000, 'x')) +
         box("moov", box("mvhd", std::string(100, '\0')) + box("trak", trackHeader(0, 0)) +
                         box("trak", trackHeader(width, height)));
}

}  // namespace engine::render::testing
