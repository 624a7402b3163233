#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/Singleton.h"

namespace Quendra::UI {

// A window's full class name and the asset path of its template.
struct UIPathPair {
    std::string uiBaseClassName;
    std::string uiTemplatePath;
};

// The path configuration asset: {"pathList": [{"uiBaseClassName": "...", "uiTemplatePath": "..."}, ...]}.
class UIAssetPathConfig {
public:
    std::vector<UIPathPair> pathList;

    // The path of the first pair of that class, or "".
    std::string GetUIPathByClassName(const std::string& className) const;
    bool UpdatePairByClassName(const UIPathPair& pair);
    bool UpdatePairByPath(const UIPathPair& pair);
    // Ignores an incomplete pair; updates a pair of the same class or path, else appends.
    void AddUIPath(const UIPathPair& pair);

    // Null and the reason when the document is not a path configuration; bad pairs are skipped with a line.
    static std::shared_ptr<UIAssetPathConfig> FromJson(const nlohmann::json& doc, std::string& error);
    nlohmann::json ToJson() const;
};

// Loads the path configuration on request; keeps nothing.
class ScriptableObjectManager : public Singleton<ScriptableObjectManager> {
public:
    // The configuration, or null when the asset is missing or not a configuration.
    std::shared_ptr<UIAssetPathConfig> GetUIPathConfig();
    // Loads the configuration and adds a pair to it (authoring side; the asset itself is not written).
    std::shared_ptr<UIAssetPathConfig> AddUIPathConfig(const std::string& className, const std::string& templatePath);

private:
    friend class Singleton<ScriptableObjectManager>;
    ScriptableObjectManager() = default;
};

}  // namespace Quendra::UI
