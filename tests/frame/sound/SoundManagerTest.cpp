/*
 * Tests sound from the notification down to the calls the audio device receives. Notifications go
 * through the facade to the mediator, which passes them to the sound manager; some tests call the
 * manager directly. Effects borrow a player from a pool and give it back when the clip ends, while
 * music has a single source of its own whose clip loads on a later frame. The user's sound and
 * music settings decide what is let through. Time passes only when a test steps the engine, so the
 * clip lengths written by the fixture determine when players return.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "../FrameFixture.h"
#include "frame/Commands.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/sound/SoundManager.h"
#include "frame/sound/SoundPlayMediator.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/ui/Audio.h"
#include "platform/engine/ui/Camera.h"
#include "platform/TestWav.h"
#include "profile/UserProxy.h"

using Quendra::NotiName;
using Quendra::SoundManager;
using R = Quendra::ParlowConst::Res;

namespace {

// A silent mono 16-bit WAV of the given length.
void WriteWav(const std::filesystem::path& file, double seconds) {
    // The samples are value-initialised to zero, which is silence. At 8000 per second, 1.0 s gives
    // 8000 samples.
    testwav::WriteMono16(file, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)));
}

class SoundTest : public FrameTest {
protected:
    // The sound files, the bundle and the proxies are prepared before the manager is created. The
    // tests rely on the one-second effects: a step of more than a second plus the margin brings a
    // player back.
    void SetUp() override {
        FrameTest::SetUp();
        Quendra::RegisterFrameTypes();
        bundleDir = dir + "/bundle";
        // Effects of one second; the music file is a WAV too (the stand-in device reads its length).
        WriteWav(std::filesystem::path(bundleDir) / R::SND_UI_CLICK, 1.0);
        WriteWav(std::filesystem::path(bundleDir) / R::SND_GAME_ADD, 1.0);
        WriteWav(std::filesystem::path(bundleDir) / R::SND_BACKGROUND, 30.0);
        bundle::BundleManager::Instance().Init(bundleDir);
        bundle::BundleManager::Instance().ClearCache();
        facade = Quendra::GameFacade::Instance();
        facade->SendNotification(Quendra::Commands::INIT_PROXIES);
        auto* go = engine::GameObject::Create("SoundManager");
        go->AddComponent<engine::AudioSource>();
        sound = go->AddComponent<SoundManager>();
        eng->StepFrames(1);  // Start registers the mediator
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }
    // The body travels as std::any, which keeps the exact type it was given. Callers therefore
    // wrap a path in std::string; a bare literal would be stored as a const char*.
    void Send(const char* name, std::any body = {}) { facade->SendNotification(name, std::move(body)); }
    Quendra::UserProxy* User() { return facade->UserProxy(); }
    // The source that plays the music, separate from the pooled players the effects use.
    engine::AudioSource* Music() { return sound->backgroundAudioSource; }

    std::string bundleDir;
    Quendra::GameFacade* facade = nullptr;
    SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, TheMediatorIsRegisteredUnderTheManagersName) {
    auto m = facade->RetrieveMediatorAs<Quendra::SoundPlayMediator>("SoundManager");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->View(), sound);
    // The vectors are compared element by element, so the order of the interests counts as well as
    // their names.
    EXPECT_EQ(m->ListNotificationInterests(),
              (std::vector<std::string>{"play.sound", "play.home.bg.music", "play.game.bg.music", "pause.bg.music",
                                        "fade.in.game.bg.music", "fade.out.game.bg.music"}));
    EXPECT_EQ(sound->AllPlayers(), 10u);
    EXPECT_TRUE(sound->gameObject()->Find("SoundPlayer1"));
    EXPECT_TRUE(sound->gameObject()->Find("SoundPlayer10"));
}

TEST_F(SoundTest, TwelveOverlappingEffectsGrowThePoolByTwoAndAllComeBack) {
    // All twelve start in the same frame. The ten initial players run out, and the last two
    // requests each add one.
    for (int i = 0; i < 12; ++i) Send(NotiName::PLAY_SOUND, std::string(R::SND_UI_CLICK));
    EXPECT_EQ(sound->AllPlayers(), 12u);
    EXPECT_EQ(sound->FreePlayers(), 0u);
    EXPECT_TRUE(sound->gameObject()->Find("SoundPlayer11"));
    EXPECT_TRUE(sound->gameObject()->Find("SoundPlayer12"));
    EXPECT_EQ(engine::Audio::NullDevice()->ActiveVoices(), 12u);
    // The clips last one second, so at 0.9 s no player may be back yet; at 1.3 s all of them must
    // be.
    eng->StepSeconds(0.9);
    EXPECT_EQ(sound->FreePlayers(), 0u);
    eng->StepSeconds(0.4);  // clip length plus the margin
    EXPECT_EQ(sound->FreePlayers(), 12u);
    Send(NotiName::PLAY_SOUND, std::string(R::SND_UI_CLICK));
    EXPECT_EQ(sound->AllPlayers(), 12u);  // reused, not made
}

TEST_F(SoundTest, WithoutGrowthABusyPoolDropsTheRequest) {
    auto* go = engine::GameObject::Create("Small");
    auto* small = go->AddComponent<SoundManager>();
    // The ten players exist as soon as the component is added, before any frame has run.
    EXPECT_EQ(small->AllPlayers(), 10u);
    small->_canGrowPool = false;
    for (int i = 0; i < 10; ++i) EXPECT_NE(small->PlaySound(R::SND_UI_CLICK), nullptr);
    // With growth off and all ten busy, the caller gets null and has to cope with a sound that
    // does not play.
    EXPECT_EQ(small->PlaySound(R::SND_UI_CLICK), nullptr);
    EXPECT_EQ(small->AllPlayers(), 10u);
}

TEST_F(SoundTest, EffectsPlayOnlyWhileTheSoundSettingIsOnAndNeedAPath) {
    auto* dev = engine::Audio::NullDevice();
    dev->ClearCalls();
    User()->SetSoundOpened(false);
    Send(NotiName::PLAY_SOUND, std::string(R::SND_UI_CLICK));
    User()->SetSoundOpened(true);
    // With the setting on again, an empty path and a missing body must both be ignored, so the
    // device's list of calls is still empty after them.
    Send(NotiName::PLAY_SOUND, std::string());
    Send(NotiName::PLAY_SOUND);
    EXPECT_TRUE(dev->calls().empty());
    Send(NotiName::PLAY_SOUND, std::string(R::SND_GAME_ADD));
    ASSERT_EQ(dev->calls().size(), 1u);
    EXPECT_EQ(dev->calls()[0].op, "Play");
    EXPECT_NE(dev->calls()[0].file.find("snd_game_add.wav"), std::string::npos);
}

TEST_F(SoundTest, AClipThatCannotBeLoadedTakesNoPlayer) {
    testing::internal::CaptureStderr();
    // Fifteen is more than the ten players. If a failed load kept its player, the pool would run
    // dry and grow, and both counts below would change.
    for (int i = 0; i < 15; ++i) Send(NotiName::PLAY_SOUND, std::string("Assets/Game/GameRes/Audios/snd_missing.wav"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("snd_missing.wav"), std::string::npos);
    EXPECT_EQ(sound->FreePlayers(), 10u);
    EXPECT_EQ(sound->AllPlayers(), 10u);
}

TEST_F(SoundTest, HomeMusicDoesNotRestartATrackThatPlaysButDoesAfterAPause) {
    User()->SetMusicOpened(true);
    Send(NotiName::PLAY_GAME_BG_MUSIC);
    EXPECT_FALSE(Music()->isPlaying());  // the track loads on a later frame
    eng->StepFrames(2);
    ASSERT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.9f);
    EXPECT_TRUE(Music()->loop());
    // The volume tells the two requests apart: game music plays at 0.9 and home music at 1.0.
    // Staying at 0.9 shows that the home request left the running track alone.
    Send(NotiName::PLAY_HOME_BG_MUSIC);
    eng->StepFrames(2);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.9f);
    Send(NotiName::PAUSE_BG_MUSIC);
    EXPECT_FALSE(Music()->isPlaying());
    // After the pause nothing is playing, so this time the home request does start the track, at
    // its own volume.
    Send(NotiName::PLAY_HOME_BG_MUSIC);
    eng->StepFrames(2);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 1.0f);
}

TEST_F(SoundTest, WithMusicOffOnlyThePauseActs) {
    User()->SetMusicOpened(true);
    Send(NotiName::PLAY_GAME_BG_MUSIC);
    eng->StepFrames(2);
    ASSERT_TRUE(Music()->isPlaying());
    User()->SetMusicOpened(false);
    // Neither fade may touch the volume while music is off. A full second is stepped so that a
    // fade started by mistake would show.
    Send(NotiName::FADE_OUT_GAME_BG_MUSIC, 0.3f);
    Send(NotiName::FADE_IN_GAME_BG_MUSIC);
    eng->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.9f);
    Send(NotiName::PAUSE_BG_MUSIC);
    EXPECT_FALSE(Music()->isPlaying());
    // The request is dropped, not kept for later: after two frames there is still no music.
    Send(NotiName::PLAY_GAME_BG_MUSIC);
    eng->StepFrames(2);
    EXPECT_FALSE(Music()->isPlaying());
}

TEST_F(SoundTest, MusicSwitchedOffOrPausedWhileItsClipLoadsDoesNotStart) {
    struct Case {
        const char* what;
        bool switchOff;
    };
    for (Case c : {Case{"switched off", true}, Case{"paused", false}}) {
        SCOPED_TRACE(c.what);
        User()->SetMusicOpened(true);
        // The clip is still loading when the next lines switch music off or pause it. The decision
        // has to be made again when the clip arrives, or the track would start against the user's
        // wish.
        Send(NotiName::PLAY_HOME_BG_MUSIC);
        if (c.switchOff)
            User()->SetMusicOpened(false);
        else
            Send(NotiName::PAUSE_BG_MUSIC);
        eng->StepFrames(3);
        EXPECT_FALSE(Music()->isPlaying());
    }
}

TEST_F(SoundTest, FadesMoveTheVolumeAndANewFadeReplacesTheRunningOne) {
    User()->SetMusicOpened(true);
    Send(NotiName::PLAY_GAME_BG_MUSIC);
    eng->StepFrames(2);
    Send(NotiName::FADE_OUT_GAME_BG_MUSIC, 0.3f);
    // Sampled part way: the volume has left 0.9 but not reached 0.3. By 0.65 s in total the fade
    // must have arrived.
    eng->StepSeconds(0.3);
    float mid = Music()->volume();
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.9f);
    eng->StepSeconds(0.35);
    EXPECT_NEAR(Music()->volume(), 0.3f, 1e-4);
    Send(NotiName::FADE_IN_GAME_BG_MUSIC);
    eng->StepSeconds(0.45);
    EXPECT_NEAR(Music()->volume(), 0.9f, 1e-4);

    // Half-way into a fade out, a fade in takes over for good.
    Send(NotiName::FADE_OUT_GAME_BG_MUSIC, 0.0);
    eng->StepSeconds(0.3);
    Send(NotiName::FADE_IN_GAME_BG_MUSIC);
    eng->StepSeconds(0.45);
    EXPECT_NEAR(Music()->volume(), 0.9f, 1e-4);
    // The fade in has already ended here. A fade out that was still running underneath would pull
    // the volume down again during this extra half second.
    eng->StepSeconds(0.5);
    EXPECT_NEAR(Music()->volume(), 0.9f, 1e-4);
}

TEST_F(SoundTest, PlayModesAndTheirRelease) {
    // A looping effect has no end, so it holds its player for the rest of the test and counts
    // against the free ones below.
    auto* loop = sound->Play_Internal(R::SND_UI_CLICK, false, 1, 1, Quendra::PlayMode::Loop, nullptr, {}, {});
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    std::string finished;
    auto* placed = sound->Play_Internal(R::SND_GAME_ADD, false, 0.5f, 1, Quendra::PlayMode::Positioned, nullptr,
                                        {3, 4, 0}, [&](const std::string& p) { finished = p; });
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->volume(), 0.5f);
    EXPECT_EQ(placed->transform()->position(), engine::Vector3(3, 4, 0));
    // Twice the clip's length, enough for the placed sound to end, report its path and go back to
    // the manager's origin.
    eng->StepSeconds(2.0);
    EXPECT_EQ(finished, R::SND_GAME_ADD);
    EXPECT_EQ(placed->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(sound->FreePlayers(), 9u);  // the loop keeps its player
    testing::internal::CaptureStderr();
    // An unknown mode is reported and gives null, and it must not use up a player: nine stay free.
    EXPECT_EQ(sound->Play_Internal(R::SND_UI_CLICK, false, 1, 1, static_cast<Quendra::PlayMode>(7), nullptr, {}, {}), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot process unknown PlayMode '7'."), std::string::npos);
    EXPECT_EQ(sound->FreePlayers(), 9u);
    // Only one at a time, by path.
    EXPECT_EQ(sound->Play_Internal(R::SND_UI_CLICK, true, 1, 1, Quendra::PlayMode::Simple, nullptr, {}, {}), nullptr);
}

TEST_F(SoundTest, PositionedSoundsArePannedAndAttenuatedFromTheCamera) {
    // The camera's view follows from the screen's shape, so the size is fixed to make the expected
    // pans exact.
    eng->screen().width = 1080;
    eng->screen().height = 1920;
    // Without a camera: centred, full volume.
    auto* plain = sound->PlaySoundPositioned(R::SND_UI_CLICK, {4, 0, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->panStereo(), 0);
    EXPECT_FLOAT_EQ(plain->volume(), 1);

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();  // a view 10.8 x 19.2 around the origin
    const struct {
        engine::Vector3 at;
        float pan, volume;
    } cases[] = {{{2.7f, 0, 0}, 0.5f, 0.8f}, {{-10.8f, 0, 0}, -1, 0.8f * 0.875f}, {{0, 30, 0}, 0, 0}, {{0, 0, 0}, 0, 0.8f}};
    for (const auto& c : cases) {
        auto* src = sound->PlaySoundPositioned(R::SND_GAME_ADD, c.at, 0.8f, 1);
        ASSERT_NE(src, nullptr);
        EXPECT_NEAR(src->panStereo(), c.pan, 1e-4) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(src->volume(), c.volume, 1e-4) << c.at.x << "," << c.at.y;
        EXPECT_EQ(src->transform()->position(), c.at);
    }

    // Following an object: the pan follows it every frame, and the player comes home at the end.
    auto* mover = engine::GameObject::Create("Mover");
    auto* follow = sound->PlaySoundPositioned(R::SND_UI_CLICK, mover->transform());
    ASSERT_NE(follow, nullptr);
    EXPECT_NEAR(follow->panStereo(), 0, 1e-4);
    // The mover goes to the left after the sound has started; -2.7 / 5.4 gives a pan of -0.5, and
    // the player's position moves with it.
    mover->transform()->SetPosition({-2.7f, 0, 0});
    eng->StepFrames(2);
    EXPECT_NEAR(follow->panStereo(), -0.5f, 1e-4);
    EXPECT_EQ(follow->transform()->position(), engine::Vector3(-2.7f, 0, 0));
    // Long enough for the earlier one-second sounds to end too, so the whole pool must be free
    // again.
    eng->StepSeconds(1.5);
    EXPECT_EQ(follow->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(sound->FreePlayers(), sound->AllPlayers());
}

TEST_F(SoundTest, PlainFormsAndTheAsynchronousPlay) {
    auto* quiet = sound->PlaySound(R::SND_UI_CLICK, 0.25f, 1);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FLOAT_EQ(quiet->volume(), 0.25f);
    // The quiet instance of the same clip is still playing, which is what makes this request fail.
    EXPECT_EQ(sound->PlaySound(R::SND_UI_CLICK, 1, 1, true), nullptr) << "one at a time when asked";
    eng->StepSeconds(1.5);

    std::vector<std::string> finished;
    sound->PlaySoundAsync(R::SND_GAME_ADD, [&](const std::string& p) { finished.push_back(p); });
    EXPECT_EQ(sound->RegisteredPlayer(R::SND_GAME_ADD), nullptr) << "the clip arrives on a later frame";
    eng->StepFrames(3);
    Quendra::SoundPlayer* player = sound->RegisteredPlayer(R::SND_GAME_ADD);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    // Stopping by path runs the finished callback as a natural end does, and removes the
    // registration, so the path can no longer be used to find the player.
    sound->StopSound(R::SND_GAME_ADD);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, std::vector<std::string>{R::SND_GAME_ADD});
    EXPECT_EQ(sound->RegisteredPlayer(R::SND_GAME_ADD), nullptr);

    // Played to its end, the registration goes with it.
    sound->PlaySoundAsync(R::SND_GAME_ADD);
    eng->StepFrames(3);
    ASSERT_NE(sound->RegisteredPlayer(R::SND_GAME_ADD), nullptr);
    eng->StepSeconds(1.5);
    EXPECT_EQ(sound->RegisteredPlayer(R::SND_GAME_ADD), nullptr);
    EXPECT_EQ(sound->FreePlayers(), sound->AllPlayers());
    // A clip that does not exist plays nothing and keeps no registration.
    sound->PlaySoundAsync("Assets/Game/GameRes/Audios/none.mp3");
    eng->StepFrames(3);
    EXPECT_EQ(sound->RegisteredPlayer("Assets/Game/GameRes/Audios/none.mp3"), nullptr);
}
