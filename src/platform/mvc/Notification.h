#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <utility>

namespace mvc {

// A message between the parts of the application: a name, an untyped body and an optional type.
class Notification {
public:
    explicit Notification(std::string name, std::any body = {}, std::string type = {})
        : mName(std::move(name)), mBody(std::move(body)), mType(std::move(type)) {}

    const std::string& GetName() const { return mName; }
    const std::any& GetBody() const { return mBody; }
    const std::string& GetType() const { return mType; }
    bool HasBody() const { return mBody.has_value(); }

    void SetBody(std::any body) { mBody = std::move(body); }
    void SetType(std::string type) { mType = std::move(type); }

private:
    std::string mName;
    std::any mBody;
    std::string mType;
};

// The body as a T, or null when it is absent or of another kind; never throws.
// The kind must match exactly: a double body is not a float.
template <class T>
const T* BodyAs(const Notification& note) {
    return std::any_cast<T>(&note.GetBody());
}

// The body as a T, or the fallback when it is absent or of another kind.
template <class T>
T BodyOr(const Notification& note, T fallback) {
    const T* p = BodyAs<T>(note);
    return p ? *p : std::move(fallback);
}

// A whole-number body, 32 or 64 bits, as a 32-bit value; false when the body is not one.
inline bool BodyAsInt(const Notification& note, std::int32_t& out) {
    if (const auto* i = BodyAs<std::int32_t>(note)) {
        out = *i;
        return true;
    }
    if (const auto* l = BodyAs<std::int64_t>(note)) {
        out = static_cast<std::int32_t>(*l);
        return true;
    }
    return false;
}

}  // namespace mvc
