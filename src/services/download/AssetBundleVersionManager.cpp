/*
 * Keeps the local content version and bundle lists, and queues updated bundle files for download.
 * Init reads the three version files one after another through LoadTextAssetObject, which falls
 * back to a default when a read fails. DownLoad turns the package's file names into server
 * addresses and target paths, hands them to DownloadFileManager and passes its events on to this
 * class's callbacks. Loads and text downloads are polled by routines that return true while
 * waiting and false when finished.
 */
#include "AssetBundleVersionManager.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DownloadFileManager.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/Application.h"
#include "services/BasePlatform.h"
#include "services/ServiceSettings.h"

std::unique_ptr<AssetBundleVersionManager> AssetBundleVersionManager::_instance;

AssetBundleVersionManager* AssetBundleVersionManager::Instance() {
    if (!_instance) _instance.reset(new AssetBundleVersionManager());
    return _instance.get();
}

void AssetBundleVersionManager::ResetForTesting() { _instance.reset(); }

namespace detail {
// Type and size are checked before opening, so a pipe cannot block the read and an oversized file
// is not pulled into memory. Exactly 4 MB is accepted. On failure why is set and out is left
// untouched.
bool ReadSmallFile(const std::string& path, std::string& out, std::string& why) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        why = "missing";
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > AssetBundleVersionManager::kMaxVersionFileBytes) {
        why = "not a regular file of at most 4 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace detail

std::string AssetBundleVersionManager::DataPath() { return bundle::BundleManager::Instance().root(); }

std::string AssetBundleVersionManager::DownloadFolder() {
    return engine::Application::PersistentDataPath() + "/AssetBundles/" + BundlePlatformName();
}

// Each load starts in the callback of the one before, so done runs after all three. A failed read
// does not break the chain, because the loader still calls back with the default.
void AssetBundleVersionManager::Init(std::function<void()> done) {
    LoadLocalVersion([this, done] {
        LoadLocalBundleFamilyOtaVersion([this, done] {
            LoadBundleFamilyInPackageVersion([done] {
                if (done) done();
            });
        });
    });
}

void AssetBundleVersionManager::LoadLocalVersion(std::function<void()> done) {
    // The file is parsed as JSON, so the version must be a quoted string: "7" in quotes loads,
    // while a bare 7 is the wrong type and gives the default "1".
    LoadTextAssetObject<std::string>(
        DataPath() + "/" + VERSION,
        [this, done](std::string v) {
            localVersion = std::move(v);
            if (done) done();
        },
        [] { return std::string("1"); });
}

void AssetBundleVersionManager::LoadLocalBundleFamilyOtaVersion(std::function<void()> done) {
    LoadTextAssetObject<std::vector<BundleFamily>>(
        DataPath() + "/" + OTA_VERSION_LIST,
        [this, done](std::vector<BundleFamily> v) {
            bundleFamiliesOta = std::move(v);
            if (done) done();
        },
        [] { return std::vector<BundleFamily>{}; });
}

void AssetBundleVersionManager::LoadBundleFamilyInPackageVersion(std::function<void()> done) {
    LoadTextAssetObject<std::vector<BundleFamily>>(
        DataPath() + "/" + OTA_INPACKAGE_LIST,
        [this, done](std::vector<BundleFamily> v) {
            bundleFamiliesInPackage = std::move(v);
            if (done) done();
        },
        [] { return std::vector<BundleFamily>{}; });
}

void AssetBundleVersionManager::DownloadText(const std::string& url, std::function<void(const std::string&)> downloadCompleted,
                                             std::function<void()> downloadFail) {
    net::HttpOptions o;
    o.maxBytes = kMaxVersionFileBytes;
    auto req = net::HttpRequest::Get(url, o);
    // The routine holds its own reference to the request, keeping it alive until it is done. One
    // of the two callbacks then runs, if it was given.
    Quendra::CommonUtils::StartRoutine([req, downloadCompleted, downloadFail] {
        if (!req->isDone()) return true;
        if (req->result() == net::HttpResult::Success) {
            if (downloadCompleted) downloadCompleted(req->text());
        } else if (downloadFail) {
            downloadFail();
        }
        return false;
    });
}

std::map<std::string, std::string> AssetBundleVersionManager::RetrieveAsset2BundleList() const {
    std::map<std::string, std::string> out;
    // When two families list the same asset, the later one in the list wins.
    for (const BundleFamily& f : bundleFamiliesOta)
        for (const std::string& a : f.assets) out[a] = f.bundleName;
    return out;
}

// Names are joined to the download folder, so "a/b" and ".." are refused to keep files inside it.
// Reading bytes as unsigned lets UTF-8 names pass; as negative chars they would fall below 0x20.
bool AssetBundleVersionManager::IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

std::string AssetBundleVersionManager::GetDownloadURL(const std::string& filename) {
    // The setting is read only while downloadURL is empty and is then kept, so a later change to
    // the setting has no effect until downloadURL is cleared.
    if (downloadURL.empty())
        if (auto set = Quendra::ServiceSettings::Require(Quendra::ServiceSettings::UPDATE_SERVER)) downloadURL = *set;
    if (downloadURL.empty()) return {};
    std::string base = downloadURL;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now, so a base ending in "//" still gives a single slash before
    // the platform folder.
    return base + "/" + BundlePlatformName() + "/" + Quendra::BasePlatform::PercentEncode(filename);
}

void AssetBundleVersionManager::DownLoad() {
    DownloadFileManager* downloader = DownloadFileManager::Instance();
    if (!downloader) return;
    downloader->Reset();
    const std::string folder = DownloadFolder();
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, ec);
    for (const std::string& name : downloadPkg.AssetsList()) {
        if (!IsPlainFileName(name)) {
            // Only the length is logged, which keeps control characters in the name out of the
            // log.
            engine::LogError("download: skipped a file name that is not a plain name (", name.size(), " bytes)");
            continue;
        }
        const std::string url = GetDownloadURL(name);
        // Without a server the first plain name ends the call, before any task is added or
        // callback set.
        if (url.empty()) return;
        downloader->AddTask(std::make_shared<DownLoadFileTask>(url, folder + "/" + name));
    }
    // The forwarders look up this class's callbacks when an event arrives, so those can be set or
    // changed after DownLoad returns.
    downloader->onDownloadCompleted = [this] {
        if (onDownloadCompleted) onDownloadCompleted();
    };
    downloader->onDownloadFail = [this] {
        if (onDownloadFail) onDownloadFail();
    };
    downloader->onDownloadProgress = [this](float p) {
        if (onDownloadProgress) onDownloadProgress(p);
    };
}

void AssetBundleVersionManager::RetryDownloadWhenFailed() {
    if (DownloadFileManager* downloader = DownloadFileManager::Instance()) downloader->RetryWhenFailed();
}
