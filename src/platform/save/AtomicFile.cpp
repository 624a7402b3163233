#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace save::file {

namespace {

std::function<bool(WriteStep)> gFaultHook;
unsigned long gTempCounter = 0;

// True when the step must fail: errno is then set as a real failure would set it.
bool Fault(WriteStep step) {
    if (gFaultHook && gFaultHook(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string Errno() { return std::strerror(errno); }

// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "." + std::string.
std::string TempPrefix(const fs::path& p) {
    std::string prefix = ".";
    prefix += p.filename().string();
    prefix += ".tmp-";
    return prefix;
}

}  // namespace

void SetFaultHook(std::function<bool(WriteStep)> hook) { gFaultHook = std::move(hook); }

ReadResult ReadAll(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        *error = Errno();
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            *error = "it is a folder";
            return ReadResult::Failed;
        }
        if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = Errno();
            ::close(fd);
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    const fs::path target(path);
    const fs::path dir = target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    const std::string tmp =
        (dir / (TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++gTempCounter))).string();

    int fd = Fault(WriteStep::Open) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot create temporary file " + tmp + ": " + Errno();
        return false;
    }
    auto fail = [&](const char* what) {
        *error = std::string(what) + ": " + Errno();
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = Fault(WriteStep::Write) ? -1 : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (Fault(WriteStep::Sync) || ::fsync(fd) != 0) return fail("fsync failed");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("close failed");
    if (Fault(WriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed");

    // Makes the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dfd >= 0 && !Fault(WriteStep::SyncFolder) && ::fsync(dfd) == 0;
    if (!synced) engine::LogWarning("save: fsync of folder ", dir.string(), " failed: ", Errno());
    if (dfd >= 0) ::close(dfd);
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = TempPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

std::string MoveAside(const std::string& path, std::string* error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        *error = Errno();
        return {};
    }
    return aside;
}

}  // namespace save::file
