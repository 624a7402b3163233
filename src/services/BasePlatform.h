#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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
    virtual void SendMail(const std::string& email, const std::string& subject, const std::string& body);
    virtual void Vibrate();
    virtual void Share(const std::string& url, const std::string& title, const std::string& encodedData);
    // Opens the store page (only an https, http or mailto link is opened).
    virtual void RateUs(const std::string& storeUrl);
    virtual void AddNoti(const std::string& title, const std::string& desc);
    virtual void RemoveNoti();
    // The system language code ("en", "zh-Hans", ...).
    virtual std::string GetLanguage();
    // The device's identifier, the same from run to run.
    virtual std::string GetDeviceId();
    // A new player id: lower-case hexadecimal, different on every call.
    virtual std::string GetUdid();
    virtual bool IsNotchScreen();
    virtual float GetBottomNaviHeight();

    // "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and body percent-encoded
    // as UTF-8; none for an address that is not a plain mail address (it is never encoded).
    static std::optional<std::string> MailUrl(const std::string& email, const std::string& subject,
                                              const std::string& body);
    static bool IsMailAddress(const std::string& email);
    // Every byte but the unreserved letters, digits and "-._~" as %XX.
    static std::string PercentEncode(const std::string& text);

    // The id made from a GUID's 16 bytes and the local date-time in ticks (100 ns since 0001-01-01).
    static std::string MakeUdid(const std::array<std::uint8_t, 16>& guid, std::int64_t localTicks);
    // Now as local date-time ticks, from the engine clock and the TZ rules.
    static std::int64_t LocalNowTicks();

private:
    static std::unique_ptr<BasePlatform> instance;
};

// The platform object of a desktop: mail goes to the desktop's mail program through the link opener;
// everything else keeps the base behaviour (a desktop cannot vibrate, share or post notifications from
// here). Stands where the phone build has its Android platform.
class DesktopPlatform : public BasePlatform {
public:
    void SendMail(const std::string& email, const std::string& subject, const std::string& body) override;
};

}  // namespace Quendra
