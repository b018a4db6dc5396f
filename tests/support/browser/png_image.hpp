#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG image read into memory as 8-bit RGBA (libpng), for tests that look
// at the pixels of a screenshot.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row by row from the top, 4 bytes a pixel

  struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
  };
  // The pixel at column x, row y (from the top left); out of the image: a
  // transparent black one.
  Pixel At(int x, int y) const;
};

// Reads a PNG file. On failure returns false and says why in `problem`.
bool ReadPng(const std::string& path, PngImage& image, std::string& problem);

// Writes the part of an image in the rectangle (x, y, width, height),
// clipped to the image, as a PNG file; false when it cannot.
bool WritePngPart(const PngImage& image, int x, int y, int width, int height,
                  const std::string& path);
