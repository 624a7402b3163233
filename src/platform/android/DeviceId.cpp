/*
 * Supplies a 32-digit hexadecimal id, looked up first in memory, then in the data folder, and
 * otherwise made from random bits and written there. Whichever way it is found, Get stores it in
 * the function-local static behind Cached, so later calls touch no file until ResetForTesting
 * empties it.
 */
#include "DeviceId.h"

#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/save/AtomicFile.h"

namespace android {

namespace {
std::string& Cached() {
    static std::string id;
    return id;
}
}  // namespace

// Lower-case digits alone pass, the same set that Get produces; "AB..." is refused.
bool DeviceId::IsWellFormed(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string DeviceId::Get() {
    std::string& id = Cached();
    if (!id.empty()) return id;
    const std::string path = engine::Application::PersistentDataPath() + "/" + kFileName;
    std::string text, error;
    // Get writes a newline after the id, and trailing line ends and spaces are trimmed because
    // IsWellFormed wants exactly 32 characters.
    const auto read = save::file::ReadAll(path, text, &error);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (read == save::file::ReadResult::Ok && IsWellFormed(text)) return id = text;
    if (read == save::file::ReadResult::Ok) engine::LogError("device id: ", path, " does not hold an id; making a new one");
    if (read == save::file::ReadResult::Failed) engine::LogError("device id: cannot read ", path, ": ", error);

    // An id is meant to differ between machines, so it does not come from the game's seeded generator.
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string made;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t r = device();
        for (int k = 0; k < 4; ++k) {
            // Four draws of four bytes give 16 bytes, two digits each. The lowest byte comes
            // first, so 0x12345678 becomes "78563412".
            const unsigned byte = (r >> (8 * k)) & 0xFF;
            made += kHex[byte >> 4];
            made += kHex[byte & 0xF];
        }
    }
    if (!save::file::WriteAtomic(path, made + "\n", &error))
        engine::LogError("device id: cannot keep the id in ", path, " (", error, "); it lasts for this run only");
    return id = made;
}

void DeviceId::ResetForTesting() { Cached().clear(); }

}  // namespace android
