#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/CanvasSpace.h"
#include "platform/backend/headless/Host.h"
#include "platform/backend/headless/SceneDump.h"
#include "platform/bundle/BundleTestTypes.h"

namespace headlesstest {

// Counts presses that land on its object, in canvas units: a stand-in button for driver tests.
struct TapCounter : engine::Component {
    ENGINE_COMPONENT(TapCounter)
    int taps = 0;
    bool WantsUpdate() const override { return true; }
    void Update() override {
        for (auto& e : engine::Engine::Current().input().PointerEvents()) {
            if (e.phase != engine::PointerPhase::Down) continue;
            if (backend::CanvasRectOf(gameObject()).Contains(backend::ScreenToCanvas(e.screenPos))) ++taps;
        }
    }
};

inline void RegisterDriverTypes() {
    testtypes::RegisterTestTypes();
    engine::TypeRegistry::Instance().Register<TapCounter>("TapCounter");
    static bool probe = [] {
        backend::AddDumpProbe([](const engine::GameObject& go, nlohmann::ordered_json& e) {
            if (auto* t = go.GetComponent<TapCounter>()) e["taps"] = t->taps;
        });
        return true;
    }();
    (void)probe;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline nlohmann::json ReadJson(const std::string& path) {
    return nlohmann::json::parse(ReadAll(path), nullptr, false);
}

// The dump entry of the first active object at a path (paths need not be unique); null json when none.
inline nlohmann::json Entry(const nlohmann::json& dump, const std::string& path) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (auto& o : dump["objects"])
        if (o["path"] == path && o["active"] == true) return o;
    return nullptr;
}

}  // namespace headlesstest
