/*
 * Holds the base answers to platform questions, many of them only a log line or a fixed value, and
 * the desktop object that overrides mail alone. Mail runs through one chain: the address is
 * checked, subject and body are percent-encoded, and the finished link goes to the URL opener. A
 * new player id takes 16 bytes from a random source, multiplies them into one number and subtracts
 * the local time. The single object is built on the first access.
 */
#include "BasePlatform.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <random>

#include "frame/LogManager.h"
#include "frame/SingletonRegistry.h"
#include "platform/android/DeviceId.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/UrlOpener.h"

namespace Quendra {

std::unique_ptr<BasePlatform> BasePlatform::instance;

// Init runs on each call, not just the first, so an override of it must bear being repeated. Once
// the registered reset has run, the next call builds a new object and registers again.
BasePlatform* BasePlatform::Instance() {
    if (!instance) {
        instance = std::make_unique<DesktopPlatform>();
        SingletonRegistry::Add([] { instance.reset(); });
    }
    instance->Init();
    return instance.get();
}

void BasePlatform::Init() { LogManager::Log("BasePlatform Init..."); }

std::string BasePlatform::GetPlatformName() { return "Android"; }

void BasePlatform::SendMail(const std::string&, const std::string&, const std::string&) {
    LogManager::Log("BasePlatform SendMail...");
}

void BasePlatform::Vibrate() { LogManager::Log("BasePlatform Vibrate..."); }

void BasePlatform::Share(const std::string&, const std::string&, const std::string&) {
    LogManager::Log("BasePlatform Share...");
}

void BasePlatform::RateUs(const std::string& storeUrl) {
    LogManager::Log("BasePlatform RateUs...");
    engine::UrlOpener::Open(storeUrl);
}

void BasePlatform::AddNoti(const std::string&, const std::string&) { LogManager::Log("BasePlatform AddNoti..."); }

void BasePlatform::RemoveNoti() { LogManager::Log("BasePlatform RemoveNoti..."); }

std::string BasePlatform::GetLanguage() { return engine::Application::SystemLanguage(); }

std::string BasePlatform::GetDeviceId() { return android::DeviceId::Get(); }

// Accepts a narrow form of address: one @ with something before it, at most 254 bytes, and a
// domain with at least one dot. Quoted names and non-ASCII domains are outside it.
bool BasePlatform::IsMailAddress(const std::string& email) {
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
    if (email.size() > 254) return false;
    // Characters that would end the address inside a link (?, &, %, #, /, blanks) are not allowed.
    for (std::size_t i = 0; i < at; ++i) {
        const unsigned char c = static_cast<unsigned char>(email[i]);
        // strchr also matches the terminator of its own list, so a zero byte would pass as allowed
        // without the separate test.
        if (!std::isalnum(c) && (c == 0 || !std::strchr(".!$'*+=^_`{|}~-", c))) return false;
    }
    if (email[0] == '.' || email[at - 1] == '.' || email.find("..") != std::string::npos) return false;
    const std::string domain = email.substr(at + 1);
    if (domain.empty() || domain.find('.') == std::string::npos) return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing dot is caught: for "a.b." the last start is 4,
    // equal to the size, which gives an empty label and a refusal. For "a.b" the labels are "a"
    // and "b", and the loop leaves by the break.
    while (start <= domain.size()) {
        const auto dot = domain.find('.', start);
        const std::string label = domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return true;
}

std::string BasePlatform::PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: a blank, 0x20, becomes "%20", and a two-byte
            // UTF-8 letter becomes two such groups.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> BasePlatform::MailUrl(const std::string& email, const std::string& subject,
                                                  const std::string& body) {
    // The address enters the link unencoded, so this check must stay ahead of the concatenation.
    if (!IsMailAddress(email)) return std::nullopt;
    return "mailto:" + email + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void DesktopPlatform::SendMail(const std::string& email, const std::string& subject, const std::string& body) {
    if (auto url = MailUrl(email, subject, body))
        engine::UrlOpener::Open(*url);
    else
        engine::LogError("mail: the support address is not a mail address; nothing opened");
}

bool BasePlatform::IsNotchScreen() { return false; }

float BasePlatform::GetBottomNaviHeight() { return 0.0f; }

std::int64_t BasePlatform::LocalNowTicks() {
    constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
    auto& clock = engine::Engine::Current().clock();
    const double utc = clock.UtcNow();
    // The offset is looked up for this very moment, so it follows a change such as summer time.
    const double local = utc + static_cast<double>(engine::Clock::LocalOffsetAt(clock.UtcNowSeconds()));
    return kTicksAtUnixEpoch + static_cast<std::int64_t>(std::floor(local * 1e7));
}

// The 1 added to each byte keeps a zero byte from wiping out the product. With 16 zero bytes p
// stays 1: ticks 0 give "1", and ticks 2 wrap to "ffffffffffffffff", the longest result at 16
// digits, which fits the buffer.
std::string BasePlatform::MakeUdid(const std::array<std::uint8_t, 16>& guid, std::int64_t localTicks) {
    // Unsigned arithmetic: the product and the difference wrap around in 64 bits.
    std::uint64_t p = 1;
    for (std::uint8_t b : guid) p *= static_cast<std::uint64_t>(b) + 1;
    const std::uint64_t id = p - static_cast<std::uint64_t>(localTicks);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(id));
    return buf;
}

std::string BasePlatform::GetUdid() {
    // A GUID is meant to differ between devices, so it comes from the system's random device; a run
    // seeded on purpose makes the same player every time (id, A/B groups and boards repeat).
    const bool seeded = engine::Engine::HasCurrent() && engine::Engine::Current().seeded();
    static std::random_device device;
    std::array<std::uint8_t, 16> guid{};
    for (std::size_t i = 0; i < guid.size(); i += 4) {
        const std::uint32_t r = seeded ? static_cast<std::uint32_t>(engine::Engine::Current().random()()) : device();
        // Each 32-bit draw fills four bytes, lowest first, so four draws make the 16 bytes.
        for (std::size_t k = 0; k < 4; ++k) guid[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // A seeded run passes 0 for the time, since the clock would otherwise change the id from run
    // to run.
    return MakeUdid(guid, seeded ? 0 : LocalNowTicks());
}

}  // namespace Quendra
