#include "FacebookManager.h"

namespace Quendra {

void FacebookManager::Init() {
    MonoSingleton<FacebookManager>::Init();
    ++mInitCount;
}

}  // namespace Quendra
