#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Sprite.h"

namespace bundle {

enum class AssetKind { Any, Template, SpriteAtlas, Bytes, Config, AudioClip, Texture };

struct Asset {
    virtual ~Asset() = default;
    AssetKind kind = AssetKind::Any;
    std::string path;  // project path, "Assets/Game/GameRes/..."
};
using AssetPtr = std::shared_ptr<Asset>;

// Raw bytes (".bytes" files such as the table file and card pictures); also readable as text.
struct BytesAsset : Asset {
    std::vector<std::uint8_t> bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// A JSON configuration asset (".asset").
struct ConfigAsset : Asset {
    nlohmann::json data;
};

// A sound file; the audio backend decodes it from the file path.
struct AudioClipAsset : Asset {
    std::string filePath;  // on disk
    double length = 0;     // seconds, when known
};

// A picture (".png", ".jpg").
struct TextureAsset : Asset {
    std::shared_ptr<engine::Texture> texture;
};

class TemplateAsset;     // TemplateAsset.h
class SpriteAtlasAsset;  // SpriteAtlas.h

// The asset-bundle manager: assets by project path from the bundle folder the build lays out.
class BundleManager {
public:
    BundleManager();
    static BundleManager& Instance();
    // $QUENDRA_BUNDLE_DIR, else the bundle folder of the build this library came from.
    static std::string DefaultRoot();

    // The folder holding "Assets/..." (the build's bundle folder by default).
    void Init(const std::string& bundleRoot);
    const std::string& root() const { return mRoot; }

    // Synchronous load; null and one stderr line when missing, malformed or of another kind.
    AssetPtr Load(const std::string& path, AssetKind kind = AssetKind::Any);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, AssetKind kind = AssetKind::Any) {
        return std::dynamic_pointer_cast<T>(Load(path, kind));
    }
    // Like Load, but writes nothing: the error text (empty on success) goes to the caller.
    AssetPtr TryLoad(const std::string& path, AssetKind kind, std::string& error);
    // Asynchronous load: the callback runs on a later frame with the asset (or null) and an error text
    // (empty on success).
    using LoadCallback = std::function<void(AssetPtr, const std::string& error)>;
    void LoadAsync(const std::string& path, AssetKind kind, LoadCallback callback);
    template <class T>
    void LoadAsync(const std::string& path, AssetKind kind, std::function<void(std::shared_ptr<T>, const std::string&)> cb) {
        LoadAsync(path, kind, [cb = std::move(cb)](AssetPtr a, const std::string& e) {
            if (cb) cb(std::dynamic_pointer_cast<T>(a), e);
        });
    }
    // Start-up: checks the bundle folder and reports on a later frame (true when the folder is there).
    void InitializeAsync(std::function<void(bool ok)> done);
    // Number of asynchronous loads not yet completed.
    std::size_t PendingCount() const;

    // The file on disk for a project path (exists or not).
    std::string FilePath(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // Drops cached assets (tests that rewrite files).
    void ClearCache();
    bool IsCached(const std::string& path) const;

private:
    // Remembers a file that was read and refused; always null.
    AssetPtr Refused(const std::string& path, const std::string& error);

    std::string mRoot;
    struct Impl;
    std::shared_ptr<Impl> mImpl;
};

// The engine's own component types (UI, animator) in the type registry; done once, before the first
// template is compiled, so every template can name them.
void RegisterBuiltInComponents();

// The kind a file's extension gives (Any when the extension is not an asset kind).
AssetKind KindOfPath(const std::string& path);
const char* KindName(AssetKind kind);

}  // namespace bundle
