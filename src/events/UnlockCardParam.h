#pragma once
#include <string>

#include "platform/save/Record.h"

namespace QuendraGame {

// One unlocked card of a seasonal event as saved: its name, the local unlock day ("2025-8-3", unpadded)
// and the localisation key of its event's display name.
struct UnlockCardParam {
    std::string name;
    std::string date;
    std::string eventName;

    UnlockCardParam() = default;
    UnlockCardParam(std::string n, std::string d, std::string e) : name(std::move(n)), date(std::move(d)), eventName(std::move(e)) {}
};
SAVE_RECORD(UnlockCardParam, name, date, eventName)

}  // namespace QuendraGame
