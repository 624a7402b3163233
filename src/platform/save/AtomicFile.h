#pragma once
#include <functional>
#include <string>

#include "SaveFile.h"

// Whole-file reads and crash-safe whole-file writes.
namespace save::file {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into out; on Failed, error holds why.
ReadResult ReadAll(const std::string& path, std::string& out, std::string* error);

// Replaces the file with bytes: a temporary file in the same folder, written and fsynced, renamed
// over the old one, then the folder fsynced. On failure the old file is untouched, no temporary
// is left, and error names the step. A failed folder fsync after the rename only warns: the new
// contents are already in place.
bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error);

// Removes temporaries of this file left by a write that never finished (a crash).
void RemoveStaleTemporaries(const std::string& path);

// Renames the file to "<path>.corrupt-<UTC time>" (made unique); the new name, or empty with error.
std::string MoveAside(const std::string& path, std::string* error);

void SetFaultHook(std::function<bool(WriteStep)> hook);

}  // namespace save::file
