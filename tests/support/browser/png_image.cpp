/*
 * Moves pixels between PNG files and one packed RGBA buffer through libpng's simplified API. Both
 * directions ask for PNG_FORMAT_RGBA, so libpng converts whatever the file holds and the rest can
 * count on 4 bytes a pixel with no padding between rows.
 */
#include "support/browser/png_image.hpp"

#include <png.h>

#include <algorithm>
#include <cstring>

PngImage::Pixel PngImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // In an image 10 wide, the pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool ReadPng(const std::string& path, PngImage& image, std::string& problem) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    problem = path + ": " + png.message;
    return false;
  }
  // The format must be set between the two read calls: the first fills in the file's own format,
  // the second converts to the one found here.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    problem = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool WritePngPart(const PngImage& image, int x, int y, int width, int height,
                  const std::string& path) {
  // The corner is clamped first so that the room left is never negative: at x = 90 in an image 100
  // wide, a width of 30 becomes 10.
  x = std::clamp(x, 0, image.width);
  y = std::clamp(y, 0, image.height);
  width = std::clamp(width, 0, image.width - x);
  height = std::clamp(height, 0, image.height - y);
  if (width == 0 || height == 0) return false;
  std::vector<std::uint8_t> part(static_cast<std::size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    std::memcpy(&part[static_cast<std::size_t>(row) * width * 4],
                &image.rgba[(static_cast<std::size_t>(y + row) * image.width + x) * 4],
                static_cast<std::size_t>(width) * 4);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, part.data(), 0, nullptr) != 0;
}
