#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Every JSON file the game reads is refused past this nesting: a deeper value is no file of ours, and
// copying or printing one would exhaust the stack.
constexpr std::size_t kMaxJsonDepth = 64;

// The deepest nesting of brackets outside strings (and outside comments when they are allowed).
std::size_t JsonDepth(std::string_view text, bool comments = false);

// Parses text; false with why when it is not JSON or nests deeper than kMaxJsonDepth.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* why, bool comments = false);

// A JSON library message without its "[json.exception.type_error.302] " tag; the rest says it all.
std::string StripJsonPrefix(const std::string& what);

}  // namespace engine
