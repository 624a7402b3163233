#pragma once

namespace Quendra {

// The version of this build, reported with analytics and in the support mail.
struct GlobalInfo {
    static constexpr const char* versionName = "1.19.0";
    static constexpr int versionNum = 30;
};

}  // namespace Quendra
