#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bundle {

enum class PictureFormat { Unknown, Png, Jpeg };

// Reads the pixel size from a PNG IHDR or JPEG SOF header, without decoding the picture.
// Unknown (and 0 x 0) when the bytes are neither, or the header is cut short.
PictureFormat ReadPictureSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

}  // namespace bundle
