// Writes a Windows icon file holding one image as a 24-bit uncompressed bitmap with its
// 1-bit transparency mask, the form that every Windows version and Qt's icon reader accept.
#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

// Pixels at least half opaque are shown; the rest are masked out.
std::vector<uint8_t> encodeIco(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace artwork
