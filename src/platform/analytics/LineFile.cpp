/*
 * Collects lines in mPending and appends them to a file in batches. Append touches memory alone;
 * the Late ticker, the destructor or a direct caller runs Flush, which hands the whole buffer to
 * WriteBatch and clears it after success. The buffer therefore holds complete lines, each ending
 * in a newline, which DropOldest relies on.
 */
#include "LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace analytics {

LineFile::LineFile(engine::Engine& eng, std::string fileName, std::size_t maxBytes)
    : mEng(eng), mFileName(std::move(fileName)), mMaxBytes(maxBytes) {
    mTicker = mEng.AddTicker(engine::FramePhase::Late, [this](double) {
        if (!mPending.empty()) Flush();
    });
}

LineFile::~LineFile() {
    // The ticker's callback captures this, so it goes before the members do.
    mEng.RemoveTicker(mTicker);
    if (!mPending.empty()) Flush();
}

std::string LineFile::Path() const { return engine::Application::PersistentDataPath() + "/" + mFileName; }

void LineFile::Append(std::string_view line) {
    mPending.append(line);
    mPending += '\n';
    if (mPending.size() > kMaxPendingBytes) DropOldest();
}

// Cuts at line ends until the rest fits. With 1,048,600 bytes waiting and first lines of 10 and 20
// bytes, both go and 1,048,570 stay.
void LineFile::DropOldest() {
    std::size_t cut = 0;
    std::size_t lines = 0;
    while (mPending.size() - cut > kMaxPendingBytes) {
        const std::size_t nl = mPending.find('\n', cut);
        if (nl == std::string::npos) break;
        cut = nl + 1;
        ++lines;
    }
    mPending.erase(0, cut);
    engine::LogError(mFileName, ": cannot keep up with writing; dropped the ", lines, " oldest lines");
}

bool LineFile::Flush() {
    if (mPending.empty()) return true;
    const std::string path = Path();
    if (!WriteBatch(path)) {
        // One message per run of failures; the next success rearms it.
        if (!mReportedFailure)
            engine::LogError(mFileName, ": cannot append to ", path, " (", std::strerror(errno),
                             "); lines wait in memory");
        mReportedFailure = true;
        return false;
    }
    mReportedFailure = false;
    mPending.clear();
    return true;
}

bool LineFile::WriteBatch(const std::string& path) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    // An empty file takes a batch of whatever size, since renaming it would gain no room.
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) + mPending.size() > mMaxBytes) {
        ::close(fd);
        const std::string older = path + ".1";
        if (::rename(path.c_str(), older.c_str()) != 0) return false;
        // O_EXCL makes the open fail if the name has reappeared since the rename.
        fd = ::open(path.c_str(), flags | O_EXCL, 0600);
        if (fd < 0) return false;
        st.st_size = 0;
    }
    const off_t start = st.st_size;
    std::size_t done = 0;
    while (done < mPending.size()) {
        const ssize_t n = ::write(fd, mPending.data() + done, mPending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for Flush's message.
            const int err = n < 0 ? errno : ENOSPC;
            // A part of a line must not stay behind.
            if (::ftruncate(fd, start) != 0) {}
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace analytics
