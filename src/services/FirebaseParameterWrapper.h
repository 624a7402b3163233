#pragma once
#include <cstdint>
#include <string>

#include "platform/analytics/JsonLine.h"

namespace Parlow::Scripts::Log {

// One typed analytics parameter, so callers never touch the analytics service's own types. Immutable
// once made; the service knows three value types, so a float is widened to a double.
class FirebaseParameterWrapper {
public:
    FirebaseParameterWrapper() = default;
    FirebaseParameterWrapper(std::string key, std::string param) : mParameter{std::move(key), std::move(param)} {}
    FirebaseParameterWrapper(std::string key, const char* param) : mParameter{std::move(key), std::string(param)} {}
    FirebaseParameterWrapper(std::string key, std::int64_t param) : mParameter{std::move(key), param} {}
    FirebaseParameterWrapper(std::string key, std::int32_t param)
        : mParameter{std::move(key), static_cast<std::int64_t>(param)} {}
    FirebaseParameterWrapper(std::string key, double param) : mParameter{std::move(key), param} {}
    FirebaseParameterWrapper(std::string key, float param)
        : mParameter{std::move(key), static_cast<double>(param)} {}

    const analytics::Parameter& Parameter() const { return mParameter; }

private:
    analytics::Parameter mParameter;
};

}  // namespace Parlow::Scripts::Log
