#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace Quendra {

// What the classes made ahead of their owners (tagged forward:) were asked to do, in order, so the
// callers can be checked. The owners' real classes take their place and stop writing here.
class ForwardCalls {
public:
    static void Note(std::string call) { List().push_back(std::move(call)); }
    static const std::vector<std::string>& Calls() { return List(); }
    static int Count(const std::string& call) { return static_cast<int>(std::count(List().begin(), List().end(), call)); }
    static void Clear() { List().clear(); }

private:
    static std::vector<std::string>& List() {
        static std::vector<std::string> calls;
        return calls;
    }
};

}  // namespace Quendra
