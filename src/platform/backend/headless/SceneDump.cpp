/*
 * Turns the engine's object tree into JSON, and gives the same objects as lists for looking them
 * up by name or path. Roots are sorted into draw order and each tree is walked depth-first; an
 * object's entry gets its common fields, then its UI fields, then what the registered probes add.
 * The probe list is shared by the whole process, so a probe must be added before the dump that
 * needs it. The lists hold raw pointers and do not keep objects alive.
 */
#include "SceneDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CanvasSpace.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace backend {

namespace {

// Built on the first call, so code that registers a probe during static initialisation does not
// depend on the order of source files.
std::vector<DumpProbe>& Probes() {
    static std::vector<DumpProbe> probes;
    return probes;
}

void Collect(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    out.push_back(go);
    for (auto* c : go->children()) Collect(c, out);
}

// The index among earlier siblings of the same name, as "[i]" (nothing for the first).
std::string IndexSuffix(const std::vector<engine::GameObject*>& siblings, std::size_t at) {
    // For siblings Row, Cell, Row the last one counts one earlier match and becomes "Row[1]",
    // while the first Row gets no suffix.
    int same = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (siblings[i]->name() == siblings[at]->name()) ++same;
    return same ? "[" + std::to_string(same) + "]" : "";
}

void CollectWithPaths(engine::GameObject* go, const std::string& path,
                      std::vector<std::pair<engine::GameObject*, std::string>>& out) {
    out.emplace_back(go, path);
    const auto& kids = go->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        CollectWithPaths(kids[i], path + "/" + kids[i]->name() + IndexSuffix(kids, i), out);
}

// Two decimals are plenty for canvas units and keep float noise out of the files; whole numbers stay whole.
nlohmann::ordered_json Round2(double v) {
    double r = std::round(v * 100.0) / 100.0;
    // 2.999 rounds to 3 and is written as an integer, 0.126 as 0.13. The 1e15 bound keeps the cast
    // within 64 bits; NaN and infinity fail this test and stay doubles.
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<std::int64_t>(r);
    return r;
}

std::string Hex(const engine::Color& c) {
    // Clamping first keeps each channel to two hex digits, which the ten-byte buffer relies on.
    // 0.5 gives 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// What the UI components of an object show: the parts a test or a person checks after a tap.
void UiFields(const engine::GameObject& go, nlohmann::ordered_json& e) {
    const engine::Graphic* graphic = go.GetComponent<engine::Graphic>();
    if (auto* text = go.GetComponent<engine::Text>()) e["text"] = text->text;
    if (auto* image = go.GetComponent<engine::Image>()) {
        // A missing sprite is written as null, which a script's expect reads as "none".
        e["sprite"] = image->sprite() ? nlohmann::ordered_json(image->sprite()->name) : nlohmann::ordered_json();
        if (image->material() && image->material()->greyscale) e["greyscale"] = true;
        // A full image of another type gets no fillAmount here; the script's field check fills in
        // 1 for it.
        if (image->type == engine::ImageType::Filled || image->fillAmount() != 1) e["fillAmount"] = Round2(image->fillAmount());
    }
    if (graphic) e["color"] = Hex(graphic->color());
    if (graphic || go.GetComponent<engine::CanvasGroup>()) {
        // As drawn: the graphic's own alpha under every canvas group above it.
        float alpha = graphic ? graphic->color().a * graphic->rendererAlpha() : 1.0f;
        e["alpha"] = Round2(alpha * engine::GroupAlphaOf(&go));
    }
    if (auto* sel = go.GetComponent<engine::Selectable>()) e["interactable"] = sel->IsInteractable();
    if (auto* toggle = go.GetComponent<engine::Toggle>()) e["isOn"] = toggle->isOn();
}

// Top-level canvases draw by sorting layer, then order, then scene order; other objects as order 0.
std::pair<int, int> SortKey(const engine::GameObject* root) {
    auto* c = root->GetComponent<engine::Canvas>();
    // A disabled canvas sorts like an object without one.
    if (!c || !c->enabled()) return {0, 0};
    return {c->sortingLayerIndex(), c->sortingOrder};
}

}  // namespace

void AddDumpProbe(DumpProbe probe) { Probes().push_back(std::move(probe)); }

namespace {
std::vector<engine::GameObject*> RootsInDrawOrder(engine::Engine& eng) {
    std::vector<engine::GameObject*> roots;
    for (auto* r : eng.roots())
        if (!r->IsDestroyed()) roots.push_back(r);
    // The sort must be stable: roots with equal keys keep their scene order, and the first match
    // for a tap depends on it.
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return SortKey(a) < SortKey(b); });
    return roots;
}
}  // namespace

std::vector<engine::GameObject*> ObjectsInDrawOrder(engine::Engine& eng) {
    std::vector<engine::GameObject*> out;
    out.reserve(eng.ObjectCount());
    for (auto* r : RootsInDrawOrder(eng)) Collect(r, out);
    return out;
}

std::vector<std::pair<engine::GameObject*, std::string>> ObjectsWithPaths(engine::Engine& eng) {
    std::vector<std::pair<engine::GameObject*, std::string>> out;
    out.reserve(eng.ObjectCount());
    auto roots = RootsInDrawOrder(eng);
    for (std::size_t i = 0; i < roots.size(); ++i) CollectWithPaths(roots[i], roots[i]->name() + IndexSuffix(roots, i), out);
    return out;
}

nlohmann::ordered_json DumpObject(const engine::GameObject& go, const std::string& path) {
    nlohmann::ordered_json e;
    e["path"] = path;
    e["name"] = go.name();
    e["active"] = go.activeInHierarchy();
    // Layer 0 is left out, so a reader must take a missing "layer" as 0.
    if (go.layer() != 0) e["layer"] = go.layer();
    engine::Rect r = CanvasRectOf(&go);
    e["rect"] = {Round2(r.x), Round2(r.y), Round2(r.width), Round2(r.height)};
    UiFields(go, e);
    // Looping over a copy matters because AddDumpProbe may reallocate the shared vector.
    auto probes = Probes();  // a probe added by a probe runs from the next object on
    for (auto& p : probes) engine::Guard("scene dump probe", [&] { p(go, e); });
    return e;
}

nlohmann::ordered_json DumpScene(engine::Engine& eng) {
    nlohmann::ordered_json doc;
    doc["frame"] = eng.time().frameCount;
    doc["time"] = std::round(eng.time().time * 1000.0) / 1000.0;
    // The reference points into doc, so add no further key to doc while it is in use: that can
    // move the stored members.
    auto& list = doc["objects"] = nlohmann::ordered_json::array();
    for (auto& [go, path] : ObjectsWithPaths(eng)) list.push_back(DumpObject(*go, path));
    return doc;
}

bool WriteSceneDump(engine::Engine& eng, const std::string& file, std::string& error) {
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    // The error code is not checked here; if the folder could not be made, opening the file fails
    // below and gives the message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << DumpScene(eng).dump(2) << "\n";
    // Flushing before the last check brings out write errors, such as a full disk, that would
    // otherwise appear only when the stream closes.
    out.flush();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace backend
