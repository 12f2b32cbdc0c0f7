// ICO encoding: directory, BITMAPINFOHEADER, bottom-up BGR rows, then the AND mask.
#include "ico_writer.h"

#include <cstddef>

namespace artwork {

namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeIco(int width, int height, const std::vector<uint8_t>& rgba) {
    // Bitmap rows are padded to whole 32-bit words.
    const uint32_t colorRow = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t maskRow = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    const uint32_t imageSize = 40 + colorRow * height + maskRow * height;

    std::vector<uint8_t> out;
    putU16(out, 0);  // reserved
    putU16(out, 1);  // icon
    putU16(out, 1);  // one image
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(height));
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    putU16(out, 1);    // planes
    putU16(out, 24);   // bits per pixel
    putU32(out, imageSize);
    putU32(out, 6 + 16);

    putU32(out, 40);
    putU32(out, static_cast<uint32_t>(width));
    putU32(out, static_cast<uint32_t>(height) * 2);  // the colour bitmap and the mask
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);  // BI_RGB: uncompressed
    putU32(out, colorRow * height + maskRow * height);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);

    auto shown = [&](int x, int y) {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] >= 128;
    };
    for (int y = height - 1; y >= 0; --y) {
        uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Masked pixels are black so that the AND-then-XOR drawing leaves the desktop as is.
            if (shown(x, y)) {
                out.insert(out.end(), {p[2], p[1], p[0]});
            } else {
                out.insert(out.end(), {0, 0, 0});
            }
        }
        out.insert(out.end(), colorRow - written, 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < width; ++x) {
            if (!shown(x, y)) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace artwork
