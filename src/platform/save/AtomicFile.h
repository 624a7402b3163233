#pragma once
#include <functional>
#include <string>

#include "SaveFile.h"

// Whole-file reads and crash-safe whole-file writes.
namespace save::file {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into out; on Failed, error holds why. Only a regular file is read, never a
// FIFO or a device; a symbolic link only when it leads to a file inside `folder`; and no more than
// maxBytes, checked before and while reading.
ReadResult ReadAll(const std::string& path, const std::string& folder, std::size_t maxBytes, std::string& out,
                   std::string* error);
// The same with the file's own folder and SaveFile::kMaxFileBytes.
ReadResult ReadAll(const std::string& path, std::string& out, std::string* error);

// Replaces the file with bytes: a temporary file in the same folder, written and fsynced, renamed
// over the old one, then the folder fsynced. On failure the old file is untouched, no temporary
// is left, and error names the step. A failed folder fsync after the rename only warns: the new
// contents are already in place.
// Without syncFolder the caller syncs the folder itself (SyncFolder), once for many files.
bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error, bool syncFolder = true);
// Makes renames in the folder durable; a failure only warns, the files are in place already.
void SyncFolder(const std::string& folder);

// Removes temporaries of this file left by a write that never finished (a crash).
void RemoveStaleTemporaries(const std::string& path);

// Renames the file to "<path>.corrupt-<UTC time>" (made unique); the new name, or empty with error.
std::string MoveAside(const std::string& path, std::string* error);
// Copies the file's bytes to such a name, leaving it in place; the new name, or empty with error.
std::string CopyAside(const std::string& path, std::string* error);

void SetFaultHook(std::function<bool(WriteStep)> hook);

}  // namespace save::file
