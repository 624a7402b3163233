#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Audio.h"

namespace engine {

// Plays one clip at a time through the current audio device.
class AudioSource : public Component {
public:
    ENGINE_COMPONENT(AudioSource)

    AudioClipPtr clip;
    bool playOnAwake = false;

    bool loop() const { return mLoop; }
    void SetLoop(bool on);
    float volume() const { return mVolume; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return mPitch; }
    void SetPitch(float p);
    float panStereo() const { return mPan; }
    void SetPanStereo(float pan);  // clamped to -1..1
    bool mute() const { return mMute; }
    void SetMute(bool on);

    // Starts the clip from the beginning (restarts it when playing); nothing without a clip or file.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Sounding now: false when paused, stopped or finished.
    bool isPlaying() const;
    bool isPaused() const { return mPaused; }
    // Seconds into the clip.
    double time() const;

    // Finds the file of a clip known only by asset path (the asset layer installs it).
    using ClipResolver = std::function<AudioClipPtr(const std::string& assetPath)>;
    static void SetClipResolver(ClipResolver fn);
    static AudioClipPtr ResolveClip(const std::string& assetPath);
    void SetClipPath(const std::string& assetPath);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioDevice::Voice mVoice = 0;
    std::weak_ptr<AudioDevice> mDevice;  // the device the voice lives on
    bool mLoop = false, mMute = false, mPaused = false;
    float mVolume = 1, mPitch = 1, mPan = 0;
};

}  // namespace engine
