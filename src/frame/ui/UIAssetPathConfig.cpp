/*
 * Holds the list of window class and template path pairs, converts it from and to JSON, and loads
 * it from the configuration asset. Lookups and updates scan the list in order, so the first match
 * counts. ScriptableObjectManager fetches the asset, hands its document to FromJson and logs the
 * reason when that fails.
 */
#include "UIAssetPathConfig.h"

#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/Log.h"

namespace Quendra::UI {

std::string UIAssetPathConfig::GetUIPathByClassName(const std::string& className) const {
    if (className.empty()) return "";
    for (const auto& p : pathList)
        if (p.uiBaseClassName == className) return p.uiTemplatePath;
    return "";
}

// Changes the first pair of that class and returns false, adding nothing, when there is none;
// AddUIPath relies on that to go on to the next step.
bool UIAssetPathConfig::UpdatePairByClassName(const UIPathPair& pair) {
    for (auto& p : pathList)
        if (p.uiBaseClassName == pair.uiBaseClassName) {
            p.uiTemplatePath = pair.uiTemplatePath;
            return true;
        }
    return false;
}

bool UIAssetPathConfig::UpdatePairByPath(const UIPathPair& pair) {
    for (auto& p : pathList)
        if (p.uiTemplatePath == pair.uiTemplatePath) {
            p.uiBaseClassName = pair.uiBaseClassName;
            return true;
        }
    return false;
}

void UIAssetPathConfig::AddUIPath(const UIPathPair& pair) {
    if (pair.uiBaseClassName.empty() || pair.uiTemplatePath.empty()) return;
    // The class is tried before the path. With (A, p1) and (B, p2) listed, adding (A, p2) changes
    // A's path and leaves B's pair alone; adding (C, p2) renames B's pair to C.
    if (UpdatePairByClassName(pair) || UpdatePairByPath(pair)) return;
    pathList.push_back(pair);
}

std::shared_ptr<UIAssetPathConfig> UIAssetPathConfig::FromJson(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object() || !doc.contains("pathList") || !doc["pathList"].is_array()) {
        error = "not a path configuration (expected {\"pathList\": [...]})";
        return nullptr;
    }
    auto cfg = std::make_shared<UIAssetPathConfig>();
    std::size_t i = 0;
    for (const auto& p : doc["pathList"]) {
        if (!p.is_object()) {
            engine::LogError("UIAssetPathConfig: pair ", i, " is not an object; skipped");
        } else {
            UIPathPair pair;
            // A missing or non-string field becomes an empty string and the pair is still kept;
            // UIHelper::AddUIPath later ignores such a pair.
            auto str = [&](const char* key) {
                auto it = p.find(key);
                return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            pair.uiBaseClassName = str("uiBaseClassName");
            pair.uiTemplatePath = str("uiTemplatePath");
            cfg->pathList.push_back(std::move(pair));
        }
        // Counts skipped entries too, so the logged index is the position in the document.
        ++i;
    }
    return cfg;
}

nlohmann::json UIAssetPathConfig::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : pathList) list.push_back({{"uiBaseClassName", p.uiBaseClassName}, {"uiTemplatePath", p.uiTemplatePath}});
    return {{"pathList", list}};
}

std::shared_ptr<UIAssetPathConfig> ScriptableObjectManager::GetUIPathConfig() {
    auto asset = AssetLoader::LoadAsset<bundle::ConfigAsset>(ParlowConst::Res::UIASSETPATHCONFIG);
    if (!asset) return nullptr;
    std::string error;
    auto cfg = UIAssetPathConfig::FromJson(asset->data, error);
    if (!cfg) engine::LogError(ParlowConst::Res::UIASSETPATHCONFIG, ": ", error);
    return cfg;
}

std::shared_ptr<UIAssetPathConfig> ScriptableObjectManager::AddUIPathConfig(const std::string& className,
                                                                            const std::string& templatePath) {
    auto cfg = GetUIPathConfig();
    // The pair goes only into the object returned here; the next GetUIPathConfig builds a new one
    // from the asset.
    if (cfg) cfg->AddUIPath({className, templatePath});
    return cfg;
}

}  // namespace Quendra::UI
