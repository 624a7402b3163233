/*
 * Guards a data folder with a kernel lock on a .lock file inside it, keeping the open descriptor
 * in a map for the life of the process.
 */
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace engine {

bool LockDataFolder(const std::string& dir, std::string* why) {
    // Locks stay open until the process ends; the kernel drops them then, even after a crash.
    static std::map<std::string, int> held;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Resolved first, so that two spellings of one folder, such as saves and ./saves, share one
    // key.
    const std::filesystem::path real = std::filesystem::weakly_canonical(dir, ec);
    const std::string key = ec ? dir : real.string();
    // A second open and flock would conflict with this process's own lock, so a folder already
    // held returns early.
    if (held.count(key)) return true;
    const std::string file = key + "/.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *why = "cannot open the lock file " + file + ": " + std::strerror(errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved because close may change errno before the message is built.
        const int err = errno;
        ::close(fd);
        *why = err == EWOULDBLOCK ? "another instance of the game is using the data folder " + key
                                  : "cannot lock the data folder " + key + ": " + std::strerror(err);
        return false;
    }
    held[key] = fd;
    return true;
}

}  // namespace engine
