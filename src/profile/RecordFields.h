#pragma once
#include <cstdint>
#include <limits>

namespace Quendra {

// Item counts are unsigned 16-bit: they stop at 0 and at the maximum instead of wrapping.
inline std::uint16_t SaturateItemCount(std::int64_t value) {
    if (value < 0) return 0;
    if (value > std::numeric_limits<std::uint16_t>::max()) return std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(value);
}

}  // namespace Quendra
