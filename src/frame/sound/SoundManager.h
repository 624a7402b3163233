#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/AudioSource.h"
#include "platform/tween/Tween.h"

namespace bundle {
struct AudioClipAsset;
}

namespace Quendra {

using SoundRoutineId = std::uint64_t;

// Runs the players' wait routines: each is called every frame with the frame time until it returns false.
class IRoutineControl {
public:
    virtual ~IRoutineControl() = default;
    virtual SoundRoutineId StartRoutine(std::function<bool(double dt)> routine) = 0;
    virtual void StopRoutine(SoundRoutineId id) = 0;
};

// One variant of a sound.
struct SoundEntity {
    std::string soundType;  // the clip path
    engine::AudioClipPtr audioClip;
    bool loop = false;
    float volumeLow = 1, volumeHigh = 1, pitchLow = 1, pitchHigh = 1;
};

enum class PlayMode { Simple = 0, Loop = 1, Positioned = 2, Tracking = 3 };

// One pooled effect player: an audio source on its own child object of the manager.
class SoundPlayer {
public:
    SoundPlayer(engine::AudioSource* source, IRoutineControl* runner);

    // Raised when a playback ends; the manager puts the player back on its stack.
    engine::Signal<SoundPlayer*> PlaybackComplete;

    bool IsPlaying() const { return _isWaiting; }
    const std::string& CurrentSound() const { return _currentSound; }
    engine::AudioSource* Source() const { return _audioSource; }

    // Starts the variant's clip; false when the mode is not one of the four.
    bool Play(const SoundEntity& entity, float volumeMultiplier, float pitchMultiplier, PlayMode mode,
              engine::RectTransform* targetTransform, engine::Vector3 targetPosition,
              std::function<void(const std::string&)> playFinishedCallback, std::string& error);
    // Stops at once and puts the object back at parkPosition; false when nothing is playing.
    bool Stop(engine::Vector3 parkPosition, std::string& error);

    // Stereo pan (-1..1) and a volume factor (0..1) of a sound at a world position, from the main
    // camera's view: full inside a circle of the view's half height, fading out over as much again;
    // centred at full volume without a camera.
    static void SpatialMix(engine::Vector3 position, float& pan, float& volumeFactor);

private:
    void StartWait(double releaseTime, std::function<void(double)> perFrame, std::function<void()> atEnd);
    void PlaceAt(engine::Vector3 position);
    bool Complete(std::string& error);

    engine::AudioSource* _audioSource;
    engine::RectTransform* _audioTransform;
    IRoutineControl* mRunner;
    std::string _currentSound;
    std::function<void(const std::string&)> _currentCallback;
    SoundRoutineId mRoutine = 0;
    bool _isWaiting = false;
    std::function<void()> mAtEnd;
    float mBaseVolume = 1;
};

// Plays the game's sounds: short effects on pooled players and the one background music track on the
// audio source of its own object. Requests come through its mediator (registered as "SoundManager").
class SoundManager : public engine::Component, public IRoutineControl {
public:
    ENGINE_COMPONENT(SoundManager)

    static constexpr float RELEASE_MARGIN = 0.05f;
    static constexpr float RETRYRELEASE_WAIT = 0.1f;
    static constexpr const char* SOUNDPLAYER_GO_NAMEBASE = "SoundPlayer";
    static constexpr float FADE_IN_SECONDS = 0.4f;
    static constexpr float FADE_OUT_SECONDS = 0.6f;

    int _initialPoolSize = 10;
    bool _canGrowPool = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

    // The source used, or null when nothing was played (empty path, clip missing, no free player).
    engine::AudioSource* Play_Internal(const std::string& soundType, bool onceAtTheSameTime, float volumeMultiplier,
                                       float pitchMultiplier, PlayMode playMode, engine::RectTransform* targetTransform,
                                       engine::Vector3 targetPosition,
                                       std::function<void(const std::string&)> playFinishedCallback);
    engine::AudioSource* PlaySound(const std::string& soundType) { return _PlaySound(soundType, 1, 1, false); }
    engine::AudioSource* PlaySound(const std::string& soundType, float volumeMultiplier, float pitchMultiplier,
                                   bool onceAtTheSameTime = false) {
        return _PlaySound(soundType, volumeMultiplier, pitchMultiplier, onceAtTheSameTime);
    }
    engine::AudioSource* _PlaySound(const std::string& soundType, float volumeMultiplier, float pitchMultiplier,
                                    bool onceAtTheSameTime);
    // At a world position, or following an object until the clip ends; panned and attenuated from the camera.
    engine::AudioSource* PlaySoundPositioned(const std::string& soundType, engine::Vector3 position) {
        return PlaySoundPositioned(soundType, position, 1, 1);
    }
    engine::AudioSource* PlaySoundPositioned(const std::string& soundType, engine::Vector3 position, float volumeMultiplier,
                                             float pitchMultiplier) {
        return Play_Internal(soundType, false, volumeMultiplier, pitchMultiplier, PlayMode::Positioned, nullptr, position, {});
    }
    engine::AudioSource* PlaySoundPositioned(const std::string& soundType, engine::RectTransform* target) {
        return PlaySoundPositioned(soundType, target, 1, 1);
    }
    engine::AudioSource* PlaySoundPositioned(const std::string& soundType, engine::RectTransform* target,
                                             float volumeMultiplier, float pitchMultiplier) {
        return Play_Internal(soundType, false, volumeMultiplier, pitchMultiplier, PlayMode::Tracking, target, {}, {});
    }
    // Loads the clip asynchronously and plays it once when it arrives; the player is registered under
    // its path until it finishes, so StopSound reaches it.
    void PlaySoundAsync(const std::string& soundType, std::function<void(const std::string&)> playFinishedCallback = {}) {
        Play_Internal_Async(soundType, false, 1, 1, PlayMode::Simple, nullptr, {}, std::move(playFinishedCallback));
    }
    void Play_Internal_Async(const std::string& soundType, bool onceAtTheSameTime, float volumeMultiplier,
                             float pitchMultiplier, PlayMode playMode, engine::RectTransform* targetTransform,
                             engine::Vector3 targetPosition, std::function<void(const std::string&)> playFinishedCallback);
    // The player registered under a path by an asynchronous play, or null.
    SoundPlayer* RegisteredPlayer(const std::string& soundType) const;
    void StopSound(const std::string& soundType);

    // Loads the track asynchronously and starts it when it arrives, unless music was switched off or
    // paused meanwhile, or another track was asked for.
    void PlayBackgroundMusic(const std::string& musicPath, bool loop, float volume);
    bool IsSameBackgroundMusic(const std::string& musicPath) const;
    void PauseBackgroundMusic();
    // "pause.bg.music": stops the music, and a track still loading does not start.
    void StopBackgroundMusic();
    void MuteBackgroundMusic(bool mute);
    void ResumeBackgroundMusic();
    // Volume fades of the music; a new fade kills the running one.
    void FadeBackgroundMusicToVolume(float targetVolume, float seconds);
    void FadeInBackgroundMusicToVolume(float targetVolume) { FadeBackgroundMusicToVolume(targetVolume, FADE_IN_SECONDS); }
    void FadeOutBackBackgroundToVolume(float targetVolume) { FadeBackgroundMusicToVolume(targetVolume, FADE_OUT_SECONDS); }

    SoundRoutineId StartRoutine(std::function<bool(double dt)> routine) override;
    void StopRoutine(SoundRoutineId id) override;

    // For tests and benchmarks.
    std::size_t FreePlayers() const { return _soundPlayerPool.size(); }
    std::size_t AllPlayers() const { return mAllPlayers.size(); }
    engine::AudioSource* backgroundAudioSource = nullptr;
    const std::string& CurrentBackgroundMusicPath() const { return mCurrentBackgroundMusicPath; }
    bool BackgroundInitialized() const { return _backgroundInitialized; }

    // Whether music may start; the mediator's condition, read again when a track arrives.
    static bool MusicAllowed();
    // The clip of a loaded audio asset, named after its file.
    static engine::AudioClipPtr ClipOf(const std::string& path, const bundle::AudioClipAsset& asset);

    static void RegisterType();

private:
    void Setup();
    void GrowPool(int n);
    engine::AudioClipPtr LoadClip(const std::string& path) const;
    // Steps 5 and 6 of a play: a free player plays the loaded variant.
    SoundPlayer* StartPlayer(SoundEntity& entity, float volumeMultiplier, float pitchMultiplier, PlayMode playMode,
                             engine::RectTransform* targetTransform, engine::Vector3 targetPosition,
                             std::function<void(const std::string&)> playFinishedCallback);
    // Steps 1 to 3: the variant to play, or null when the request is dropped.
    SoundEntity* PrepareVariant(const std::string& soundType, bool onceAtTheSameTime);

    std::map<std::string, std::vector<SoundEntity>> _soundMap;
    std::vector<SoundPlayer*> _soundPlayerPool;
    std::map<std::string, SoundPlayer*> _soundPlayerMap;
    std::vector<std::unique_ptr<SoundPlayer>> mAllPlayers;
    bool _initialized = false;
    int _soundPlayerNameIndex = 0;
    bool _backgroundInitialized = false;
    std::string mCurrentBackgroundMusicPath;
    std::uint64_t mMusicRequest = 0;  // the latest music request; an older load that arrives is dropped
    tween::Tween mFade;

    struct Routine {
        SoundRoutineId id;
        std::function<bool(double)> step;
    };
    std::vector<std::shared_ptr<Routine>> mRoutines;
    SoundRoutineId mNextRoutine = 0;
};

}  // namespace Quendra
