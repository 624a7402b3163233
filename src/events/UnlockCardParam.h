#pragma once
#include <string>

namespace QuendraGame {

// forward: the seasonal events' card store comes with the events. One unlocked card: its name, the
// unlock day ("2025-8-3") and the localisation key of its event's display name.
struct UnlockCardParam {
    std::string name;
    std::string date;
    std::string eventName;

    UnlockCardParam() = default;
    UnlockCardParam(std::string n, std::string d, std::string e) : name(std::move(n)), date(std::move(d)), eventName(std::move(e)) {}
};

}  // namespace QuendraGame
