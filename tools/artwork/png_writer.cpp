// PNG encoding: per-row adaptive filtering and zlib compression at its highest level.
#include "png_writer.h"

#include <QByteArray>

#include <array>
#include <cstdlib>

namespace artwork {

namespace {

// Table-driven CRC-32 with the reflected polynomial, started at all ones. The caller inverts the
// result, as putChunk does. The table is built once, on the first call.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0xffffffffu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return crc;
}

// Big-endian, as PNG stores every integer: 13 becomes 00 00 00 0d.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

// The length counts the body alone, while the CRC covers the four type bytes and the body but not
// the length. `type` must point at four characters.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    putU32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putU32(out, crc32(typed.data(), typed.size()) ^ 0xffffffffu);
}

// Ties go to a, then to b. For a=10, b=20, c=15: p=15, pa=5, pb=5, pc=0, so c wins.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<uint8_t>(a);
    }
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filters one row with each of the five filters and keeps the one whose bytes, read as signed,
// add up to the least: the usual heuristic, and it decides the same way every time.
std::vector<uint8_t> filterRow(const uint8_t* row, const uint8_t* previous, size_t size,
                               int bytesPerPixel) {
    std::vector<uint8_t> best;
    // -1 means no filter scored yet. Only a strictly lower score replaces the best, so on a tie
    // the lower filter type is kept.
    long bestScore = -1;
    for (uint8_t type = 0; type < 5; ++type) {
        std::vector<uint8_t> out{type};
        long score = 0;
        for (size_t i = 0; i < size; ++i) {
            // Neighbours outside the image count as zero: left of the first pixel, and above the
            // first row.
            const int a = i >= static_cast<size_t>(bytesPerPixel) ? row[i - bytesPerPixel] : 0;
            const int b = previous ? previous[i] : 0;
            const int c = previous && i >= static_cast<size_t>(bytesPerPixel)
                              ? previous[i - bytesPerPixel]
                              : 0;
            int predicted = 0;
            switch (type) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // Integer average of the two non-negative bytes, rounded down.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    break;
            }
            // Wraps modulo 256: a byte of 5 predicted as 10 is stored as 251. Type 0 leaves
            // predicted at 0, so the byte is kept as it is.
            const uint8_t value = static_cast<uint8_t>(row[i] - predicted);
            out.push_back(value);
            // Adds the byte's distance from zero as a signed value, so 251 scores 5.
            score += value < 128 ? value : 256 - value;
        }
        if (bestScore < 0 || score < bestScore) {
            bestScore = score;
            best = std::move(out);
        }
    }
    return best;
}

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba,
                               PngColor color) {
    const int channels = color == PngColor::Rgba ? 4 : 3;
    const size_t rowSize = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> pixels;
    pixels.reserve(rowSize * height);
    // Takes the first `channels` bytes of each 4-byte input pixel, which drops alpha for Rgb.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        pixels.insert(pixels.end(), rgba.begin() + i, rgba.begin() + i + channels);
    }

    QByteArray filtered;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + rowSize * y;
        // The first row has no row above it, so filters 2 to 4 see zeros there.
        const uint8_t* previous = y > 0 ? row - rowSize : nullptr;
        const std::vector<uint8_t> f = filterRow(row, previous, rowSize, channels);
        // Each row becomes one filter-type byte followed by rowSize filtered bytes.
        filtered.append(reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size()));
    }
    // qCompress puts the uncompressed length in front of the zlib stream; PNG wants the
    // stream alone.
    const QByteArray compressed = qCompress(filtered, 9).mid(4);

    // The fixed eight-byte PNG signature.
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    // IHDR first, then all the compressed data in one IDAT, then IEND.
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::vector<uint8_t>(compressed.begin(), compressed.end()));
    // An empty body gives length 0 and a CRC over the type bytes alone.
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace artwork
