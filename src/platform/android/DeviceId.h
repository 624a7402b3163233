#pragma once
#include <string>

namespace android {

// The device's unique identifier on a desktop: 32 random hexadecimal digits made on first use and
// kept in the data folder ("device_id"), so it stays the same from run to run. A missing or
// malformed file gets a new id; when it cannot be written, the id lasts for this run (one line).
class DeviceId {
public:
    static constexpr const char* kFileName = "device_id";
    static std::string Get();
    static bool IsWellFormed(const std::string& id);
    // Forgets the id of this run (the file stays), as a restart would.
    static void ResetForTesting();
};

}  // namespace android
