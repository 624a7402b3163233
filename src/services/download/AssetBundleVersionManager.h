#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BundleFamily.h"
#include "DownloadPkgInfo.h"
#include "frame/CommonUtils.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpRequest.h"

// The content version and the bundle lists of the package and of the updates, and the download of a
// package of updated bundle files from the update server into the data folder.
class AssetBundleVersionManager {
public:
    static AssetBundleVersionManager* Instance();
    static void ResetForTesting();

    static constexpr const char* OTA_INPACKAGE_LIST = "inpackageversion.json";
    static constexpr const char* OTA_VERSION_LIST = "otaversion.json";
    static constexpr const char* VERSION = "versions.txt";
    // Version files are small; anything larger is refused.
    static constexpr std::int64_t kMaxVersionFileBytes = 4LL * 1024 * 1024;

    std::function<void()> onDownloadCompleted;
    std::function<void(float)> onDownloadProgress;
    std::function<void()> onDownloadFail;
    std::string downloadURL;
    std::vector<BundleFamily> bundleFamiliesInPackage;
    std::vector<BundleFamily> bundleFamiliesOta;
    std::string localVersion = "1";
    std::string serverVersion;
    DownloadPkgInfo& DownloadPkg() { return downloadPkg; }

    // The three version files in turn; done (when given) runs after the last.
    void Init(std::function<void()> done = {});
    void LoadLocalVersion(std::function<void()> done = {});
    void LoadLocalBundleFamilyOtaVersion(std::function<void()> done = {});
    void LoadBundleFamilyInPackageVersion(std::function<void()> done = {});

    // Reads JSON of type T from a file, or over HTTP when the path holds "://"; a missing, unreadable
    // or malformed source gives defaultCreator() and one stderr line. Answers on a later frame.
    template <class T>
    static void LoadTextAssetObject(const std::string& path, std::function<void(T)> loadCallBack,
                                    std::function<T()> defaultCreator);
    static void DownloadText(const std::string& url, std::function<void(const std::string&)> downloadCompleted,
                             std::function<void()> downloadFail);

    void SimServerVersion() { serverVersion = localVersion; }
    bool CheckNeedUpdate() const { return localVersion != serverVersion; }
    std::map<std::string, std::string> RetrieveAsset2BundleList() const;
    // The update server's address of a bundle file; empty (and one line) when no server is set.
    std::string GetDownloadURL(const std::string& filename);
    void DownLoad();
    void RetryDownloadWhenFailed();
    void DownloadOtaVersionList(std::function<void()> downloadSucceed, std::function<void()> downloadFailed) {
        (void)downloadSucceed;
        (void)downloadFailed;
    }
    void SaveVersions(const std::vector<BundleFamily>& otaBundleList) { (void)otaBundleList; }

    // A bare file name: not empty, not "." or "..", no separator, NUL or control character.
    static bool IsPlainFileName(const std::string& name);
    // Where the game's own packaged files are (the bundle folder).
    static std::string DataPath();
    // The platform folder of the update server and of the downloaded bundles.
    static std::string BundlePlatformName() { return "Linux"; }
    // The folder the bundle files are downloaded to.
    static std::string DownloadFolder();

private:
    AssetBundleVersionManager() = default;
    static std::unique_ptr<AssetBundleVersionManager> _instance;
    DownloadPkgInfo downloadPkg;
};

namespace detail {
// Parses text as JSON of type T; false (and why) when it is malformed or of another shape.
template <class T>
bool ParseJsonAs(const std::string& text, T& out, std::string& why) {
    nlohmann::json j;
    if (!engine::ParseJson(text, j, &why)) return false;
    try {
        out = j.get<T>();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}
bool ReadSmallFile(const std::string& path, std::string& out, std::string& why);
}  // namespace detail

template <class T>
void AssetBundleVersionManager::LoadTextAssetObject(const std::string& path, std::function<void(T)> loadCallBack,
                                                     std::function<T()> defaultCreator) {
    auto deliver = [loadCallBack, defaultCreator, path](const std::string* text, const std::string& failure) {
        T value{};
        std::string why = failure;
        if (text && why.empty() && detail::ParseJsonAs(*text, value, why)) {
            if (loadCallBack) loadCallBack(std::move(value));
            return;
        }
        engine::LogError("read asset fail : ", path, " (", why, ")");
        if (loadCallBack) loadCallBack(defaultCreator ? defaultCreator() : T{});
    };
    if (path.find("://") != std::string::npos) {
        net::HttpOptions o;
        o.maxBytes = kMaxVersionFileBytes;
        auto req = net::HttpRequest::Get(path, o);
        Quendra::CommonUtils::StartRoutine([req, deliver] {
            if (!req->isDone()) return true;
            if (req->result() == net::HttpResult::Success)
                deliver(&req->text(), {});
            else
                deliver(nullptr, req->error());
            return false;
        });
        return;
    }
    Quendra::CommonUtils::StartRoutine([path, deliver] {
        std::string text, why;
        if (detail::ReadSmallFile(path, text, why))
            deliver(&text, {});
        else
            deliver(nullptr, why);
        return false;
    });
}
