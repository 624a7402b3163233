/*
 * Looks up installation settings and keeps locally generated secrets. A lookup tries the values
 * set for this run, then the environment, then the settings file, and the first source with an
 * answer wins. Keys of run values are brought to one spelling both when stored and when looked up.
 * Secrets live in files of their own and follow a stricter rule: an existing file that cannot be
 * read is refused rather than replaced.
 */
#include "GameSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Quendra {

namespace {

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text of blanks only ends here; substr would throw if given npos as its start.
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::optional<std::string> ReadFile(const std::string& path) {
    // Only a regular file: opening a FIFO would wait for a writer forever.
    struct stat st {};
    // stat follows symbolic links, so a settings file may be a link to a regular file.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One spelling for a key in every form: the file's lower-case key.
std::string FileKeyOf(std::string key) {
    // Lower case comes first so that the prefix matches in either case: "QUENDRA_ABTEST_PASSWORD"
    // becomes "quendra_abtest_password", and dropping 8 characters leaves "abtest_password".
    for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (key.rfind("quendra_", 0) == 0) key.erase(0, 8);
    return key;
}

std::map<std::string, std::string>& RunValues() {
    // Being local to the function, the map is built on first use and does not depend on the
    // initialisation order of other statics.
    static std::map<std::string, std::string> values;
    return values;
}

}  // namespace

void GameSettings::SetForRun(const std::string& key, const std::string& value) { RunValues()[FileKeyOf(key)] = value; }
void GameSettings::ClearForRun() { RunValues().clear(); }

std::string GameSettings::SettingsFilePath() { return engine::Application::ConfigPath() + "/settings.json"; }

std::optional<std::string> GameSettings::Get(const std::string& envName, const std::string& fileKey) {
    // A run value is returned even when it is empty, and so hides the environment and the file. An
    // empty environment variable counts as unset.
    if (auto it = RunValues().find(FileKeyOf(fileKey)); it != RunValues().end()) return it->second;
    if (auto it = RunValues().find(FileKeyOf(envName)); it != RunValues().end()) return it->second;
    if (const char* v = std::getenv(envName.c_str()); v && *v) return std::string(v);
    const std::string path = SettingsFilePath();
    // The file is read again on each call that gets this far, so an edit takes effect without a
    // restart.
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    nlohmann::json doc;
    if (!engine::ParseJson(*text, doc, nullptr) || !doc.is_object()) {
        engine::LogError("settings: ", path, " is not a JSON object; ignoring it");
        return std::nullopt;
    }
    // The file is searched for the key exactly as passed; the spelling rule of run values does not
    // apply here.
    auto it = doc.find(fileKey);
    if (it == doc.end()) return std::nullopt;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        engine::LogError("settings: '", fileKey, "' in ", path, " is not a non-empty text; ignoring it");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string GameSettings::EnvName(const std::string& fileKey) {
    std::string env = "QUENDRA_";
    for (char c : fileKey) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

std::optional<std::string> GameSettings::Get(const std::string& fileKey) { return Get(EnvName(fileKey), fileKey); }

std::optional<std::string> GameSettings::GetChecked(const std::string& fileKey,
                                                    bool (*isWellFormed)(const std::string&), const char* form) {
    auto v = Get(fileKey);
    // A refused value does not fall through to the next source: a malformed environment variable
    // hides a good entry in the file. A null check accepts everything.
    if (v && isWellFormed && !isWellFormed(*v)) {
        engine::LogError("settings: '", fileKey, "' is not ", form, "; ignoring it");
        return std::nullopt;
    }
    return v;
}

bool GameSettings::IsLowerAlnum(const std::string& v, std::size_t n) {
    if (v.size() != n) return false;
    for (char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool GameSettings::IsHex(const std::string& v, std::size_t n) {
    if (v.size() != n) return false;
    for (char c : v)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool GameSettings::IsKeyText(const std::string& v, std::size_t n) {
    if (v.size() != n) return false;
    for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

bool GameSettings::IsUuid(const std::string& v) {
    if (v.size() != 36) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The dashes separate groups of 8, 4, 4, 4 and 12 digits. Hexadecimal digits of either
        // case pass, and the version digit is not examined.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? v[i] != '-' : !std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    }
    return true;
}

std::string GameSettings::GetOrCreateLocalSecret(const std::string& fileName, std::size_t length) {
    const std::string path = engine::Application::PersistentDataPath() + "/" + fileName;
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link can be told apart and refused below.
    if (::lstat(path.c_str(), &st) == 0) {
        // What the file holds is the key of an encrypted file: a new one would lock that file away.
        if (S_ISLNK(st.st_mode)) {
            engine::LogError("settings: the secret ", path, " is a symbolic link; refused, and not replaced");
            return {};
        }
        if (!S_ISREG(st.st_mode)) {
            engine::LogError("settings: the secret ", path, " is not a regular file; refused, and not replaced");
            return {};
        }
        // The path may have changed since lstat: O_NOFOLLOW makes the open fail on a link, and
        // O_NONBLOCK keeps it from waiting on a FIFO.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            engine::LogError("settings: cannot read the secret ", path, " (", std::strerror(errno),
                             "); refused, and not replaced");
            return {};
        }
        if ((st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0)
            engine::LogWarning("settings: cannot make the secret ", path, " readable by its owner only: ", std::strerror(errno));
        std::string text;
        char buf[512];
        ssize_t n = 0;
        // Reading stops at the end of the file or once 4096 bytes are held. An interrupted read is
        // tried again; any other error leaves n negative for the test after the loop.
        while (text.size() < 4096 && (n = ::read(fd, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (n < 0) {
            engine::LogError("settings: cannot read the secret ", path, " (", std::strerror(errno),
                             "); refused, and not replaced");
            return {};
        }
        // Surrounding blanks and line ends are not part of the secret. A file holding nothing else
        // counts as empty and is the one existing file that gets replaced.
        std::string kept = Trim(text);
        if (!kept.empty()) return kept;
        engine::LogError("settings: ", path, " is empty; making a new secret");
    } else if (errno != ENOENT) {
        engine::LogError("settings: cannot look at the secret ", path, " (", std::strerror(errno), "); refused");
        return {};
    }
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-=?@^_~";
    constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) - 1;
    std::string secret;
    // The alphabet has 76 characters and 256 % 76 is 28, so bytes from 228 up are dropped and the
    // rest cover each character three times. Byte 100 gives index 24, "Y". Dropped bytes can leave
    // a batch short, hence the loop.
    while (secret.size() < length) {
        unsigned char b[32];
        if (RAND_bytes(b, sizeof b) != 1) {
            engine::LogError("settings: no random source for a new secret");
            return {};
        }
        // Rejection keeps every letter equally likely.
        for (unsigned char c : b)
            if (c < 256 - 256 % kAlphabetSize && secret.size() < length) secret += kAlphabet[c % kAlphabetSize];
    }
    // The secret is written in full beside its final place and then renamed, so the real name
    // never holds half a secret. A leftover temporary file has to go first, because O_EXCL refuses
    // an existing one.
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
        // close stands first in the expression so that it runs even after a failed write.
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        engine::LogError("settings: cannot keep a new secret in ", path, "; it lasts for this run only");
    }
    return secret;
}

}  // namespace Quendra
