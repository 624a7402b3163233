#pragma once
#include <optional>
#include <string>

namespace Quendra {

// The addresses of the outside services the game links to. They come with an installation, never
// with the code: the environment variable, else the settings file (see settings.example.json).
class ServiceSettings {
public:
    struct Key {
        const char* env;
        const char* file;
        const char* what;
    };
    static constexpr Key SUPPORT_MAIL{"QUENDRA_SUPPORT_MAIL", "support_mail", "support mail address"};
    static constexpr Key STORE_URL{"QUENDRA_STORE_URL", "store_url", "store page"};
    static constexpr Key PRIVACY_URL{"QUENDRA_PRIVACY_URL", "privacy_url", "privacy page"};
    static constexpr Key TERMS_URL{"QUENDRA_TERMS_URL", "terms_url", "terms page"};
    static constexpr Key UPDATE_SERVER{"QUENDRA_UPDATE_SERVER", "update_server", "content-update server"};
    static constexpr Key NOTIFICATIONS{"QUENDRA_NOTIFICATIONS", "notifications", "notification switch"};

    // The value, or none with one stderr line saying which setting is missing.
    static std::optional<std::string> Require(const Key& key);
    // Opens the link a setting holds; false with one line when it is unset or not a safe link.
    static bool OpenLink(const Key& key);
    // True unless the notification switch is "off", "false", "no" or "0".
    static bool NotificationsEnabled();
};

}  // namespace Quendra
