#pragma once
#include <array>
#include <string>

#include "frame/Singleton.h"
#include "platform/engine/ui/AudioSource.h"

namespace Quendra {

// The older audio singleton: music and effects on two sources. The start-up chain creates it and
// nothing plays through it; SoundManager does the game's sound.
class AudioManager : public Singleton<AudioManager> {
public:
    std::array<engine::AudioSource*, 2> audioSource{nullptr, nullptr};  // music, effects
    bool playEffectMusic = true;
    bool playBGMusic = true;
    bool playVibrate = true;

    // Makes the two sources on an object of their own.
    void InitAudioSource();
    void PlayBGMusic(const std::string& clipPath);
    void PlayEffectMusic(const std::string& clipPath);
    void CloseBGMusic();
    void OpenBGMusic();
    void CloseOrOpenBGMusic();
    void CloseOrOpenEffectMusic();
    bool IsEffectOpen() const { return playEffectMusic; }
    void OpenOrCloseVibrate() { playVibrate = !playVibrate; }
    bool IsVibrateOpen() const { return playVibrate; }

private:
    friend class Singleton<AudioManager>;
    AudioManager() = default;
    engine::Weak<engine::GameObject> mHolder;
};

}  // namespace Quendra
