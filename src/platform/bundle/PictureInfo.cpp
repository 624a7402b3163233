/*
 * Finds a picture's width and height from its leading bytes. ReadPictureSize tries the PNG
 * signature first, then walks the JPEG segments until a frame header turns up. The helpers put
 * together big-endian numbers and recognise that header.
 */
#include "PictureInfo.h"

#include <algorithm>

namespace bundle {

namespace {
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int Be16(const std::uint8_t* p) { return (int(p[0]) << 8) | p[1]; }

bool IsStartOfFrame(std::uint8_t m) {
    // SOF0..SOF15, but C4 (huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
}  // namespace

PictureFormat ReadPictureSize(const std::uint8_t* d, std::size_t n, int& width, int& height) {
    width = height = 0;
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && std::equal(kPng, kPng + 8, d)) {
        if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return PictureFormat::Unknown;
        std::uint32_t w = Be32(d + 16), h = Be32(d + 20);
        // Both sizes must fit an int: 0x7FFFFFFF is the largest value the casts below can keep.
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return PictureFormat::Unknown;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return PictureFormat::Png;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (d[i] != 0xFF) return PictureFormat::Unknown;
            std::uint8_t m = d[i + 1];
            if (m == 0xFF) { ++i; continue; }  // fill byte
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { i += 2; continue; }  // no length
            if (m == 0xD9 || m == 0xDA) return PictureFormat::Unknown;  // image data before any frame header
            // The length counts its own two bytes but not the marker. With FF E0 00 10 at offset
            // 2, len is 16 and the next marker is looked for at 2 + 2 + 16 = 20. A length below 2
            // cannot even cover itself.
            int len = Be16(d + i + 2);
            if (len < 2) return PictureFormat::Unknown;
            if (IsStartOfFrame(m)) {
                // The width's second byte sits at i + 8, so nine bytes counted from the marker
                // must be there.
                if (i + 9 > n) return PictureFormat::Unknown;
                height = Be16(d + i + 5);
                width = Be16(d + i + 7);
                if (width == 0 || height == 0) { width = height = 0; return PictureFormat::Unknown; }
                return PictureFormat::Jpeg;
            }
            i += 2 + static_cast<std::size_t>(len);
        }
    }
    return PictureFormat::Unknown;
}

}  // namespace bundle
