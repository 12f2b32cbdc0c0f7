// Renders every file of the window's resource folder, named as the window asks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

struct ArtworkFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// All files, in name order.
std::vector<ArtworkFile> renderArtwork();

}  // namespace artwork
