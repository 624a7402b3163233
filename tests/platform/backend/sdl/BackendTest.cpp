/*
 * Starts the SDL backend under a video driver name that can't work and checks both outcomes: a
 * window start fails with a helpful message, and an offscreen start ignores the setting and writes
 * pictures. A small scope guard sets the variable before the backend is initialised and restores
 * it when the test ends. The pictures are read back from PNG files to compare their size and
 * colour with the engine's screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"

using namespace backend;

namespace {
// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // name is kept as a bare pointer, so it must outlive this object; string literals do.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        if (old) mOld = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed again, since setting it to an empty value
    // would not be the same state.
    ~ScopedEnv() {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::string mOld;
    bool mHad = false;
};
}  // namespace

TEST(SdlBackend, NoDisplayGivesAClearMessageNotACrash) {
    ScopedEnv video("SDL_VIDEODRIVER", "no-such-video-driver");
    engine::Engine eng;
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    SdlBackend host(SdlOptions{});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.Init(eng));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no display available"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // After a failed start a screenshot is refused with false rather than attempted.
    EXPECT_FALSE(host.Screenshot(eng, sdltest::OutPath("no-display.png")));
    host.Shutdown();  // safe after a failed start
}

TEST(SdlBackend, OffscreenFramesIgnoreTheDisplaySettings) {
    // Even with a video driver named that cannot start, headless pictures come from the offscreen driver.
    ScopedEnv video("SDL_VIDEODRIVER", "no-such-video-driver");
    engine::Engine eng;
    // Set before Init, so the later check can tell whether starting the backend overwrites the
    // size.
    eng.screen().width = 540;
    eng.screen().height = 960;
    SdlOptions opt;
    opt.offscreen = true;
    opt.audio = false;
    SdlBackend host(opt);
    ASSERT_TRUE(host.Init(eng));
    EXPECT_EQ(host.videoDriver(), "offscreen");
    EXPECT_EQ(eng.screen().width, 540) << "the screen stays what the run set";
    std::string path = sdltest::OutPath("offscreen-empty.png");
    ASSERT_TRUE(host.Screenshot(eng, path));
    SurfacePtr shot = sdltest::LoadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    EXPECT_TRUE(sdltest::NearRgb(sdltest::PixelOf(shot.get(), 10, 10), 0x000000)) << "an empty scene is black";
    // A screen resized by a script is followed by the next picture.
    eng.screen().width = 300;
    eng.screen().height = 400;
    // Writes over the first picture at the same path, so the width read next proves that a new one
    // was saved at the new size.
    ASSERT_TRUE(host.Screenshot(eng, path));
    shot = sdltest::LoadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 300);
}
