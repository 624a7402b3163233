#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/Engine.h"

namespace analytics {

// A file of the data folder that grows by whole JSON lines. Lines wait in memory and are written once
// per frame (and when the engine goes away), so an event costs no system call on the game's thread.
// A batch is written in one append; a failed or short write is cut back, so the file only ever holds
// whole lines, and the batch waits for the next frame. A file beyond maxBytes is renamed to
// NAME.1 (replacing the older one) before the next batch.
class LineFile {
public:
    static constexpr std::size_t kDefaultMaxBytes = 10u * 1024u * 1024u;
    // What may wait in memory while the file cannot be written; the oldest lines go first.
    static constexpr std::size_t kMaxPendingBytes = 1024u * 1024u;

    LineFile(engine::Engine& eng, std::string fileName, std::size_t maxBytes = kDefaultMaxBytes);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // One line, without its newline.
    void Append(std::string_view line);
    // Writes what waits; false when it could not.
    bool Flush();

    std::string Path() const;
    const std::string& FileName() const { return mFileName; }
    std::size_t PendingBytes() const { return mPending.size(); }
    void SetMaxBytes(std::size_t maxBytes) { mMaxBytes = maxBytes; }

private:
    bool WriteBatch(const std::string& path);
    void DropOldest();

    engine::Engine& mEng;
    engine::Engine::TickId mTicker = 0;
    std::string mFileName;
    std::size_t mMaxBytes;
    std::string mPending;
    bool mReportedFailure = false;
};

}  // namespace analytics
