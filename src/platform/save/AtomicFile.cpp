/*
 * Reads and replaces whole files through POSIX calls, reporting failures as text taken from errno.
 * A write goes to a uniquely named temporary in the target's folder, is synced and closed, and
 * then takes the target's name by rename, so a reader finds either the old contents or the new.
 * Reading checks the file type and size on the open descriptor and leaves the output empty unless
 * it succeeds. The aside functions build on both to keep a file under another name. A process-wide
 * hook can make chosen write steps fail, which exercises the same error paths as a real failure.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace save::file {

namespace {

std::function<bool(WriteStep)> gFaultHook;
// Together with the process id, gives each write of this process its own temporary name.
unsigned long gTempCounter = 0;

// True when the step must fail: errno is then set as a real failure would set it.
bool Fault(WriteStep step) {
    if (gFaultHook && gFaultHook(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

// Has to be called before any other call that may change errno.
std::string Errno() { return std::strerror(errno); }

// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "." + std::string.
std::string TempPrefix(const fs::path& p) {
    // For "slot.json" the prefix is ".slot.json.tmp-", and WriteAtomic adds the process id and the
    // counter, as in ".slot.json.tmp-4321-1". RemoveStaleTemporaries finds leftovers by this
    // prefix, so both must keep using it.
    std::string prefix = ".";
    prefix += p.filename().string();
    prefix += ".tmp-";
    return prefix;
}

}  // namespace

void SetFaultHook(std::function<bool(WriteStep)> hook) { gFaultHook = std::move(hook); }

ReadResult ReadAll(const std::string& path, const std::string& folder, std::size_t maxBytes, std::string& out,
                   std::string* error) {
    out.clear();
    struct stat lst {};
    // lstat looks at the link itself, so a dangling link ends as Failed and not as Missing.
    // Missing leaves error untouched.
    if (::lstat(path.c_str(), &lst) != 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        *error = Errno();
        return ReadResult::Failed;
    }
    std::string target = path;
    if (S_ISLNK(lst.st_mode)) {
        // A link is followed only to a file of the data folder.
        std::error_code ec, baseEc;
        const fs::path real = fs::canonical(path, ec);
        const fs::path base = fs::canonical(folder, baseEc);
        if (ec || baseEc) {
            *error = "a symbolic link that leads nowhere";
            return ReadResult::Failed;
        }
        // Both paths are canonical, so comparing their text is enough. With base "/data",
        // "/data/a/b" gives "a/b" and is accepted, "/etc/x" gives "../etc/x" and is refused, and
        // the folder itself gives ".".
        const fs::path rel = real.lexically_relative(base);
        if (rel.empty() || *rel.begin() == ".." || rel == ".") {
            *error = "a symbolic link leading out of the data folder, to " + real.string();
            return ReadResult::Failed;
        }
        // The open below does not follow a link in the last component, so it needs the resolved
        // path.
        target = real.string();
    }
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        *error = Errno();
        return ReadResult::Failed;
    }
    // Callers pass Errno() as the argument, so the message is made before close can change errno.
    auto fail = [&](std::string why) {
        ::close(fd);
        out.clear();
        *error = std::move(why);
        return ReadResult::Failed;
    };
    struct stat st {};
    // Asks the descriptor, not the path, so the checks hold for the very file that is read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(Errno());
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    // The size is just a hint for the allocation; the loop reads to the end and applies the limit
    // again.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Errno());
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            return fail("grew past " + std::to_string(maxBytes) + " bytes while being read");
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

ReadResult ReadAll(const std::string& path, std::string& out, std::string* error) {
    return ReadAll(path, fs::path(path).parent_path().string(), SaveFile::kMaxFileBytes, out, error);
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The steps stop at the first failure, so errno still belongs to it when the warning is
    // written, before the close below.
    bool synced = dfd >= 0 && !Fault(WriteStep::SyncFolder) && ::fsync(dfd) == 0;
    if (!synced) engine::LogWarning("save: fsync of folder ", folder, " failed: ", Errno());
    if (dfd >= 0) ::close(dfd);
}

bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error, bool syncFolder) {
    const fs::path target(path);
    const fs::path dir = target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    // In the target's own folder, because rename cannot move a file across file systems.
    const std::string tmp =
        (dir / (TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++gTempCounter))).string();

    // O_EXCL refuses a name that already exists, even as a link. When this fails nothing is
    // unlinked, since such a file would not be this call's own.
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
    // write may take fewer bytes than asked: of 100 bytes it may take 60, and the next round
    // offers the other 40.
    while (left > 0) {
        ssize_t n = Fault(WriteStep::Write) ? -1 : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (Fault(WriteStep::Sync) || ::fsync(fd) != 0) return fail("fsync failed");
    int closed = ::close(fd);
    // Tells fail that the descriptor is closed. Its number may already be in use elsewhere, so it
    // must not be closed twice.
    fd = -1;
    if (closed != 0) return fail("close failed");
    if (Fault(WriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed");

    // Makes the rename itself durable.
    if (syncFolder) SyncFolder(dir.string());
    return true;
}

// Matches by prefix without looking at the process id, so it must not run while the same file is
// being written.
void RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = TempPrefix(target);
    std::error_code ec;
    // Errors are not reported: an unreadable folder ends the loop, and a file that cannot be
    // removed is passed over.
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

namespace {

// "<path>.corrupt-<UTC time>", made unique.
std::string AsideName(const std::string& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string aside = path + ".corrupt-" + stamp;
    struct stat st {};
    // Two names made in the same second would be equal, so the second gets "-1", the third "-2".
    // lstat makes a dangling link count as taken too.
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    return aside;
}

}  // namespace

std::string CopyAside(const std::string& path, std::string* error) {
    std::string bytes;
    const std::string dir = fs::path(path).parent_path().string();
    // No size limit, so a file too large for a normal read can still be copied.
    if (ReadAll(path, dir, std::numeric_limits<std::size_t>::max(), bytes, error) != ReadResult::Ok) {
        // ReadAll sets no text for Missing, so this relies on error being empty on entry.
        if (error->empty()) *error = "it is gone";
        return {};
    }
    const std::string aside = AsideName(path);
    if (!WriteAtomic(aside, bytes, error)) return {};
    return aside;
}

// Does not open the file, so it also works on one that cannot be read. A symbolic link is moved
// itself, not its target.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string aside = AsideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        *error = Errno();
        return {};
    }
    return aside;
}

}  // namespace save::file
