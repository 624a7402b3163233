#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One asset bundle of a version file: its name, its file's hash and the assets it holds.
class BundleFamily {
public:
    std::string bundleName;
    std::string hashValue;
    std::vector<std::string> assets;

    bool Contains(const std::string& assetName) const;
};

// The fields are the JSON keys; a missing one keeps its default, a mistyped one fails the whole list.
void from_json(const nlohmann::json& j, BundleFamily& f);
void to_json(nlohmann::json& j, const BundleFamily& f);
