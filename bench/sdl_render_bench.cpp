// Drawing a busy frame through the software renderer into an offscreen 1080x1920 target: 1,500 images
// (rounded cells, circles, translucent bars, pictures) and 300 texts (Latin, digits, CJK): unchanged,
// with one label or one cell changed, and drawn whole.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Ui.h"

using namespace backend;

namespace {

struct Scene {
    std::vector<ImageDraw> images;
    std::vector<TextDraw> texts;
    // Each text's render key, kept between frames as a label keeps its own.
    std::vector<std::unique_ptr<engine::TextRenderKey>> keys;
};

std::shared_ptr<engine::Texture> Picture() {
    // A 64x64 picture with a soft alpha edge, as decoded from a card PNG.
    auto t = std::make_shared<engine::Texture>();
    t->name = "bench-picture";
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &t->rgba[(y * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 160;
            p[3] = (x < 2 || y < 2 || x > 61 || y > 61) ? 96 : 255;
        }
    return t;
}

Scene MakeScene() {
    Scene s;
    auto sprite = [](engine::SpriteShape shape, engine::Color fill, float radius, float outline = 0) {
        auto sp = std::make_shared<engine::Sprite>();
        sp->shape = shape;
        sp->fill = fill;
        sp->cornerRadius = radius;
        sp->outlineWidth = outline;
        sp->outlineColor = engine::Color(0.2f, 0.2f, 0.3f);
        return engine::SpritePtr(sp);
    };
    auto cell = sprite(engine::SpriteShape::RoundedRect, engine::Color::White(), 12, 2);
    auto dot = sprite(engine::SpriteShape::Circle, engine::Color::White(), 0);
    auto bar = sprite(engine::SpriteShape::Rect, engine::Color(0.9f, 0.9f, 1.0f, 0.8f), 0);
    auto pic = std::make_shared<engine::Sprite>();
    pic->shape = engine::SpriteShape::Picture;
    pic->texture = Picture();

    ImageDraw bg;
    bg.rect = {0, 0, 1080, 1920};
    bg.color = engine::Color(0.95f, 0.94f, 0.9f);
    s.images.push_back(bg);
    const engine::Color tints[] = {{1, 0.8f, 0.8f}, {0.8f, 1, 0.8f}, {0.8f, 0.8f, 1}, {1, 1, 0.7f}};
    for (int i = 0; s.images.size() < 1500; ++i) {
        ImageDraw d;
        int col = i % 18, row = i / 18;
        float x = 6 + col * 59.5f, y = 1900 - 22 - row * 22.5f;
        switch (i % 10) {
            case 0: case 1: case 2: case 3:
                d.sprite = cell;
                d.rect = {x, y, 56, 56};
                d.color = tints[i % 4];
                break;
            case 4: case 5: case 6:
                d.sprite = dot;
                d.rect = {x + 8, y + 8, 40, 40};
                d.color = engine::Color(0.3f, 0.5f, 0.9f, 0.9f);
                break;
            case 7: case 8:
                d.sprite = bar;
                d.rect = {x, y, 56, 12};
                break;
            default:
                d.sprite = pic;
                d.rect = {x + 4, y + 4, 48, 48};
                break;
        }
        s.images.push_back(d);
    }
    const char* words[] = {"Level", "Score", "7", "128", "Daily", "关卡", "得分", "Best", "3", "レベル"};
    for (int i = 0; i < 300; ++i) {
        TextDraw t;
        int col = i % 6, row = i / 6;
        t.rect = {10 + col * 178.0f, 1880 - row * 37.0f, 170, 36};
        t.text = std::string(words[i % 10]) + " " + std::to_string(i);
        t.fontSize = 26 + (i % 3) * 4;
        t.color = engine::Color(0.15f, 0.15f, 0.2f);
        t.anchor = 4;
        s.keys.push_back(std::make_unique<engine::TextRenderKey>());
        t.key = s.keys.back().get();
        s.texts.push_back(t);
    }
    return s;
}

void Draw(FrameRenderer& r, const Scene& s) {
    r.BeginFrame(engine::Color(0.1f, 0.1f, 0.1f));
    for (auto& d : s.images) r.DrawImage(d);
    for (auto& t : s.texts) r.DrawText(t);
    r.EndFrame();
}

FrameRenderer& Renderer() {
    static FrameRenderer* r = [] {
        auto* fr = new FrameRenderer;
        if (!fr->Init(1080, 1920)) std::abort();
        return fr;
    }();
    return *r;
}

void BM_Frame1500Images300Texts(benchmark::State& state) {
    FrameRenderer& r = Renderer();
    Scene s = MakeScene();
    Draw(r, s);  // the first frame builds the caches
    auto renders = r.text().renders;
    for (auto _ : state) Draw(r, s);
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(static_cast<double>(r.text().renders - renders) / state.iterations());
}
BENCHMARK(BM_Frame1500Images300Texts)->Unit(benchmark::kMillisecond);

void BM_FrameWithOneChangedLabel(benchmark::State& state) {
    FrameRenderer& r = Renderer();
    Scene s = MakeScene();
    Draw(r, s);
    auto renders = r.text().renders;
    static int n = 0;  // labels never seen before, across the benchmark's repeated runs
    for (auto _ : state) {
        s.texts[42].text = "Moves " + std::to_string(++n);
        Draw(r, s);
    }
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(static_cast<double>(r.text().renders - renders) / state.iterations());
}
BENCHMARK(BM_FrameWithOneChangedLabel)->Unit(benchmark::kMillisecond);

// One cell of the board changes its colour: only the bands it touches are drawn again.
void BM_FrameWithOneChangedCell(benchmark::State& state) {
    FrameRenderer& r = Renderer();
    Scene s = MakeScene();
    Draw(r, s);
    const std::uint64_t bands = r.bandsDrawn();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        s.images[101].color = flip ? engine::Color(0.2f, 0.9f, 0.3f) : engine::Color(1, 0.8f, 0.8f);
        Draw(r, s);
    }
    state.counters["bands_drawn_per_frame"] = benchmark::Counter(static_cast<double>(r.bandsDrawn() - bands) / state.iterations());
}
BENCHMARK(BM_FrameWithOneChangedCell)->Unit(benchmark::kMillisecond);

// Every band drawn, as when everything moves.
void BM_FullRedraw(benchmark::State& state) {
    FrameRenderer& r = Renderer();
    Scene s = MakeScene();
    Draw(r, s);
    r.SetChangeTracking(false);
    for (auto _ : state) Draw(r, s);
    r.SetChangeTracking(true);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_FirstFrameBuildingEveryCache(benchmark::State& state) {
    Scene s = MakeScene();
    for (auto _ : state) {
        FrameRenderer fresh;
        if (!fresh.Init(1080, 1920)) std::abort();
        Draw(fresh, s);
    }
}
BENCHMARK(BM_FirstFrameBuildingEveryCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same frame built from scene objects: a canvas with 1,500 images and 300 texts, drawn through the
// engine's draw order (the list hit-testing uses) and the scene renderer.
void BM_SceneFrameThroughTheDrawOrder(benchmark::State& state) {
    engine::Engine eng;
    eng.screen().width = 1080;
    eng.screen().height = 1920;
    Scene s = MakeScene();
    auto* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    auto place = [&](const engine::Rect& r) {
        auto* go = engine::GameObject::Create("Item", root);
        auto* rt = go->transform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return go;
    };
    for (auto& d : s.images) {
        auto* img = place(d.rect)->AddComponent<engine::Image>();
        img->SetSprite(d.sprite);
        img->SetColor(d.color);
    }
    for (auto& t : s.texts) {
        auto* txt = place(t.rect)->AddComponent<engine::Text>();
        txt->text = t.text;
        txt->fontSize = static_cast<int>(t.fontSize);
        txt->SetColor(t.color);
        txt->alignment = engine::TextAnchor::MiddleCenter;
    }
    eng.Step(1.0 / 60);
    FrameRenderer& r = Renderer();
    SceneRenderer scene;
    scene.Draw(eng, r);
    for (auto _ : state) scene.Draw(eng, r);
    state.counters["items"] = static_cast<double>(scene.drawnItems());
}
BENCHMARK(BM_SceneFrameThroughTheDrawOrder)->Unit(benchmark::kMillisecond);

// The renderer needs no display; SDL is kept off any real one all the same. QUENDRA_BENCH_PNG=FILE writes
// the benchmark's frame instead of timing it, to look at what is being timed.
struct BenchSetup {
    BenchSetup() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (const char* png = std::getenv("QUENDRA_BENCH_PNG"); png && *png) {
            Draw(Renderer(), MakeScene());
            std::exit(Renderer().SavePng(png) ? 0 : 1);
        }
    }
} gBenchSetup;

}  // namespace

BENCHMARK_MAIN();
