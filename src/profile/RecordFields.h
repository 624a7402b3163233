#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Quendra {

// Item counts are unsigned 16-bit: they stop at 0 and at the maximum instead of wrapping.
inline std::uint16_t SaturateItemCount(std::int64_t value) {
    if (value < 0) return 0;
    if (value > std::numeric_limits<std::uint16_t>::max()) return std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(value);
}

// Reads one field of a saved record. A missing field keeps its default; one of the wrong kind also
// keeps it, with one stderr line, so a single bad field never costs the whole record.
template <class T>
void ReadField(const nlohmann::json& j, const char* record, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) throw std::invalid_argument("not a bool");
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!it->is_number()) throw std::invalid_argument("not a number");
        }
        field = it->get<T>();
    } catch (const std::exception& e) {
        engine::LogError("profile: field '", name, "' of ", record, " is unreadable (", e.what(), "); keeping its default");
    }
}

// An item count: read wide, then saturated.
inline void ReadItemCount(const nlohmann::json& j, const char* record, const char* name, std::uint16_t& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_unsigned()) {
        const std::uint64_t v = it->get<std::uint64_t>();
        field = v > std::numeric_limits<std::uint16_t>::max() ? std::numeric_limits<std::uint16_t>::max()
                                                              : static_cast<std::uint16_t>(v);
        return;
    }
    if (it->is_number_integer()) {
        field = SaturateItemCount(it->get<std::int64_t>());
        return;
    }
    engine::LogError("profile: field '", name, "' of ", record, " is not a whole number; keeping its default");
}

// The whole record is not an object: every field keeps its default.
inline bool CheckRecord(const nlohmann::json& j, const char* record) {
    if (j.is_object()) return true;
    engine::LogError("profile: saved ", record, " is not a record; using the defaults");
    return false;
}

}  // namespace Quendra
