/*
 * Turns files under one bundle folder into typed asset objects, choosing the type by file
 * extension, and keeps each loaded asset under its normalized path so later loads share the same
 * object. TryLoad does the work: it checks the caches, then the type, then the disk, then parses.
 * The asynchronous calls do no work on another thread; they queue a closure that a ticker of the
 * current engine runs on a later frame. Caches, queue and ticker list live in one shared Impl,
 * which tickers hold only weakly, so an engine may outlive the manager.
 */
#include "BundleManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "PictureInfo.h"
#include "SpriteAtlas.h"
#include "TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Ui.h"
#include "platform/tween/Animator.h"

namespace bundle {

namespace fs = std::filesystem;

namespace {

// A dot before the last slash belongs to a folder name, so "v1.2/readme" has no extension, while
// "a/B.PNG" gives ".png".
std::string Extension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Project paths are relative and stay inside the bundle folder.
bool NormalizePath(const std::string& in, std::string& out, std::string& error) {
    out = in;
    // Backslashes are converted first so that the checks below also see "..\x" as a parent step.
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.empty()) { error = "empty asset path"; return false; }
    if (out.front() == '/') { error = "an asset path is relative to the bundle folder"; return false; }
    std::size_t start = 0;
    // The bound is inclusive because "a/" leaves start equal to the size; the last, empty segment
    // then ends the loop. Whole segments are compared, so "a..b" passes, and "a/../b" is refused
    // although it would end up inside. Empty and "." segments are kept, so "a//b" and "a/b" are
    // separate cache keys.
    while (start <= out.size()) {
        auto slash = out.find('/', start);
        std::string_view seg(out.data() + start, (slash == std::string::npos ? out.size() : slash) - start);
        if (seg == "..") { error = "an asset path may not leave the bundle folder"; return false; }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadFile(const std::string& file, std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) { error = "cannot be read"; return false; }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) { error = "cannot be read"; return false; }
    return true;
}

bool ParseJson(const std::vector<std::uint8_t>& bytes, nlohmann::json& out, std::string& error) {
    std::string why;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (engine::ParseJson(text, out, &why, /*comments=*/true)) return true;
    error = "malformed JSON: " + engine::StripJsonPrefix(why);
    return false;
}

// Needs four readable bytes at p. Combining them by shifts gives the same value on any host: 44 AC
// 00 00 in hex becomes 0xAC44, which is 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Seconds of PCM audio in a WAV file; 0 when the header says nothing usable.
double WavLength(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return 0;
    std::uint32_t byteRate = 0;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte length before
    // its body.
    std::size_t i = 12;
    while (i + 8 <= b.size()) {
        std::uint32_t len = Le32(b.data() + i + 4);
        // The byte rate sits 8 bytes into the format body, after the format tag, channel count and
        // sample rate, so at least 12 body bytes must be present.
        if (std::memcmp(b.data() + i, "fmt ", 4) == 0 && i + 8 + 12 <= b.size()) byteRate = Le32(b.data() + i + 8 + 8);
        // Uses the length the header declares: 352800 bytes at 176400 bytes per second give 2.0. A
        // data chunk that comes before the format chunk gives 0, because the rate is not known
        // yet.
        if (std::memcmp(b.data() + i, "data", 4) == 0)
            return byteRate ? static_cast<double>(len) / byteRate : 0;
        i += 8 + len + (len & 1);
    }
    return 0;
}

}  // namespace

void RegisterBuiltInComponents() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a call made from within the registration returns at once.
    done = true;
    engine::RegisterUiComponents();
    tween::RegisterTweenComponents();
}

// Any doubles as the answer for an unsupported extension. A ".json" file is delivered as raw
// bytes; ".asset" is the extension whose JSON gets parsed into a config.
AssetKind KindOfPath(const std::string& path) {
    std::string ext = Extension(path);
    if (ext == ".prefab") return AssetKind::Template;
    if (ext == ".spriteatlas") return AssetKind::SpriteAtlas;
    if (ext == ".bytes" || ext == ".txt" || ext == ".json" || ext == ".csv") return AssetKind::Bytes;
    if (ext == ".asset") return AssetKind::Config;
    if (ext == ".wav" || ext == ".mp3" || ext == ".ogg") return AssetKind::AudioClip;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
    return AssetKind::Any;
}

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Any: return "asset";
        case AssetKind::Template: return "template";
        case AssetKind::SpriteAtlas: return "sprite atlas";
        case AssetKind::Bytes: return "bytes asset";
        case AssetKind::Config: return "config asset";
        case AssetKind::AudioClip: return "audio clip";
        case AssetKind::Texture: return "texture";
    }
    return "asset";
}

// Held through a shared_ptr so that ticker closures and handles can keep weak references and
// notice when the manager is gone.
struct BundleManager::Impl {
    // Keyed by normalized path relative to the root, so the entries are valid for one root only.
    std::unordered_map<std::string, AssetPtr> cache;
    // Files that were read and refused, with why: a malformed file is not parsed again at every lookup.
    std::unordered_map<std::string, std::string> failed;
    std::unordered_set<std::string> compiling;  // templates being compiled, to catch nesting cycles

    struct Pending {
        engine::Engine* engine;
        std::int64_t frame;  // completes on a frame after this one
        std::function<void()> run;
    };
    std::vector<Pending> pending;

    // Lives inside the engine's ticker; when the engine drops the ticker (or dies), the queue of that
    // engine goes with it.
    struct TickerHandle {
        engine::Engine* engine;
        std::weak_ptr<Impl> impl;
        ~TickerHandle() {
            auto self = impl.lock();
            if (!self) return;
            auto& p = self->pending;
            // Collects the removed requests so that their closures, and whatever those captured,
            // are destroyed when the destructor ends and not while the queue is being walked.
            std::vector<Pending> dropped;
            for (auto it = p.begin(); it != p.end();) {
                if (it->engine == engine) {
                    dropped.push_back(std::move(*it));
                    it = p.erase(it);
                } else {
                    ++it;
                }
            }
            auto& t = self->tickers;
            // Forgets the engine pointer too, since a later engine could be created at the same
            // address.
            t.erase(std::remove_if(t.begin(), t.end(), [&](auto& w) { return w.first == engine; }), t.end());
        }
    };
    // Weak, because the ticker closure must be the owner: a strong reference here would keep the
    // handle alive after the engine drops its ticker, and the cleanup would not run.
    std::vector<std::pair<engine::Engine*, std::weak_ptr<TickerHandle>>> tickers;

    static void Drain(const std::shared_ptr<Impl>& self, engine::Engine& eng) {
        std::int64_t frame = eng.time().frameCount;
        // Due requests leave the queue before any of them runs, because a callback may enqueue
        // more and so invalidate iterators into pending. A request queued in frame 10 is due from
        // frame 11 on.
        std::vector<Pending> due;
        auto& p = self->pending;
        for (auto it = p.begin(); it != p.end();) {
            if (it->engine == &eng && it->frame < frame) {
                due.push_back(std::move(*it));
                it = p.erase(it);
            } else {
                ++it;
            }
        }
        // Loads started by these callbacks join the queue and complete on a later frame.
        for (auto& d : due) engine::Guard("asset load callback", d.run);
    }

    // Ties the request to the engine that is current now. The first request for an engine also
    // installs its ticker; later ones reuse it while its handle is alive.
    void Enqueue(const std::shared_ptr<Impl>& self, std::function<void()> run) {
        engine::Engine& eng = engine::Engine::Current();
        bool hasTicker = std::any_of(tickers.begin(), tickers.end(),
                                     [&](auto& w) { return w.first == &eng && !w.second.expired(); });
        if (!hasTicker) {
            // The temporary handle copied here is destroyed at the end of this statement, and its
            // destructor clears this engine's entries from both lists. The new ticker entry and
            // the new request must therefore be added after this line.
            auto handle = std::make_shared<TickerHandle>(TickerHandle{&eng, self});
            std::weak_ptr<Impl> weak = self;
            engine::Engine* engPtr = &eng;
            eng.AddTicker(engine::FramePhase::Update, [weak, handle, engPtr](double) {
                if (auto s = weak.lock()) Drain(s, *engPtr);
            });
            tickers.emplace_back(&eng, handle);
        }
        pending.push_back(Pending{&eng, eng.time().frameCount, std::move(run)});
    }
};

BundleManager::BundleManager() : mRoot(DefaultRoot()), mImpl(std::make_shared<Impl>()) {}

BundleManager& BundleManager::Instance() {
    static BundleManager instance;
    return instance;
}

// A non-empty environment variable wins over the folder set at build time; the last fallback is
// relative to the working directory.
std::string BundleManager::DefaultRoot() {
    if (const char* e = std::getenv("QUENDRA_BUNDLE_DIR"); e && *e) return e;
#ifdef QUENDRA_DEFAULT_BUNDLE_DIR
    return QUENDRA_DEFAULT_BUNDLE_DIR;
#else
    return "bundle";
#endif
}

void BundleManager::Init(const std::string& bundleRoot) {
    std::string root = bundleRoot.empty() ? DefaultRoot() : bundleRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Calling again with the same root keeps the loaded assets. Requests already queued stay
    // queued and read from whichever root is set when they run.
    if (root != mRoot) {
        mImpl->cache.clear();
        mImpl->failed.clear();
    }
    mRoot = root;
}

std::string BundleManager::FilePath(const std::string& path) const { return mRoot + "/" + path; }

// A cached asset counts as existing without a look at the disk. The extension is not checked, so
// true does not promise that the file can be loaded.
bool BundleManager::Exists(const std::string& path) const {
    std::string norm, error;
    if (!NormalizePath(path, norm, error)) return false;
    if (mImpl->cache.count(norm)) return true;
    std::error_code ec;
    return fs::is_regular_file(FilePath(norm), ec);
}

// Assets still held by callers stay alive, but the next load builds a new object. Files refused
// earlier get another try.
void BundleManager::ClearCache() {
    mImpl->cache.clear();
    mImpl->failed.clear();
}

// Compares the path as given, without normalizing it, so a spelling with backslashes is not found
// even when the asset is cached.
bool BundleManager::IsCached(const std::string& path) const { return mImpl->cache.count(path) != 0; }

// Counts the waiting requests of all engines together.
std::size_t BundleManager::PendingCount() const { return mImpl->pending.size(); }

AssetPtr BundleManager::Load(const std::string& path, AssetKind kind) {
    std::string error;
    AssetPtr a = TryLoad(path, kind, error);
    if (!a) engine::LogError(path, ": ", error);
    return a;
}

// Remembers a refusal that comes from the file's content. The path must be the normalized one,
// since TryLoad looks it up that way. Missing files and kind mismatches do not pass through here,
// so they are checked afresh each time.
AssetPtr BundleManager::Refused(const std::string& path, const std::string& error) {
    mImpl->failed[path] = error;
    return nullptr;
}

AssetPtr BundleManager::TryLoad(const std::string& rawPath, AssetKind kind, std::string& error) {
    error.clear();
    // Most loads hit the cache under the very path they were stored with.
    if (auto fast = mImpl->cache.find(rawPath); fast != mImpl->cache.end()) {
        // On a kind mismatch this falls through, and the lookup below writes the error message.
        if (kind == AssetKind::Any || fast->second->kind == kind) return fast->second;
    }
    std::string path;
    if (!NormalizePath(rawPath, path, error)) return nullptr;

    auto hit = mImpl->cache.find(path);
    if (hit != mImpl->cache.end()) {
        if (kind != AssetKind::Any && hit->second->kind != kind) {
            error = std::string("is a ") + KindName(hit->second->kind) + ", not a " + KindName(kind);
            return nullptr;
        }
        return hit->second;
    }
    if (auto f = mImpl->failed.find(path); f != mImpl->failed.end()) {
        error = f->second;
        return nullptr;
    }

    // The type is settled from the name alone, so a wrong kind is reported before the disk is
    // touched.
    AssetKind fileKind = KindOfPath(path);
    if (fileKind == AssetKind::Any) {
        error = "unsupported asset type '" + Extension(path) + "'";
        return nullptr;
    }
    if (kind != AssetKind::Any && fileKind != kind) {
        error = std::string("is a ") + KindName(fileKind) + ", not a " + KindName(kind);
        return nullptr;
    }
    std::string file = FilePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no such asset in the bundle folder " + mRoot;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, bytes, error)) return nullptr;

    AssetPtr asset;
    switch (fileKind) {
        case AssetKind::Template: {
            // The component types have to be registered before a template that uses them is
            // parsed.
            RegisterBuiltInComponents();
            // Parsing a template can load nested ones through this function. If A includes B and B
            // includes A, the second request for A finds it still in the set and fails instead of
            // recursing forever.
            if (mImpl->compiling.count(path)) {
                error = "the template includes itself";
                return nullptr;
            }
            nlohmann::json doc;
            if (!ParseJson(bytes, doc, error)) return Refused(path, error);
            mImpl->compiling.insert(path);
            std::string parseError;
            auto t = TemplateAsset::Parse(path, doc, parseError);
            mImpl->compiling.erase(path);
            // Unlike malformed JSON, this failure is not remembered, so the next load reads and
            // parses the template again.
            if (!t) { error = parseError; return nullptr; }
            asset = t;
            break;
        }
        case AssetKind::SpriteAtlas: {
            nlohmann::json doc;
            if (!ParseJson(bytes, doc, error)) return Refused(path, error);
            auto a = SpriteAtlasAsset::Parse(path, doc, error);
            if (!a) return Refused(path, error);
            asset = a;
            break;
        }
        case AssetKind::Config: {
            auto c = std::make_shared<ConfigAsset>();
            if (!ParseJson(bytes, c->data, error)) return Refused(path, error);
            asset = c;
            break;
        }
        case AssetKind::Bytes: {
            auto b = std::make_shared<BytesAsset>();
            b->bytes = std::move(bytes);
            asset = b;
            break;
        }
        case AssetKind::AudioClip: {
            auto c = std::make_shared<AudioClipAsset>();
            // The clip keeps the file's path, not its bytes; they serve only to work out the
            // length of a WAV, and other formats keep the default length.
            c->filePath = file;
            if (Extension(path) == ".wav") c->length = WavLength(bytes);
            asset = c;
            break;
        }
        case AssetKind::Texture: {
            auto tex = std::make_shared<engine::Texture>();
            // Only the picture's size is read here. The bytes stay encoded in the texture, and
            // they are moved there after this check because it still needs them.
            if (ReadPictureSize(bytes.data(), bytes.size(), tex->width, tex->height) == PictureFormat::Unknown) {
                error = "not a PNG or JPEG picture (or its header is damaged)";
                return Refused(path, error);
            }
            tex->name = path;
            tex->encoded = std::move(bytes);
            auto t = std::make_shared<TextureAsset>();
            t->texture = std::move(tex);
            asset = t;
            break;
        }
        case AssetKind::Any: break;
    }
    if (!asset) {
        error = "unsupported asset type";
        return nullptr;
    }
    // Kind and path are filled in for every type at this one place, before the asset enters the
    // cache, because cache hits compare the kind.
    asset->kind = fileKind;
    asset->path = path;
    mImpl->cache[path] = asset;
    return asset;
}

// Even a cached asset arrives on a later frame, so the callback does not run inside this call. On
// failure it gets null and the error text, which is also logged. If the engine goes away first,
// the request is dropped and the callback is not called.
void BundleManager::LoadAsync(const std::string& path, AssetKind kind, LoadCallback callback) {
    mImpl->Enqueue(mImpl, [this, path, kind, cb = std::move(callback)] {
        std::string error;
        AssetPtr a = TryLoad(path, kind, error);
        if (!a) engine::LogError(path, ": ", error);
        if (cb) cb(std::move(a), error);
    });
}

// The folder is checked when the request runs, so a root set by Init in the meantime is the one
// tested.
void BundleManager::InitializeAsync(std::function<void(bool ok)> done) {
    mImpl->Enqueue(mImpl, [this, done = std::move(done)] {
        std::error_code ec;
        bool ok = fs::is_directory(mRoot, ec);
        if (!ok) engine::LogError("the bundle folder ", mRoot, " does not exist");
        if (done) done(ok);
    });
}

}  // namespace bundle
