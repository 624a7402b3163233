// One frame step of a busy scene: 2,000 active objects, 300 running tweens and 200 timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/Rx.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"

namespace {

// A per-frame script, as windows and cells have.
struct Ticker : engine::Component {
    ENGINE_COMPONENT(Ticker)
    int frames = 0;
    // The scene holds 120 of these: one on each of the 20 windows and five among each window's
    // cells.
    bool WantsUpdate() const override { return true; }
    void Update() override { ++frames; }
};

struct Scene {
    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the other members.
    engine::Engine eng;
    std::vector<engine::GameObject*> cells;
    int fired = 0;

    Scene() {
        // 20 windows of 100 objects: the window, its content, 98 cells with an image or a label.
        for (int w = 0; w < 20; ++w) {
            auto* window = engine::GameObject::Create("Window" + std::to_string(w));
            window->AddComponent<Ticker>();
            auto* content = engine::GameObject::Create("Content", window);
            for (int i = 0; i < 98; ++i) {
                auto* cell = engine::GameObject::Create("Cell" + std::to_string(i), content);
                // Odd cells get a label and even ones an image, 49 of each in a window.
                if (i % 2) {
                    cell->AddComponent<engine::Text>()->SetText(std::to_string(i));
                } else {
                    cell->AddComponent<engine::Image>();
                }
                // Cells 0, 20, 40, 60 and 80 of each window.
                if (i % 20 == 0) cell->AddComponent<Ticker>();
                cells.push_back(cell);
            }
        }
        // 300 tweens: 250 endless ones on their own, 10 endless sequences of 5.
        for (int i = 0; i < 250; ++i) {
            // There are 1,960 cells and the largest index is 249 * 7 = 1743, so nothing wraps and
            // each of these tweens has a cell of its own.
            auto* rt = cells[i * 7 % cells.size()]->transform();
            switch (i % 4) {
                case 0: tween::DOAnchorPos(rt, {50, 20}, 0.8f).SetLoops(-1, tween::LoopType::Yoyo); break;
                case 1: tween::DOScale(rt, 1.3f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo).SetEase(tween::Ease::InOutSine); break;
                // A full turn ends in the pose it starts from, so restarting with a linear ease
                // gives a steady spin without a jump.
                case 2: tween::DOLocalRotateZ(rt, 360, 2).SetLoops(-1, tween::LoopType::Restart).SetEase(tween::Ease::Linear); break;
                default:
                    // This case gets odd values of i, hence odd cell indexes, which are the cells
                    // with a label.
                    if (auto* g = rt->gameObject()->GetComponent<engine::Graphic>())
                        tween::DOFade(g, 0, 0.6f).SetLoops(-1, tween::LoopType::Yoyo);
                    else
                        tween::DOAnchorPosY(rt, 30, 0.6f).SetLoops(-1, tween::LoopType::Yoyo);
                    break;
            }
        }
        for (int s = 0; s < 10; ++s) {
            tween::Sequence seq = tween::Sequence::Create();
            for (int k = 0; k < 5; ++k) {
                // The indexes go 1, 14, 27 and so on up to 49 * 13 + 1 = 638, which stays inside
                // the list.
                auto* rt = cells[(s * 5 + k) * 13 % cells.size() + 1]->transform();
                // Tween k starts at k * 0.2 seconds because the tweens are appended end to end, so
                // each callback sits at the start of its tween. The callbacks hold this, so the
                // scene must stay at one address.
                seq.Append(tween::DOScale(rt, 0.8f, 0.2f)).InsertCallback(k * 0.2f, [this] { ++fired; });
            }
            seq.SetLoops(-1, tween::LoopType::Yoyo);
        }
        // 200 timers: 100 intervals tied to cells, 100 one-shots far in the future.
        for (int i = 0; i < 100; ++i) rx::Interval(0.5 + i * 0.01).Subscribe([this] { ++fired; }).AddTo(cells[i * 3]);
        // The first of these is due after 3600 simulated seconds, which is 216,000 steps of 1/60
        // s. Until then they only add to the number of waiting timers.
        for (int i = 0; i < 100; ++i) rx::Timer(3600.0 + i).Subscribe([this] { ++fired; });
        eng.StepFrames(2);  // everything started
    }
};

void BM_FrameStep(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    // The minimum is 260 tweens and not 300, since a sequence counts once: 250 single tweens plus
    // 10 sequences. The timers are the 100 intervals and 100 one-shots.
    if (scene->eng.ObjectCount() < 2000 || tween::ActiveCount() < 260 || rx::ActiveTimerCount() < 200) {
        state.SkipWithError("the scene is not what it should be");
        return;
    }
    // The scene is not rebuilt between iterations. Each step carries on from the last, so the
    // average also covers frames in which intervals fire and loops turn round.
    for (auto _ : state) scene->eng.Step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(scene->eng.ObjectCount());
    state.counters["top_level_tweens"] = static_cast<double>(tween::ActiveCount());
    state.counters["timers"] = static_cast<double>(rx::ActiveTimerCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
