#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace analytics {

// A parameter value as the services know them: text, 64-bit integer or double.
using Value = std::variant<std::string, std::int64_t, double>;

struct Parameter {
    std::string key;
    Value value;
};

// JSON text forms appended to a line, written straight to text because each event builds one on the
// game's thread. Text is escaped and invalid UTF-8 becomes U+FFFD, so every line stays valid JSON; a
// double always carries a "." or an exponent so it reads back as a double; a non-finite double is null.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonInt(std::string& out, std::int64_t v);
void AppendJsonDouble(std::string& out, double v);
void AppendJsonValue(std::string& out, const Value& v);
// [key, value]
void AppendJsonParam(std::string& out, const Parameter& p);
// [[key, value], ...]
void AppendJsonParams(std::string& out, const Parameter* params, std::size_t count);
void AppendJsonParams(std::string& out, const Parameter* const* params, std::size_t count);

}  // namespace analytics
