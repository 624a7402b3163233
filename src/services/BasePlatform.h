#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Quendra {

// Answers the platform questions of the game and makes the player's id. One object for the run.
class BasePlatform {
public:
    virtual ~BasePlatform() = default;

    // The platform object, made on first use; Init runs again on every access.
    static BasePlatform* Instance();

    virtual void Init();
    virtual std::string GetPlatformName();
    // A new player id: lower-case hexadecimal, different on every call.
    virtual std::string GetUdid();
    virtual bool IsNotchScreen();
    virtual float GetBottomNaviHeight();

    // The id made from a GUID's 16 bytes and the local date-time in ticks (100 ns since 0001-01-01).
    static std::string MakeUdid(const std::array<std::uint8_t, 16>& guid, std::int64_t localTicks);
    // Now as local date-time ticks, from the engine clock and the TZ rules.
    static std::int64_t LocalNowTicks();

private:
    static std::unique_ptr<BasePlatform> instance;
};

}  // namespace Quendra
