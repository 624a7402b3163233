// Instancing a 100-object template: the cost of opening a window or taking a fresh pooled row.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Measures the time to make one copy of a 100-object window template, first from a template
// already held and then by asset path. The component types are registered by name, the template is
// JSON that uses those names, and a temporary bundle folder puts it on disk for the bundle manager
// to read. Each benchmark registers the types, makes an engine, writes and opens the bundle and
// loads the template before it times any copy. Destroying the copy and stepping a frame stay
// outside the clock.
struct BenchImage : engine::Component {
    ENGINE_COMPONENT(BenchImage)
    engine::Color color;
    engine::SpritePtr sprite;
    float fill = 1;
};

struct BenchLabel : engine::Component {
    ENGINE_COMPONENT(BenchLabel)
    std::string text;
    int size = 14;
};

struct BenchWindow : engine::Component {
    ENGINE_COMPONENT(BenchWindow)
    engine::GameObject* uiRoot = nullptr;
    BenchImage* bgMask = nullptr;
    std::vector<engine::GameObject*> rows;
};

// The strings are the type and field keys that WindowTemplate writes, so a rename has to be made
// in both places. Both benchmarks call this before loading, on the one shared registry, so it runs
// more than once in a process.
void RegisterBenchTypes() {
    auto& reg = engine::TypeRegistry::Instance();
    reg.Register<BenchImage>("BenchImage").Field("color", &BenchImage::color).Field("sprite", &BenchImage::sprite).Field("fill", &BenchImage::fill);
    reg.Register<BenchLabel>("BenchLabel").Field("text", &BenchLabel::text).Field("size", &BenchLabel::size);
    reg.Register<BenchWindow>("BenchWindow").Field("uiRoot", &BenchWindow::uiRoot).Field("bgMask", &BenchWindow::bgMask).Field("rows", &BenchWindow::rows);
}

// A window of 100 objects: root, backdrop, content, 9 rows of 9 cells (each a cell and its label) minus what
// keeps the count at 100; every object has a rect, most a component with fields, the window references.
nlohmann::json WindowTemplate() {
    using nlohmann::json;
    json sprite = {{"atlas", "Assets/Bench/bench.spriteatlas"}, {"sprite", "cell"}};
    json rows = json::array();
    json rowRefs = json::array();
    int count = 3;  // root, backdrop, content
    // A full row adds 19 objects: itself and 9 cells with a label each. Five full rows bring the
    // count from 3 to 98; Row5 and Row6 then add one object each, with no cells, and the loop ends
    // at exactly 100.
    for (int r = 0; count < 100; ++r) {
        // An explicit array, because a row may get no cells: its children must then be written as
        // an empty list, not as null.
        json cells = json::array();
        ++count;  // the row
        for (int c = 0; c < 9 && count + 2 <= 100; ++c, count += 2) {
            // In these braces a list of pairs that start with a string becomes an object and other
            // lists become arrays, so the extra braces around components and children matter. The
            // x positions run from -440 for cell 0 to 440 for cell 8, which centres the row.
            cells.push_back({{"name", "Cell" + std::to_string(c)},
                             {"rect", {{"sizeDelta", {100, 100}}, {"anchoredPosition", {c * 110 - 440, 0}}}},
                             {"components", {{{"type", "BenchImage"}, {"color", "#FFFFFFFF"}, {"sprite", sprite}}}},
                             {"children", {{{"name", "Num"},
                                            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                                            {"components", {{{"type", "BenchLabel"}, {"text", std::to_string(c + 1)}, {"size", 60}}}}}}}});
        }
        std::string name = "Row" + std::to_string(r);
        rows.push_back({{"name", name}, {"rect", {{"sizeDelta", {1000, 110}}, {"anchoredPosition", {0, 400 - r * 120}}}},
                        {"children", cells}});
        // References are written as paths from the window's root, such as Content/Row0, so the
        // names here must match those of the objects.
        rowRefs.push_back("Content/" + name);
    }
    return {{"name", "BenchWindow"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components", {{{"type", "BenchWindow"}, {"uiRoot", "Content"}, {"bgMask", "BgMask"}, {"rows", rowRefs}}}},
            {"children",
             {{{"name", "BgMask"}, {"components", {{{"type", "BenchImage"}, {"color", "#000000B3"}}}}},
              {{"name", "Content"}, {"rect", {{"sizeDelta", {1080, 1400}}}}, {"children", rows}}}}};
}

class BenchBundle {
public:
    BenchBundle() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quendra-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) mDir = tmpl;
        std::filesystem::create_directories(mDir + "/Assets/Bench");
        // The stream is a temporary that closes at the end of the statement, so both files are
        // complete on disk before Init gets the folder.
        std::ofstream(mDir + "/Assets/Bench/window.prefab") << WindowTemplate().dump();
        std::ofstream(mDir + "/Assets/Bench/bench.spriteatlas") << R"({"sprites": {"cell": {"shape": "roundedRect", "radius": 12}}})";
        bundle::BundleManager::Instance().Init(mDir);
    }
    ~BenchBundle() {
        // With an error code the removal doesn't throw, which matters inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

private:
    std::string mDir;
};

void BM_InstantiateTemplate100(benchmark::State& state) {
    RegisterBenchTypes();
    engine::Engine eng;
    BenchBundle files;
    auto tpl = bundle::BundleManager::Instance().Load<bundle::TemplateAsset>("Assets/Bench/window.prefab");
    // Checks the size as well as the load, so that a partly built template can't pass for a fast
    // one. SkipWithError doesn't leave the function; the return does.
    if (!tpl || tpl->ObjectCount() != 100) {
        state.SkipWithError("the bench template did not load as 100 objects");
        return;
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::GameObject* go = tpl->Instantiate();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(go);
        // The reported time is only what is passed here, in seconds, because the benchmark is
        // registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        engine::DestroyImmediate(go);
        eng.Step(1.0 / 60);  // a frame between copies, as in the game; it also drops the records of the destroyed ones
    }
    state.counters["objects"] = static_cast<double>(tpl->ObjectCount());
}
BENCHMARK(BM_InstantiateTemplate100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same through the asset path, as the pools and the window manager call it (cache lookup included).
void BM_InstantiateTemplate100ByPath(benchmark::State& state) {
    RegisterBenchTypes();
    engine::Engine eng;
    BenchBundle files;
    if (!bundle::BundleManager::Instance().Load<bundle::TemplateAsset>("Assets/Bench/window.prefab")) {
        state.SkipWithError("the bench template did not load");
        return;
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::GameObject* go = bundle::Instantiate("Assets/Bench/window.prefab");
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(go);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        engine::DestroyImmediate(go);
        eng.Step(1.0 / 60);
    }
}
BENCHMARK(BM_InstantiateTemplate100ByPath)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to main, so this source needs a program of its own, apart from the other benches.
BENCHMARK_MAIN();
