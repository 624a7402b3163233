/*
 * Checks how window geometry and SDL events become the engine's screen, pointer, back key, pause
 * and quit state. The viewport tests call the mapping code directly with numbers. The others push
 * made-up events into SDL's queue, then call Frame, which pumps them through the backend and steps
 * the engine. Pushed events have no effect until that call, and those pushed before the same Frame
 * are handled together. SDL counts y from the top and the engine from the bottom, so expected
 * positions are written as H() minus y.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/engine/Engine.h"

using namespace backend;
using engine::PointerPhase;

// ---- where the game sits in the window

TEST(Viewport, PortraitFillsAndWideIsLetterboxed) {
    // The output size in pixels (ow, oh) and the window size in points (ww, wh), which differ on
    // high-DPI displays.
    struct Case {
        int ow, oh, ww, wh;
        Viewport expect;
    };
    // In the wide case the height stays 1080 and the width becomes 1080 * 9 / 16 = 607.5, rounded
    // to 608. The bars share the rest: (1920 - 608) / 2 = 656 on the left.
    const Case cases[] = {
        {1080, 1920, 1080, 1920, {0, 0, 1080, 1920, 1, 1, 1080, 1920}},
        {1080, 1920, 540, 960, {0, 0, 1080, 1920, 2, 2, 1080, 1920}},  // high-DPI: two pixels a point
        {1080, 2400, 1080, 2400, {0, 0, 1080, 2400, 1, 1, 1080, 2400}},  // a tall phone keeps its height
        {1920, 1080, 1920, 1080, {656, 0, 608, 1080, 1, 1, 1920, 1080}},  // a wide window: side bars
    };
    for (const auto& c : cases) {
        Viewport v = FitViewport(c.ow, c.oh, c.ww, c.wh);
        SCOPED_TRACE(testing::Message() << c.ow << "x" << c.oh);
        EXPECT_EQ(v.x, c.expect.x);
        EXPECT_EQ(v.y, c.expect.y);
        EXPECT_EQ(v.w, c.expect.w);
        EXPECT_EQ(v.h, c.expect.h);
        EXPECT_FLOAT_EQ(v.pixelsPerPointX, c.expect.pixelsPerPointX);
    }
}

TEST(Viewport, WindowPointsMapToScreenPixelsFromTheBottomLeft) {
    InputMapper m;
    m.SetViewport(FitViewport(1920, 1080, 960, 540));  // high-DPI and letterboxed
    engine::Vector2 p;
    ASSERT_TRUE(m.ToScreen(480, 270, p));  // the window's centre
    // Two pixels a point: 480 becomes 960, less the left bar of 656 gives 304. Vertically 270
    // becomes 540, and 1080 - 540 is 540 from the bottom.
    EXPECT_FLOAT_EQ(p.x, 304);
    EXPECT_FLOAT_EQ(p.y, 540);
    ASSERT_TRUE(m.ToScreen(328, 0, p));  // the top-left of the game's band
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 1080);
    // Point 100 is pixel 200, left of the game's band that starts at 656, so there is no screen
    // position to report.
    EXPECT_FALSE(m.ToScreen(100, 270, p)) << "in the side bar";
}

// ---- events through the backend

namespace {

// Runs a real backend with a hidden window and no audio. The helpers only queue events, and a test
// sees their effect through Frame.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        SdlOptions opt;
        opt.hidden = true;
        opt.audio = false;
        host = std::make_unique<SdlBackend>(opt);
        ASSERT_TRUE(host->Init(*eng));
        // Opening the window queues events of its own. They are dropped so that the first Frame
        // handles only what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        windowId = host->windowId();
    }
    void TearDown() override {
        // The backend was initialised with the engine, so it is shut down and destroyed first. The
        // members are declared in the matching order, engine before host.
        host->Shutdown();
        host.reset();
        eng.reset();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL_Event is a union, so the position has to go into the member that belongs to the type:
    // motion for moves, button for presses and releases.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        Push(e);
    }
    void Key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    // One frame of the host: events in, then the engine's step.
    const std::vector<engine::PointerEvent>& Frame() {
        // Pumping comes first so that the step works on this frame's input. In the other order an
        // event would show up one frame late.
        host->PumpEvents(*eng);
        eng->Step(1.0 / 60);
        // A reference into the engine's own list. The tests copy it with auto before they run
        // another frame.
        return eng->input().PointerEvents();
    }
    int H() const { return eng->screen().height; }

    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<SdlBackend> host;
    Uint32 windowId = 0;
};

}  // namespace

TEST_F(InputTest, MouseIsTheOnePointerInScreenPixels) {
    ASSERT_EQ(eng->screen().width, 1080) << "the offscreen window is the full canvas";
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 110, 210);
    Mouse(SDL_MOUSEMOTION, 120, 220);
    Mouse(SDL_MOUSEMOTION, 130, 230);
    auto events = Frame();
    // Down is kept apart from the moves after it, while the three moves shrink to the one at (130,
    // 230).
    ASSERT_EQ(events.size(), 2u) << "a run of moves arrives as its last";
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screenPos, (engine::Vector2{100, static_cast<float>(H() - 200)}));
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].screenPos, (engine::Vector2{130, static_cast<float>(H() - 230)}));
    EXPECT_TRUE(eng->input().pointerHeld());

    Mouse(SDL_MOUSEBUTTONUP, 140, 240);
    events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Up);
    EXPECT_FALSE(eng->input().pointerHeld());

    // Hovering is not a drag.
    Mouse(SDL_MOUSEMOTION, 300, 300);
    // No button is held after the release above, so a move makes no pointer event.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, WheelScrollsAndSyntheticTouchMiceAreIgnored) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    w.wheel.preciseY = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(w);
    // SDL can also report a touch as a mouse with this id. Taking both would count one touch
    // twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    auto events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Scroll);
    EXPECT_EQ(events[0].scrollDelta, (engine::Vector2{0, 2}));
}

TEST_F(InputTest, FirstFingerIsThePointerAndOthersAreIgnored) {
    // SDL gives finger positions as fractions of the window from its top-left: x 0.5 is 540 of
    // 1080 pixels, and y 0.25 from the top is 0.75 of the height from the bottom.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    auto events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screenPos, (engine::Vector2{540, H() * 0.75f}));
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].screenPos, (engine::Vector2{540, H() * 0.5f}));
    // The second finger lifts first. It must not release the pointer, which belongs to finger 7
    // until that one lifts.
    finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Up);
}

TEST_F(InputTest, BackKeysPressOncePerPressNotPerRepeat) {
    // The game reads the key during its frame.
    bool down = false;
    // Runs inside each step and overwrites down, so the flag shows the latest frame only. It holds
    // a reference to a local variable, so no frame may run after the test body ends.
    eng->AddTicker(engine::FramePhase::Update, [&](double) { down = eng->input().GetBackKeyDown(); });
    const SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};
    for (SDL_Keycode k : keys) {
        SCOPED_TRACE(SDL_GetKeyName(k));
        Key(k);
        Frame();
        EXPECT_TRUE(down);
        Key(k, true);  // held down: the key repeats
        Frame();
        EXPECT_FALSE(down);
    }
    // An ordinary key must not count as back.
    Key(SDLK_a);
    Frame();
    EXPECT_FALSE(down);
}

TEST_F(InputTest, MinimiseAndFocusLossPauseAndRestoreResumes) {
    std::vector<bool> pauses;
    // Records each change, true for pausing and false for resuming, so the final check also
    // catches a repeated or missing notification.
    eng->OnPause().Connect([&](bool p) { pauses.push_back(p); });
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(eng->paused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(eng->paused());
    // Losing focus mid-press pauses and lets go of the pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    auto events = Frame();
    EXPECT_TRUE(eng->paused());
    // No button release was pushed. The second event is the Up that the backend adds on losing
    // focus, so that the game is not left with a held pointer.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(eng->paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputTest, WindowCloseAndQuitEventsQuit) {
    // The 0 is no window event here but marks the round that pushes SDL_QUIT instead.
    for (Uint8 what : {static_cast<Uint8>(SDL_WINDOWEVENT_CLOSE), static_cast<Uint8>(0)}) {
        // The previous round left its engine with quit requested, so each round starts with a new
        // one. Frame passes it to the backend.
        eng = std::make_unique<engine::Engine>();
        if (what)
            Window(what);
        else
            Push([] {
                SDL_Event e{};
                e.type = SDL_QUIT;
                return e;
            }());
        // The event is only queued so far. The request must come from pumping it.
        EXPECT_FALSE(eng->quitRequested());
        Frame();
        EXPECT_TRUE(eng->quitRequested());
    }
}

TEST_F(InputTest, TerminationSignalsQuit) {
    for (int sig : {SIGTERM, SIGINT}) {
        eng = std::make_unique<engine::Engine>();
        struct sigaction current {};
        // With a null new action this only reads the installed handler and changes nothing.
        sigaction(sig, nullptr, &current);
        // SDL answers these signals with a quit event; without its handler the signal would end the test.
        ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL has no handler for signal " << sig;
        // The handler has run by the time raise returns, but the engine learns of it only when the
        // next Frame pumps events.
        raise(sig);
        Frame();
        EXPECT_TRUE(eng->quitRequested()) << "signal " << sig;
    }
}

TEST_F(InputTest, ResizingTheWindowUpdatesTheScreen) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 540, 960);
    // Two frames leave time for the size change to come through the event queue and reach the
    // engine's screen.
    Frame();
    Frame();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(w), &ow, &oh);
    EXPECT_EQ(eng->screen().width, ow);
    EXPECT_EQ(eng->screen().height, oh);
    // 540 x 960 has the 9:16 shape, so the game fills the window without bars and the screen
    // equals the whole output.
    EXPECT_EQ(eng->screen().width, 540);
    EXPECT_EQ(eng->screen().height, 960);
    // The frame the backend draws into has to follow the new size too, not just the size the
    // engine reports.
    EXPECT_EQ(host->frame()->width(), 540);
}
