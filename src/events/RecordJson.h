#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameRecords.h"

namespace QuendraGame::detail {

// Reads one field when it is there; a field of the wrong kind throws, so the loader keeps its default.
template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}

inline nlohmann::json BoardToJson(const std::optional<GridRows>& board) {
    return board ? nlohmann::json(*board) : nlohmann::json(nullptr);
}

inline void ReadBoard(const nlohmann::json& j, std::optional<GridRows>& out) {
    auto it = j.find("matrixData");
    if (it == j.end() || it->is_null())
        out.reset();
    else
        out = it->get<GridRows>();
}

}  // namespace QuendraGame::detail
