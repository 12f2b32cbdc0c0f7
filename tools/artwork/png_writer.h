// Writes 8-bit, non-interlaced PNG files with nothing in them but the header, the pixels and
// the end, so that the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

enum class PngColor { Rgba, Rgb };

// Encodes rows of RGBA bytes; Rgb drops the alpha channel (the pixels must then be opaque).
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba,
                               PngColor color);

}  // namespace artwork
