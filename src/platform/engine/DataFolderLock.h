#pragma once
#include <string>

namespace engine {

// Takes an exclusive lock on the data folder for the rest of the process, so that a second
// instance on the same folder cannot delete the first one's temporary files or overwrite its
// saves. True when this process holds it (also when it already did); false, with why, when
// another process holds it or the lock file cannot be made.
bool LockDataFolder(const std::string& dir, std::string* why);

}  // namespace engine
