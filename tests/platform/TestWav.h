#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace testwav {

// A mono 16-bit PCM WAV file, the form of the game's sounds. A chunk named `skipName` holding
// `skipData` stands before the samples when given, for readers that must step over it.
inline void WriteMono16(const std::filesystem::path& file, std::uint32_t rate, const std::vector<std::int16_t>& samples,
                        std::string_view skipName = {}, std::string_view skipData = {}) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // A chunk of odd length is padded to an even one.
    const auto skipBytes = static_cast<std::uint32_t>(skipName.empty() ? 0 : 8 + skipData.size() + skipData.size() % 2);
    out.write("RIFF", 4);
    u32(36 + skipBytes + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    if (!skipName.empty()) {
        out.write(skipName.data(), 4);
        u32(static_cast<std::uint32_t>(skipData.size()));
        out.write(skipData.data(), static_cast<std::streamsize>(skipData.size()));
        if (skipData.size() % 2) out.put('\0');
    }
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

}  // namespace testwav
