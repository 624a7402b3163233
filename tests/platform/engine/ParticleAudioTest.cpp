/*
 * Checks particle bursts and audio playback by stepping the engine's own clock, so no test waits
 * in real time. Particle tests set the public fields, step, and compare positions, alpha and
 * counts with values worked out from the elapsed time. Audio tests play through an AudioSource to
 * the device held by Audio, which by default is a null device that records the calls it gets. The
 * device and the clip resolver are shared static state, so a test that replaces one puts it back
 * before it ends.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/TestWav.h"

using namespace engine;

// ---- particles

TEST_F(UiTest, ParticleSystemStopsByItselfAfterItsDuration) {
    GameObject* fx = Box("Fx", root, 0, 0, 10, 10);
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Set after AddComponent and still in time, because playing on awake is decided in the first
    // step.
    ps->playOnAwake = false;
    ps->duration = 1;
    ps->burst.count = 8;
    ps->burst.lifetime = 1.5f;
    ps->burst.speed = 100;
    eng->Step(1.0 / 60);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->Particles().empty());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    eng->StepSeconds(0.5);
    EXPECT_TRUE(ps->isPlaying());
    auto parts = ps->Particles();
    ASSERT_EQ(parts.size(), 8u);
    // The first flies straight up (the default direction), at 100 units per second.
    EXPECT_NEAR(parts[0].position.x, 0, 1e-3);
    // About half a second has passed, so the particle is some 50 units up. Eight particles share
    // the full circle at 45 degrees each, which puts index 2 at 90 degrees.
    EXPECT_NEAR(parts[0].position.y, 100 * ps->time(), 1e-3);
    EXPECT_NEAR(parts[2].position.x, -100 * ps->time(), 1e-3);  // a quarter turn further round
    // Alpha fades linearly over the 1.5 second lifetime, so it is about 0.67 here.
    EXPECT_NEAR(parts[0].color.a, 1 - ps->time() / 1.5f, 1e-4);
    // Now at about 1.1 seconds: beyond the duration of 1 but short of the lifetime of 1.5, so
    // playing and being alive differ. The next 0.5 seconds pass 1.5 and end both.
    eng->StepSeconds(0.6);
    EXPECT_FALSE(ps->isPlaying());  // past its duration
    EXPECT_TRUE(ps->IsAlive());     // the last burst is still in the air
    eng->StepSeconds(0.5);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->Particles().empty());
}

TEST_F(UiTest, LoopingParticlesKeepEmittingUntilStopped) {
    GameObject* fx = Box("Fx", root, 0, 0, 10, 10);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 0.5f;
    ps->burst.count = 4;
    ps->burst.lifetime = 0.75f;
    eng->Step(1.0 / 60);  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    // The clock reads about 2.62. A burst leaves every 0.5 seconds and lives 0.75, so the one from
    // 1.5 died at 2.25, and two bursts of 4 remain.
    eng->StepSeconds(2.6);
    EXPECT_TRUE(ps->isPlaying());
    // Bursts at 2.5 (and 2.0 until it dies at 2.75) are alive.
    EXPECT_EQ(ps->Particles().size(), 8u);
    // A plain Stop ends emission but leaves living particles in the air. Clear removes those, and
    // Stop(true) below does both at once.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_TRUE(ps->Particles().empty());
    // Playing again starts from a fresh first burst, hence 4 and not a continuation of the old
    // loop.
    ps->Play();
    eng->Step(1.0 / 60);
    EXPECT_EQ(ps->Particles().size(), 4u);
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(UiTest, StopBeforeTheFirstFrameWinsOverPlayOnAwake) {
    auto* ps = Box("Fx", root, 0, 0, 10, 10)->AddComponent<ParticleSystem>();
    ps->Stop();
    eng->StepFrames(2);
    EXPECT_FALSE(ps->isPlaying());
}

// ---- audio

namespace {

// Writes a silent mono file at 8000 samples per second, so 0.25 seconds becomes 2000 zero samples.
// The process id in the directory name keeps test processes that run at the same time apart.
std::string WriteWav(const std::string& name, double seconds) {
    auto dir = std::filesystem::temp_directory_path() / ("quendra_audio_" + std::to_string(::getpid()));
    std::string path = (dir / name).string();
    // With a chunk the reader must skip.
    testwav::WriteMono16(path, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)), "LIST", "abc");
    return path;
}

// Builds a clip by hand, without checking that the file exists. A length of 0 leaves the device to
// find the length itself.
AudioClipPtr Clip(const std::string& file, double length) {
    auto c = std::make_shared<AudioClip>();
    c->assetPath = "Assets/Game/GameRes/Audios/" + std::filesystem::path(file).filename().string();
    c->filePath = file;
    c->length = length;
    return c;
}

}  // namespace

TEST_F(UiTest, AudioSourcePlaysForTheClipLengthOnTheNullDevice) {
    NullAudioDevice* dev = Audio::NullDevice();
    ASSERT_NE(dev, nullptr);
    auto* src = Box("Sound", root, 0, 0, 1, 1)->AddComponent<AudioSource>();
    src->clip = Clip("/nowhere/click.wav", 1.0);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    eng->StepSeconds(0.5);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5, 1e-6);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    eng->StepSeconds(2);  // paused time does not count
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // Played time is now 0.5 + 0.45 = 0.95 of 1.0 seconds, since the two paused seconds are left
    // out. The next 0.1 takes it past the end.
    eng->StepSeconds(0.45);
    EXPECT_TRUE(src->isPlaying());
    eng->StepSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());

    std::vector<std::string> ops;
    for (auto& c : dev->calls()) ops.push_back(c.op);
    // Running out at the end of the clip sends no Stop to the device, so three calls are all it
    // sees.
    EXPECT_EQ(ops, (std::vector<std::string>{"Play", "Pause", "Resume"}));
    EXPECT_EQ(dev->calls()[0].file, "/nowhere/click.wav");
}

TEST_F(UiTest, AudioSourceLoopPitchVolumeAndMute) {
    NullAudioDevice* dev = Audio::NullDevice();
    auto* src = Box("Music", root, 0, 0, 1, 1)->AddComponent<AudioSource>();
    src->clip = Clip("/nowhere/music.mp3", 1.0);
    src->SetLoop(true);
    src->SetVolume(0.9f);
    src->Play();
    eng->StepSeconds(5);
    EXPECT_TRUE(src->isPlaying());
    double t = src->time();  // five loops of one second: back at the start
    // Rounding may leave the position just before or just after the loop point. Both 0.99 and 0.01
    // are within 0.01 of it, so the distance is taken to the nearer end.
    EXPECT_LT(std::min(t, 1 - t), 0.02);
    // Muting reaches the device as a volume of 0.
    src->SetMute(true);
    EXPECT_FLOAT_EQ(dev->calls().back().value, 0);
    src->SetMute(false);
    // Out of range on purpose: the volume is clamped to 1 before it is stored and sent.
    src->SetVolume(3);
    EXPECT_FLOAT_EQ(src->volume(), 1);
    EXPECT_FLOAT_EQ(dev->calls().back().value, 1);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(dev->calls().back().op, "Stop");

    src->SetLoop(false);
    src->SetPitch(2);  // twice as fast: done in half the time
    src->Play();
    eng->StepSeconds(0.45);
    EXPECT_TRUE(src->isPlaying());
    eng->StepSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(UiTest, AudioLengthComesFromTheWavHeaderAndClipsResolveByPath) {
    std::string wav = WriteWav("snd_game_num_click_w.wav", 0.25);
    EXPECT_NEAR(Audio::WavLength(wav), 0.25, 1e-6);
    EXPECT_EQ(Audio::WavLength("/nowhere/none.wav"), 0);
    std::string notWav = wav + ".txt";
    std::ofstream(notWav) << "not a sound";
    EXPECT_EQ(Audio::WavLength(notWav), 0);

    // The resolver is static and captures the local path by reference, so it must be cleared
    // before this test returns.
    AudioSource::SetClipResolver([&](const std::string& path) -> AudioClipPtr {
        if (path != "Assets/Game/GameRes/Audios/snd_game_num_click_w.wav") return nullptr;
        return Clip(wav, 0);  // length unknown: the device reads it
    });
    auto* src = Box("Sound", root, 0, 0, 1, 1)->AddComponent<AudioSource>();
    src->SetClipPath("Assets/Game/GameRes/Audios/snd_game_num_click_w.wav");
    ASSERT_NE(src->clip, nullptr);
    EXPECT_EQ(src->clip->filePath, wav);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The clip was given length 0, so stopping within 0.3 seconds shows that the 0.25 from the
    // header was used.
    eng->StepSeconds(0.3);
    EXPECT_FALSE(src->isPlaying());

    // An unknown path keeps the asset path, and playing it does nothing but say so.
    src->SetClipPath("Assets/Game/GameRes/Audios/missing.wav");
    EXPECT_EQ(src->clip->name, "missing.wav");
    // The warning goes to stderr, so it is captured both to check it and to keep it out of the
    // test output.
    testing::internal::CaptureStderr();
    src->Play();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.wav"), std::string::npos);
    EXPECT_FALSE(src->isPlaying());
    AudioSource::SetClipResolver(nullptr);
    std::filesystem::remove_all(std::filesystem::path(wav).parent_path());
}

TEST_F(UiTest, AudioStopsWhenItsObjectIsHiddenAndPlaysOnAwakeWhenAsked) {
    GameObject* go = Box("Sound", root, 0, 0, 1, 1);
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Clip("/nowhere/bg.mp3", 10);
    src->playOnAwake = true;
    EXPECT_FALSE(src->isPlaying());
    eng->Step(1.0 / 60);
    EXPECT_TRUE(src->isPlaying());
    // Hiding stops the sound within this call, with no step needed.
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    auto* silent = Box("Silent", root, 0, 0, 1, 1)->AddComponent<AudioSource>();
    silent->Play();  // no clip: nothing, no crash
    EXPECT_FALSE(silent->isPlaying());
}

TEST_F(UiTest, InstalledAudioDeviceReplacesTheStandIn) {
    // Claims that every voice is still playing. The source can therefore report false at the end
    // only if it no longer asks this device.
    struct Recorder : AudioDevice {
        int plays = 0;
        Voice Play(const std::string&, bool, float, float) override { return ++plays; }
        void Stop(Voice) override {}
        void Pause(Voice) override {}
        void Resume(Voice) override {}
        void SetVolume(Voice, float) override {}
        bool IsPlaying(Voice) const override { return true; }
        double ClipLength(const std::string&) override { return 0; }
    };
    auto rec = std::make_shared<Recorder>();
    Audio::SetDevice(rec);
    // The null device is reachable only while it is the one in use.
    EXPECT_EQ(Audio::NullDevice(), nullptr);
    auto* src = Box("Sound", root, 0, 0, 1, 1)->AddComponent<AudioSource>();
    src->clip = Clip("/x.wav", 1);
    src->Play();
    EXPECT_EQ(rec->plays, 1);
    EXPECT_TRUE(src->isPlaying());
    Audio::SetDevice(nullptr);  // back to the stand-in; the old voice is not asked again
    EXPECT_NE(Audio::NullDevice(), nullptr);
    rec.reset();
    EXPECT_FALSE(src->isPlaying());
}
