/*
 * Turns names, numbers and key/value parameters into JSON text at the end of a caller's string. A
 * value is written by the type its variant holds, a parameter becomes a two-element array, and the
 * list forms join those arrays with commas. The string is not cleared, so a caller builds one line
 * from several calls.
 */
#include "JsonLine.h"

#include "platform/save/JsonWriter.h"

namespace analytics {

// The save files' writer already escapes text and keeps doubles typed; the lines share it.
void AppendJsonString(std::string& out, std::string_view text) { save::detail::AppendString(out, text); }

void AppendJsonInt(std::string& out, std::int64_t v) { save::detail::AppendInt(out, v); }

void AppendJsonDouble(std::string& out, double v) { save::detail::AppendDouble(out, v); }

void AppendJsonValue(std::string& out, const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) AppendJsonString(out, *s);
    else if (const auto* i = std::get_if<std::int64_t>(&v)) AppendJsonInt(out, *i);
    else AppendJsonDouble(out, std::get<double>(v));
}

void AppendJsonParam(std::string& out, const Parameter& p) {
    out += '[';
    AppendJsonString(out, p.key);
    out += ',';
    AppendJsonValue(out, p.value);
    out += ']';
}

void AppendJsonParams(std::string& out, const Parameter* params, std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        AppendJsonParam(out, params[i]);
    }
    out += ']';
}

// The pointers are dereferenced unchecked, so none may be null; a count of 0 gives "[]".
void AppendJsonParams(std::string& out, const Parameter* const* params, std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        AppendJsonParam(out, *params[i]);
    }
    out += ']';
}

}  // namespace analytics
