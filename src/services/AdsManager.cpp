#include "AdsManager.h"

#include "frame/ForwardCalls.h"

namespace Quendra {

void AdsManager::LoadAndShowCmpFlow() { ForwardCalls::Note("AdsManager.LoadAndShowCmpFlow"); }
void AdsManager::ResetShowAdPausedGame() { ForwardCalls::Note("AdsManager.ResetShowAdPausedGame"); }

}  // namespace Quendra
