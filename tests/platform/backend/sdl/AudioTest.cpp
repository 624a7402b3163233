/*
 * Plays short generated tones through the SDL mixer device and checks the resulting voices, first
 * on the device alone and then through an AudioSource on a running backend. Play hands out a voice
 * number, with 0 for failure, and the later calls use that number to change, pause, query or stop
 * the sound. Voices advance in real time, so the tests sleep instead of stepping frames, and they
 * loop a tone where it must not end during the checks.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "SdlTestSupport.h"
#include "platform/TestWav.h"
#include "platform/backend/sdl/MixerAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/AudioSource.h"

using namespace backend;

namespace {

// A mono 16-bit WAV of a tone, `seconds` long.
std::string WriteTone(const std::string& name, double seconds) {
    // At this rate 0.3 seconds give 22050 * 0.3 = 6615 samples. The step of 0.125 radians per
    // sample makes a tone of about 439 Hz, and the peak of 8000 stays well inside the 16-bit
    // range, so nothing wraps. The file name comes from the running test, so this may be called
    // only while a test is active.
    const int rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
    // One file per test: ctest runs tests side by side.
    std::string path = sdltest::OutPath(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name);
    std::vector<std::int16_t> tone(samples);
    for (std::uint32_t i = 0; i < samples; ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.125));
    testwav::WriteMono16(path, rate, tone);
    return path;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.Open()) << "the dummy driver always opens";
        tone = WriteTone("tone.wav", 0.3);
    }
    MixerAudio audio;
    std::string tone;
};

}  // namespace

TEST_F(AudioTest, OpensTheDummyDriverWithoutASoundCard) {
    const char* wanted = std::getenv("SDL_AUDIODRIVER");
    // The exact driver is checked only if the environment asks for it; elsewhere it is enough that
    // some driver was opened.
    if (wanted && std::string(wanted) == "dummy") {
        EXPECT_EQ(audio.driver(), "dummy");
    }
    EXPECT_FALSE(audio.driver().empty());
}

TEST(AudioDevice, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-system", 1);
    testing::internal::CaptureStderr();
    {
        // The inner scope closes the device before the captured output is read and the environment
        // is put back.
        MixerAudio audio;
        EXPECT_TRUE(audio.Open());
        EXPECT_EQ(audio.driver(), "dummy");
        // A nonzero voice shows that the fallback device accepts sounds and does not merely open.
        EXPECT_NE(audio.Play(WriteTone("fallback.wav", 0.1), false, 1, 1), 0u);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dummy"), std::string::npos) << err;
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(AudioTest, PlayVolumePauseResumeStop) {
    EXPECT_NEAR(audio.ClipLength(tone), 0.3, 0.01);
    auto v = audio.Play(tone, true, 0.5f, 1);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio.IsPlaying(v));
    // Full volume is 128 on the channel, so 0.5 gives 64.
    EXPECT_EQ(audio.ChannelVolume(v), 64);
    audio.SetVolume(v, 1.0f);
    EXPECT_EQ(audio.ChannelVolume(v), 128);
    audio.SetVolume(v, 3.0f);  // clamped
    EXPECT_EQ(audio.ChannelVolume(v), 128);
    audio.Pause(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    // Read after the pause, so a change during the sleep can come only from the voice still
    // advancing.
    double at = audio.Position(v);
    Wait(0.05);
    EXPECT_DOUBLE_EQ(audio.Position(v), at) << "a paused voice does not advance";
    audio.Resume(v);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    // A stopped voice no longer has a channel, and -1 keeps that apart from a channel at volume 0.
    EXPECT_EQ(audio.ChannelVolume(v), -1);
}

TEST_F(AudioTest, AOneShotEndsAfterItsLengthAndALoopGoesOn) {
    auto once = audio.Play(tone, false, 1, 1);
    auto looped = audio.Play(tone, true, 1, 1);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_NE(once, looped);
    // Well over two lengths of the 0.3 second tone: the one-shot is long finished, while the loop
    // is in its third pass with a position near 0.8 - 0.6 = 0.2. The margin allows for a slow
    // start of the device.
    Wait(0.8);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looped));
    EXPECT_LT(audio.Position(looped), 0.3 + 1e-6) << "a loop's position wraps";
}

TEST_F(AudioTest, ManyVoicesAtOnceAllPlay) {
    std::vector<engine::AudioDevice::Voice> voices;
    // Looped so that the first voices can't run out while the later ones are started. A voice
    // refused or cut off to make room for another would fail the check below.
    for (int i = 0; i < 40; ++i) voices.push_back(audio.Play(tone, true, 0.2f, 1));
    for (auto v : voices) EXPECT_TRUE(audio.IsPlaying(v));
}

TEST_F(AudioTest, PausingEverythingStopsTheSoundAndKeepsOwnPauses) {
    auto a = audio.Play(tone, true, 1, 1);
    auto b = audio.Play(tone, true, 1, 1);
    // This voice is paused before everything is. The device has to remember that separately, or
    // lifting the global pause would start it again.
    audio.Pause(b);
    audio.PauseAll(true);
    EXPECT_FALSE(audio.IsPlaying(a));
    audio.PauseAll(false);
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_FALSE(audio.IsPlaying(b)) << "paused on its own before";
}

TEST_F(AudioTest, AMissingOrBrokenFileIsSilentAndReportedOnce) {
    std::string junk = sdltest::OutPath("junk-sound.ogg");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is played.
    std::ofstream(junk) << "not a sound";
    for (const std::string& file : {std::string("/nonexistent/sound.wav"), junk}) {
        testing::internal::CaptureStderr();
        // Three calls on the same file inside one capture: a failed load has to be remembered, by
        // Play and ClipLength alike, for the message to appear just once.
        EXPECT_EQ(audio.Play(file, false, 1, 1), 0u);
        EXPECT_EQ(audio.Play(file, false, 1, 1), 0u);
        EXPECT_EQ(audio.ClipLength(file), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(file), std::string::npos) << err;
        // The first and the last place of the phrase are the same, so it is not repeated.
        EXPECT_EQ(err.find("cannot load"), err.rfind("cannot load")) << "reported once: " << err;
    }
}

TEST(AudioBackend, TheBackendInstallsTheMixerForAudioSourcesAndHandsItBack) {
    engine::Engine eng;
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend host(opt);
    ASSERT_TRUE(host.Init(eng));
    ASSERT_NE(host.audio(), nullptr);
    // Compares addresses to show that audio sources reach the very device the backend holds, not a
    // second one.
    EXPECT_EQ(engine::Audio::DevicePtr().get(), host.audio());

    std::string file = WriteTone("source.wav", 0.3);
    auto* go = engine::GameObject::Create("Speaker");
    auto* src = go->AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "source";
    clip->filePath = file;
    src->clip = clip;
    // Looped so that the tone can't end by itself and be mistaken for the effect of a pause.
    src->SetLoop(true);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The application going to the background silences it.
    eng.SetPaused(true);
    EXPECT_FALSE(src->isPlaying());
    eng.SetPaused(false);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    host.Shutdown();
    EXPECT_NE(engine::Audio::NullDevice(), nullptr) << "the silent device is back";
}
