#pragma once
// PNG files made in memory, for tests and benchmarks that decode images (link PkgConfig::STB).

#include <stb_image_write.h>

#include <cstdint>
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

}  // namespace engine::render::testing
