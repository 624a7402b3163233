#include "SceneDump.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "CanvasSpace.h"
#include "platform/engine/Log.h"

namespace backend {

namespace {

std::vector<DumpProbe>& Probes() {
    static std::vector<DumpProbe> probes;
    return probes;
}

// Two decimals are plenty for canvas units and keep float noise out of the files; whole numbers stay whole.
nlohmann::ordered_json Round2(double v) {
    double r = std::round(v * 100.0) / 100.0;
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<std::int64_t>(r);
    return r;
}

void Collect(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    out.push_back(go);
    for (auto* c : go->children()) Collect(c, out);
}

}  // namespace

void AddDumpProbe(DumpProbe probe) { Probes().push_back(std::move(probe)); }

std::vector<engine::GameObject*> ObjectsInDrawOrder(engine::Engine& eng) {
    std::vector<engine::GameObject*> out;
    out.reserve(eng.ObjectCount());
    for (auto* r : eng.roots())
        if (!r->IsDestroyed()) Collect(r, out);
    return out;
}

nlohmann::ordered_json DumpScene(engine::Engine& eng) {
    nlohmann::ordered_json doc;
    doc["frame"] = eng.time().frameCount;
    doc["time"] = std::round(eng.time().time * 1000.0) / 1000.0;
    auto& list = doc["objects"] = nlohmann::ordered_json::array();
    auto probes = Probes();  // a probe added while dumping joins the next dump
    for (auto* go : ObjectsInDrawOrder(eng)) {
        nlohmann::ordered_json e;
        e["path"] = go->Path();
        e["name"] = go->name();
        e["active"] = go->activeInHierarchy();
        engine::Rect r = CanvasRectOf(go);
        e["rect"] = {Round2(r.x), Round2(r.y), Round2(r.width), Round2(r.height)};
        for (auto& p : probes) engine::Guard("scene dump probe", [&] { p(*go, e); });
        list.push_back(std::move(e));
    }
    return doc;
}

bool WriteSceneDump(engine::Engine& eng, const std::string& file, std::string& error) {
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << DumpScene(eng).dump(2) << "\n";
    out.flush();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace backend
