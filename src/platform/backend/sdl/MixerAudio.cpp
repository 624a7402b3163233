#include "MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace backend {

MixerAudio::MixerAudio() = default;

MixerAudio::~MixerAudio() {
    if (mOpen) {
        Mix_HaltChannel(-1);
        for (auto& [f, c] : mClips)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        // Not Mix_Quit: the decoders are process-wide and another device may still use them.
        Mix_CloseAudio();
    }
    if (mInitedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double MixerAudio::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool MixerAudio::Open() {
    if (mOpen) return true;
    auto tryOpen = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        mInitedAudio = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mInitedAudio = false;
        return false;
    };
    // Without sound hardware ALSA cannot play and only fills stderr with its own complaints; sound servers
    // are still asked first. A driver named by the user is left alone.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    bool quietProbe = (!chosen || !*chosen) && access("/dev/snd", F_OK) != 0;
    if (quietProbe) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    bool opened = tryOpen();
    if (quietProbe) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        std::string why = quietProbe ? std::string("no sound hardware, no sound server") : SDL_GetError();
        // No sound card (a server, a container): the dummy driver keeps timing and channels working.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool ok = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            engine::LogError("audio: cannot open any audio device (", why, "; dummy: ", SDL_GetError(), "); sound is off");
            return false;
        }
        engine::LogWarning("audio: no sound device (", why, "); playing silently through the dummy driver");
    }
    int flags = Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (!(flags & MIX_INIT_OGG)) engine::LogWarning("audio: OGG decoding unavailable: ", Mix_GetError());
    if (!(flags & MIX_INIT_MP3)) engine::LogWarning("audio: MP3 decoding unavailable: ", Mix_GetError());
    int channels = 0;
    Mix_QuerySpec(&mFrequency, &mFormat, &channels);
    mChannels = std::max(1, channels);
    Mix_AllocateChannels(32);
    mChannelOwner.assign(32, 0);
    mOpen = true;
    return true;
}

std::string MixerAudio::driver() const {
    const char* d = mOpen ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

MixerAudio::Clip* MixerAudio::Load(const std::string& file) {
    auto it = mClips.find(file);
    if (it != mClips.end()) return it->second.chunk ? &it->second : nullptr;
    Clip c;
    // The stream is closed here, not by the mixer, which leaks it when a file does not decode.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    c.chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!c.chunk) {
        engine::LogError("audio: cannot load ", file, ": ", Mix_GetError());
        mClips.emplace(file, c);  // tried once; a missing sound stays silent
        return nullptr;
    }
    int bytesPerSample = SDL_AUDIO_BITSIZE(mFormat) / 8;
    double perSecond = static_cast<double>(mFrequency) * mChannels * std::max(1, bytesPerSample);
    c.length = perSecond > 0 ? c.chunk->alen / perSecond : 0;
    return &mClips.emplace(file, c).first->second;
}

MixerAudio::VoiceState* MixerAudio::Live(Voice v) {
    auto it = mVoices.find(v);
    if (it == mVoices.end()) return nullptr;
    VoiceState& s = it->second;
    // The channel may have finished and been taken by a newer voice.
    bool owned = s.channel >= 0 && s.channel < static_cast<int>(mChannelOwner.size()) && mChannelOwner[s.channel] == v;
    if (!owned || (!s.paused && !Mix_Playing(s.channel))) {
        mVoices.erase(it);
        return nullptr;
    }
    return &s;
}

const MixerAudio::VoiceState* MixerAudio::Live(Voice v) const { return const_cast<MixerAudio*>(this)->Live(v); }

engine::AudioDevice::Voice MixerAudio::Play(const std::string& file, bool loop, float volume, float pitch) {
    if (!mOpen) return 0;
    Clip* clip = Load(file);
    if (!clip) return 0;
    int ch = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: make room rather than drop the sound.
        int n = static_cast<int>(mChannelOwner.size());
        Mix_AllocateChannels(n * 2);
        mChannelOwner.resize(n * 2, 0);
        ch = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
        if (ch < 0) {
            engine::LogError("audio: cannot play ", file, ": ", Mix_GetError());
            return 0;
        }
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Voice v = ++mNext;
    if (ch >= static_cast<int>(mChannelOwner.size())) mChannelOwner.resize(ch + 1, 0);
    mChannelOwner[ch] = v;
    VoiceState s;
    s.channel = ch;
    s.file = file;
    s.loop = loop;
    s.pitch = pitch;
    s.startedAt = Now();
    s.length = clip->length;
    mVoices[v] = s;
    return v;
}

void MixerAudio::Stop(Voice v) {
    if (VoiceState* s = Live(v)) {
        Mix_HaltChannel(s->channel);
        mChannelOwner[s->channel] = 0;
        mVoices.erase(v);
    }
}

void MixerAudio::Pause(Voice v) {
    if (VoiceState* s = Live(v); s && !s->paused) {
        Mix_Pause(s->channel);
        s->paused = true;
        s->pausedAt = Now();
    }
}

void MixerAudio::Resume(Voice v) {
    if (VoiceState* s = Live(v); s && s->paused) {
        if (!mAllPaused) Mix_Resume(s->channel);
        s->paused = false;
        s->pausedTotal += Now() - s->pausedAt;
    }
}

void MixerAudio::SetVolume(Voice v, float volume) {
    if (VoiceState* s = Live(v))
        Mix_Volume(s->channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::SetPan(Voice v, float pan) {
    if (VoiceState* s = Live(v)) {
        const float p = std::clamp(pan, -1.0f, 1.0f);
        const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
        const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
        Mix_SetPanning(s->channel, left, right);
    }
}

// SDL_mixer has no pitch shift; the value is kept so Position stays honest at rate 1.
void MixerAudio::SetPitch(Voice v, float pitch) {
    if (VoiceState* s = Live(v)) s->pitch = pitch;
}

// A playing chunk keeps its loop count; a change takes effect when the clip ends by stopping it there.
void MixerAudio::SetLoop(Voice v, bool loop) {
    VoiceState* s = Live(v);
    if (!s || s->loop == loop) return;
    s->loop = loop;
    if (!loop && s->length > 0) {
        double into = std::fmod(Position(v), s->length);
        Mix_ExpireChannel(s->channel, static_cast<int>((s->length - into) * 1000));
    } else if (loop) {
        Mix_ExpireChannel(s->channel, -1);
        engine::LogWarning("audio: ", s->file, " becomes looping only from its next play");
    }
}

bool MixerAudio::IsPlaying(Voice v) const {
    const VoiceState* s = Live(v);
    return s && !s->paused && !mAllPaused;
}

double MixerAudio::Position(Voice v) const {
    const VoiceState* s = Live(v);
    if (!s) return 0;
    double end = s->paused ? s->pausedAt : mAllPaused ? mAllPausedAt : Now();
    double t = end - s->startedAt - s->pausedTotal;
    if (s->loop && s->length > 0) t = std::fmod(t, s->length);
    return std::max(0.0, s->length > 0 ? std::min(t, s->length) : t);
}

double MixerAudio::ClipLength(const std::string& file) {
    if (!mOpen) return 0;
    Clip* c = Load(file);
    return c ? c->length : 0;
}

void MixerAudio::PauseAll(bool paused) {
    if (!mOpen || paused == mAllPaused) return;
    double now = Now();
    if (paused) {
        Mix_Pause(-1);
        mAllPausedAt = now;
    } else {
        Mix_Resume(-1);
        // Voices paused on their own stay paused; the others did not advance while everything was.
        for (auto& [v, st] : mVoices) {
            if (st.paused)
                Mix_Pause(st.channel);
            else
                st.pausedTotal += now - mAllPausedAt;
        }
    }
    mAllPaused = paused;
}

int MixerAudio::ChannelVolume(Voice v) const {
    const VoiceState* s = Live(v);
    return s ? Mix_Volume(s->channel, -1) : -1;
}

}  // namespace backend
