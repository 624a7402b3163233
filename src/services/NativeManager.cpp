#include "NativeManager.h"

namespace Parlow::Scripts::Native {

// Every device counts as notched; on a screen without a notch the safe area is the whole screen,
// so the windows' notch shift comes out as zero.
bool NativeManager::IsNotchScreen() {
    ++mIsNotchScreenCalls;
    return true;
}

}  // namespace Parlow::Scripts::Native
