#include "FirebaseManager.h"

namespace Quendra {

void FirebaseManager::Init() {
    MonoSingleton<FirebaseManager>::Init();
    isFirebaseInitSucceed = false;
    ++mInitCount;
}

}  // namespace Quendra
