#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "JsonWriter.h"
#include "Record.h"
#include "platform/engine/Log.h"

namespace save {

// Which file, and how it is stored.
struct Settings {
    Settings() = default;
    Settings(const char* file) : path(file ? file : "") {}
    Settings(std::string file, std::string pass = {}) : path(std::move(file)), password(std::move(pass)) {}

    // Empty: the default file. Otherwise a name inside the data folder: "/GameSaveSetting" and
    // "GameSaveSetting" are the same file; a full path inside the data folder is taken as it is.
    std::string path;
    // Non-empty: the file is encrypted with AES-256-GCM under a key derived from it.
    std::string password;

    bool Encrypted() const { return !password.empty(); }
};

// The steps of an atomic write, for tests that make one of them fail.
enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };

// Key/value save files in the persistent data folder.
//
// Each file is read once, on first touch, into one in-memory image that every caller of that
// file shares, so writers of different keys never erase each other. Every change writes the
// whole file atomically (temporary file, fsync, rename, fsync of the folder): a crash leaves
// either the old file or the new one.
//
// Bad files never stop the game and are never lost: a file that cannot be parsed, or nests deeper
// than any file of ours, is renamed aside ("<name>.corrupt-<UTC time>") at once; one that cannot
// be decrypted or read (not a regular file, a link leading out of the data folder, larger than
// kMaxFileBytes) is left in place and renamed aside just before the next write of that file. Either
// way one line goes to stderr and callers get their defaults. A file holding a refused value (a key
// of the wrong shape, a field out of range) is copied aside before its next write, so the value
// the defaults replace is kept.
//
// Main thread only.
class SaveFile {
public:
    static constexpr const char* kDefaultFile = "SaveFile.sav";
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Stores value under key; false (and one stderr line) when it could not be written, in which
    // case the file and its image keep what they had.
    template <class T>
    static bool Save(const std::string& key, const T& value, const Settings& settings = {}) {
        std::string text;
        try {
            WriteJson(text, value);
        } catch (const std::exception& e) {
            engine::LogError("save: cannot encode key '", key, "': ", e.what());
            return false;
        }
        return SaveText(key, std::move(text), settings);
    }

    // The value under key, or defaultValue when the key (or the file) is absent or holds a value
    // of another shape; refused fields keep their defaults (see Record.h).
    template <class T>
    static T Load(const std::string& key, T defaultValue, const Settings& settings = {}) {
        return LoadWith(key, settings, defaultValue,
                        [&](Reader& r, const nlohmann::json& j) { return ReadOr(r, j, defaultValue); });
    }

    // The value under key read by read(reader, json), for values with a reading rule of their own;
    // defaultValue when the key is absent. Any refusal keeps a copy of the file before its next write.
    template <class T, class F>
    static T LoadWith(const std::string& key, const Settings& settings, const T& defaultValue, F&& read) {
        std::optional<nlohmann::json> j = LoadJson(key, settings);
        if (!j) return defaultValue;
        Reader r(FullPath(settings), key);
        T out = read(r, *j);
        if (r.Refusals()) KeepCopyBeforeNextWrite(settings);
        return out;
    }
    static void KeepCopyBeforeNextWrite(const Settings& settings);

    static bool SaveJson(const std::string& key, const nlohmann::json& value, const Settings& settings = {});
    static std::optional<nlohmann::json> LoadJson(const std::string& key, const Settings& settings = {});

    static bool KeyExists(const std::string& key, const Settings& settings = {});
    static std::vector<std::string> GetKeys(const Settings& settings = {});
    // Removes the key and writes the file; false when the key was absent or the write failed.
    static bool DeleteKey(const std::string& key, const Settings& settings = {});
    // Removes the file from disk and its image; true when no file is left.
    static bool DeleteFile(const Settings& settings = {});
    // Whether the file is on disk now.
    static bool FileExists(const Settings& settings = {});

    // The file's full path; empty when the name leads outside the data folder.
    static std::string FullPath(const Settings& settings = {});

    // Forgets every image, as a restart would; the files on disk stay.
    static void ResetCache();

    // Start-up saves many files, some of them more than once. While writes are held, saves change only
    // what is known of the files (loads see them) and report success; WriteHeld writes each changed file
    // once, syncs each folder once and ends the hold; false when a write failed (its line is on stderr).
    static void HoldWrites();
    static bool WriteHeld();

    // Tests: called before each write step; returning true makes that step fail. Empty: none fail.
    static void SetFaultHookForTesting(std::function<bool(WriteStep)> hook);

private:
    // Stores JSON text as WriteJson makes it; private so no malformed text reaches a file.
    static bool SaveText(const std::string& key, std::string jsonText, const Settings& settings);
};

}  // namespace save
