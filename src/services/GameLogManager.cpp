#include "GameLogManager.h"

namespace Parlow::Scripts::Log {

void GameLogManager::LogSoundState(bool isOpen) { mRecordedEvents.push_back(isOpen ? "Click_Sound_On" : "Click_Sound_Off"); }

void GameLogManager::LogMusicState(bool isOpen) { mRecordedEvents.push_back(isOpen ? "Click_Music_On" : "Click_Music_Off"); }

}  // namespace Parlow::Scripts::Log
