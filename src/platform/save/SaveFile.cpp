/*
 * Keeps each save file in memory as a map from key to JSON text and rewrites the whole file when a
 * key changes. The calls that work on keys go through Touch, which resolves the path and loads the
 * image on first use by way of LoadImage and SplitObject. Saving and deleting change the image
 * first, then call Write, and undo the change if Write fails. Between HoldWrites and WriteHeld,
 * Write only marks the image as changed. The images and the hold flag are shared by all callers
 * and nothing here locks them, so calls must not overlap.
 */
#include "SaveFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "AtomicFile.h"
#include "Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"

namespace fs = std::filesystem;

namespace save {

namespace {

// What is known of one file: its keys as last read or written, and how it was opened. Values are
// kept as their JSON text, so a write re-encodes only the key that changed.
struct Image {
    // Ordered by key, which is also the order of the members in the written file.
    std::map<std::string, std::string> values;
    std::string password;
    // The file on disk could not be read; it goes aside before anything replaces it.
    bool setAsidePending = false;
    // A value of it was refused; a copy of it goes aside before the next write replaces it.
    bool keepCopyPending = false;
    // Changed while writes were held: written once when they are let go.
    bool heldChanges = false;
};

// Keyed by the path Resolve returns, so different spellings of one name share an image. Map nodes
// do not move, so a pointer from Touch stays good until its entry is erased by DeleteFile,
// ResetCache or a Touch with another password.
std::map<std::string, Image> gImages;
bool gHolding = false;

std::string DataFolder() {
    std::string dir = engine::Application::PersistentDataPath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Gives the full path, or an empty string when the name is refused, which callers must check. With
// the data folder /data, both "a.json" and "/a.json" give /data/a.json, "/data/a.json" stays as it
// is, and "/data/../x" is refused. An empty name, or one of slashes alone, means the default file.
std::string Resolve(const std::string& file) {
    std::string dir = engine::Application::PersistentDataPath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const fs::path base = fs::path(dir).lexically_normal();
    std::string name = file;
    // Callers may already have put the data folder in front of the name.
    if (!(name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 && name[dir.size()] == '/')) {
        std::size_t start = name.find_first_not_of('/');
        name = start == std::string::npos ? std::string(SaveFile::kDefaultFile) : name.substr(start);
        name = (base / name).string();
    }
    // The ".." parts are folded before the comparison, so a name that climbs out shows up as a
    // relative path starting with "..". The comparison is on the text of the paths and does not
    // follow links.
    const fs::path full = fs::path(name).lexically_normal();
    const fs::path rel = full.lexically_relative(base);
    if (rel.empty() || *rel.begin() == ".." || rel == ".") {
        engine::LogError("save: file name '", file, "' leads outside the data folder ", dir, "; refused");
        return {};
    }
    return full.string();
}

std::size_t SkipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}

// Index just past the string starting at t[i] (a quote).
std::size_t SkipString(std::string_view t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        // Steps over the escaped character too, so \" does not end the string.
        if (t[i] == '\\') ++i;
        else if (t[i] == '"') return i + 1;
    }
    return t.size();
}

// Index just past the value starting at t[i]; t is known to be valid JSON.
std::size_t SkipValue(std::string_view t, std::size_t i) {
    if (t[i] == '"') return SkipString(t, i);
    if (t[i] == '{' || t[i] == '[') {
        // One counter serves both kinds of bracket because valid JSON closes them in order.
        // Strings are skipped whole, so a bracket inside one is not counted.
        int depth = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                i = SkipString(t, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return t.size();
    }
    // Numbers, true, false and null have no closing mark; they end at a comma, a closing bracket
    // or white space.
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\t' &&
           t[i] != '\n' && t[i] != '\r')
        ++i;
    return i;
}

// The members of a JSON object text as key -> value text, without building a json tree.
bool SplitObject(std::string_view text, std::map<std::string, std::string>& out, std::string* why) {
    // Checked first, so text nested past the limit never reaches the parse calls below.
    if (const std::size_t depth = engine::JsonDepth(text); depth > engine::kMaxJsonDepth) {
        *why = "nested " + std::to_string(depth) + " levels deep, more than " + std::to_string(engine::kMaxJsonDepth);
        return false;
    }
    // accept builds no tree. The full parse runs only for text already found bad, to get the
    // parser's message for the log.
    if (!nlohmann::json::accept(text)) {
        try {
            nlohmann::json discard = nlohmann::json::parse(text);
            *why = "not valid JSON";
        } catch (const std::exception& e) {
            *why = e.what();
        }
        return false;
    }
    std::size_t i = SkipSpace(text, 0);
    if (text[i] != '{') {
        *why = std::string("top level is ") + nlohmann::json::parse(text).type_name() + ", not an object";
        return false;
    }
    i = SkipSpace(text, i + 1);
    // The text is valid here, so each key is followed by a colon and a value, and the closing
    // brace ends the loop. In {"a": 1,"b":2} the first round has i at 1, keyEnd 4, the value from
    // 6 to 7, and leaves i at 8, the quote of "b".
    while (text[i] != '}') {
        const std::size_t keyEnd = SkipString(text, i);
        // Parsed rather than cut out, so escapes in the key are resolved and lookups use the plain
        // text.
        std::string key = nlohmann::json::parse(text.substr(i, keyEnd - i)).get<std::string>();
        i = SkipSpace(text, SkipSpace(text, keyEnd) + 1);  // past ':'
        const std::size_t valueEnd = SkipValue(text, i);
        out[std::move(key)] = std::string(text.substr(i, valueEnd - i));  // a repeated key: the last wins
        i = SkipSpace(text, valueEnd);
        if (text[i] == ',') i = SkipSpace(text, i + 1);
    }
    return true;
}

// Returns an image in all the cases handled here. A file that cannot be used gives an empty one,
// and setAsidePending then makes Write move that file away before anything replaces it.
Image LoadImage(const std::string& path, const std::string& password) {
    Image img;
    img.password = password;
    file::RemoveStaleTemporaries(path);
    std::string bytes, error;
    switch (file::ReadAll(path, DataFolder(), SaveFile::kMaxFileBytes, bytes, &error)) {
        case file::ReadResult::Missing:
            // No flag is set: there is nothing to preserve, and the first save creates the file.
            return img;
        case file::ReadResult::Failed:
            engine::LogError("save: cannot read ", path, " (", error,
                             "); treated as absent, it will be set aside before the next write");
            img.setAsidePending = true;
            return img;
        case file::ReadResult::Ok:
            break;
    }

    std::string text;
    // Judged by the bytes, not by the settings, so a missing password and a wrong one both end as
    // a file to set aside, not as a parse error.
    if (crypto::LooksEncrypted(bytes)) {
        std::optional<std::string> plain;
        if (password.empty()) error = "encrypted, and no password was given";
        else plain = crypto::Decrypt(bytes, password, &error);
        if (!plain) {
            engine::LogError("save: cannot decrypt ", path, " (", error,
                             "); treated as absent, it will be set aside before the next write");
            img.setAsidePending = true;
            return img;
        }
        text = std::move(*plain);
    } else if (!password.empty()) {
        // A plain file where an encrypted one belongs is not trusted.
        engine::LogError("save: ", path,
                         " is not encrypted though a password was given; treated as absent, it will be set aside "
                         "before the next write");
        img.setAsidePending = true;
        return img;
    } else {
        text = std::move(bytes);
    }

    std::string why;
    if (SplitObject(text, img.values, &why)) return img;
    img.values.clear();
    std::string moveError;
    // Text that does not parse is moved at once. The cases above leave the file where it is until
    // a write, because Touch may still open it with another password.
    const std::string aside = file::MoveAside(path, &moveError);
    if (!aside.empty()) {
        engine::LogError("save: cannot parse ", path, " (", why, "); moved aside to ", aside, "; using defaults");
    } else {
        engine::LogError("save: cannot parse ", path, " (", why, ") and cannot move it aside (", moveError,
                         "); using defaults, and no write will replace it");
        // Write then tries the move again and refuses to write for as long as it fails.
        img.setAsidePending = true;
    }
    return img;
}

// The image of the file, loaded on first touch; null when the settings do not fit the image.
Image* Touch(const Settings& settings, std::string* pathOut = nullptr) {
    const std::string path = Resolve(settings.path);
    if (pathOut) *pathOut = path;
    if (path.empty()) return nullptr;
    auto it = gImages.find(path);
    // One image has one password, and Write seals with that one, so a caller with another password
    // must not share it.
    if (it != gImages.end() && it->second.password != settings.password) {
        if (!it->second.setAsidePending) {
            engine::LogError("save: ", path, " is open with other encryption settings; refused");
            return nullptr;
        }
        // It could not be read before; maybe it can be with these settings.
        gImages.erase(it);
        // The erased iterator is no longer valid; end() sends the flow into the load below.
        it = gImages.end();
    }
    if (it == gImages.end()) it = gImages.emplace(path, LoadImage(path, settings.password)).first;
    return &it->second;
}

// Writes the image as it stands, so the caller changes it first and must undo the change on false.
// While writes are held, true means only that the change is noted.
bool Write(const std::string& path, Image& img, bool syncFolder = true) {
    if (gHolding) {
        img.heldChanges = true;
        return true;
    }
    img.heldChanges = false;
    if (img.setAsidePending) {
        std::string error;
        std::error_code ec;
        // A link is set aside itself, wherever it leads.
        if (fs::exists(fs::symlink_status(path, ec))) {
            const std::string aside = file::MoveAside(path, &error);
            if (aside.empty()) {
                engine::LogError("save: cannot set the unreadable ", path, " aside (", error, "); not written");
                // The flag stays set, so the next write tries again and the unreadable file is not
                // overwritten.
                return false;
            }
            engine::LogWarning("save: the unreadable ", path, " was moved aside to ", aside);
        }
        img.setAsidePending = false;
    } else if (img.keepCopyPending) {
        std::string error;
        // A copy, not a move: the file stays in place until the new one replaces it.
        const std::string copy = file::CopyAside(path, &error);
        if (copy.empty()) {
            engine::LogError("save: cannot keep a copy of ", path, " before replacing its refused values (", error,
                             "); not written");
            return false;
        }
        engine::LogWarning("save: ", path, " as it was, with the values that were refused, is kept as ", copy);
        img.keepCopyPending = false;
    }
    // An estimate that spares regrowing the string: two braces, and for each member its quotes,
    // colon and comma with some room for escapes.
    std::size_t size = 2;
    for (const auto& [key, value] : img.values) size += key.size() + value.size() + 8;
    std::string bytes;
    bytes.reserve(size);
    bytes += '{';
    for (const auto& [key, value] : img.values) {
        if (bytes.size() > 1) bytes += ',';
        // The image holds keys decoded, so they are escaped again here; values are already JSON
        // text and go in as they are.
        detail::AppendString(bytes, key);
        bytes += ':';
        bytes += value;
    }
    bytes += '}';
    std::string error;
    if (!img.password.empty()) {
        std::optional<std::string> sealed = crypto::Encrypt(bytes, img.password, &error);
        if (!sealed) {
            engine::LogError("save: cannot encrypt ", path, " (", error, "); not written");
            return false;
        }
        bytes = std::move(*sealed);
    }
    if (!file::WriteAtomic(path, bytes, &error, syncFolder)) {
        engine::LogError("save: cannot write ", path, " (", error, "); the file on disk is as it was");
        return false;
    }
    return true;
}

}  // namespace

// jsonText must be one valid JSON value. Write pastes it in without a check, and broken text would
// make the whole file fail to parse at the next load.
bool SaveFile::SaveText(const std::string& key, std::string jsonText, const Settings& settings) {
    std::string path;
    Image* img = Touch(settings, &path);
    if (!img) return false;
    // Kept so a failed write leaves the image as the disk is.
    std::optional<std::string> old;
    // Finds the old entry or adds an empty one in a single lookup; `added` tells which, and so how
    // to undo.
    auto [it, added] = img->values.try_emplace(key);
    // The same value again: the file already says so (a sealed file is sealed afresh on every save).
    if (!added && img->password.empty() && it->second == jsonText && !img->setAsidePending && !img->keepCopyPending &&
        !img->heldChanges) {
        std::error_code ec;
        // The write is skipped only if the file is still there; one deleted from outside is
        // written again.
        if (fs::is_regular_file(path, ec)) return true;
    }
    if (!added) old = std::move(it->second);
    it->second = std::move(jsonText);
    if (Write(path, *img)) return true;
    if (old) img->values[key] = std::move(*old);
    else img->values.erase(key);
    return false;
}

bool SaveFile::SaveJson(const std::string& key, const nlohmann::json& value, const Settings& settings) {
    return SaveText(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), settings);
}

// Empty for refused settings, a missing key and unreadable text alike; a stored null comes back as
// a JSON null. The text is parsed anew on each call, so changing the result does not touch the
// image.
std::optional<nlohmann::json> SaveFile::LoadJson(const std::string& key, const Settings& settings) {
    Image* img = Touch(settings);
    if (!img) return std::nullopt;
    auto it = img->values.find(key);
    if (it == img->values.end()) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(it->second, nullptr, false);
    if (j.is_discarded()) {
        engine::LogError("save: key '", key, "' in ", Resolve(settings.path), " holds text that is not JSON; using the default");
        return std::nullopt;
    }
    return j;
}

bool SaveFile::KeyExists(const std::string& key, const Settings& settings) {
    Image* img = Touch(settings);
    return img && img->values.count(key) != 0;
}

std::vector<std::string> SaveFile::GetKeys(const Settings& settings) {
    std::vector<std::string> keys;
    if (Image* img = Touch(settings))
        for (const auto& [key, value] : img->values) keys.push_back(key);
    return keys;
}

// False both when the key is absent and when the write fails; after a failed write the key is back
// in the image.
bool SaveFile::DeleteKey(const std::string& key, const Settings& settings) {
    std::string path;
    Image* img = Touch(settings, &path);
    if (!img) return false;
    auto it = img->values.find(key);
    if (it == img->values.end()) return false;
    std::string old = std::move(it->second);
    img->values.erase(it);
    if (Write(path, *img)) return true;
    img->values[key] = std::move(old);
    return false;
}

bool SaveFile::DeleteFile(const Settings& settings) {
    const std::string path = Resolve(settings.path);
    if (path.empty()) return false;
    // Changes still held for this file go with the image, and the next Touch reads the disk again.
    gImages.erase(path);
    std::error_code ec;
    // Removing a file that does not exist sets no error, so that counts as success.
    fs::remove(path, ec);
    if (ec) {
        engine::LogError("save: cannot delete ", path, ": ", ec.message());
        return false;
    }
    return true;
}

// Asks the disk, not the image: a new file whose first save is still held does not exist yet.
bool SaveFile::FileExists(const Settings& settings) {
    const std::string path = Resolve(settings.path);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string SaveFile::FullPath(const Settings& settings) { return Resolve(settings.path); }

void SaveFile::KeepCopyBeforeNextWrite(const Settings& settings) {
    if (Image* img = Touch(settings)) img->keepCopyPending = true;
}

// Until WriteHeld, saves succeed without touching the disk, so many changes cost one write per
// file. Holds do not nest: the first WriteHeld ends them.
void SaveFile::HoldWrites() { gHolding = true; }

bool SaveFile::WriteHeld() {
    if (!gHolding) return true;
    // Cleared before the loop, or Write would only mark the images again.
    gHolding = false;
    bool ok = true;
    std::vector<std::string> folders;
    for (auto& [path, img] : gImages) {
        if (!img.heldChanges) continue;
        // Write stands left of &&, so it runs for the remaining files even after one has failed.
        // The folder sync is left to the end.
        ok = Write(path, img, false) && ok;
        const std::string folder = fs::path(path).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    // One sync of each folder makes all the renames durable.
    for (const auto& folder : folders) file::SyncFolder(folder);
    return ok;
}

// Forgets held changes without writing them.
void SaveFile::ResetCache() {
    gImages.clear();
    gHolding = false;
}

void SaveFile::SetFaultHookForTesting(std::function<bool(WriteStep)> hook) { file::SetFaultHook(std::move(hook)); }

}  // namespace save
