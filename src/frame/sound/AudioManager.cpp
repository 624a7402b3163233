/*
 * Plays looping music on source 0 and effects on source 1, each behind its own switch, and makes
 * both sources by the first play at the latest.
 */
#include "AudioManager.h"

namespace Quendra {

void AudioManager::InitAudioSource() {
    // mHolder is weak, so if the object has been destroyed both sources are made anew.
    if (mHolder) return;
    auto* go = engine::GameObject::Create("AudioManager");
    go->SetKeepAcrossLoads(true);
    mHolder = go;
    audioSource[0] = go->AddComponent<engine::AudioSource>();
    audioSource[0]->SetLoop(true);
    audioSource[1] = go->AddComponent<engine::AudioSource>();
}

void AudioManager::PlayBGMusic(const std::string& clipPath) {
    InitAudioSource();
    if (!playBGMusic) return;
    audioSource[0]->SetClipPath(clipPath);
    audioSource[0]->Play();
}

void AudioManager::PlayEffectMusic(const std::string& clipPath) {
    InitAudioSource();
    if (!playEffectMusic) return;
    audioSource[1]->SetClipPath(clipPath);
    audioSource[1]->Play();
}

void AudioManager::CloseBGMusic() {
    playBGMusic = false;
    if (mHolder && audioSource[0]) audioSource[0]->Stop();
}

void AudioManager::OpenBGMusic() {
    playBGMusic = true;
    // Starts the clip the source still holds; a path asked for while music was off was not stored.
    if (mHolder && audioSource[0] && audioSource[0]->clip) audioSource[0]->Play();
}

void AudioManager::CloseOrOpenBGMusic() {
    if (playBGMusic)
        CloseBGMusic();
    else
        OpenBGMusic();
}

void AudioManager::CloseOrOpenEffectMusic() { playEffectMusic = !playEffectMusic; }

}  // namespace Quendra
