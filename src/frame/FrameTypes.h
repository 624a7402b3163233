#pragma once

namespace Quendra {

// Registers every component type of the window framework, the pools and the sound with the engine's
// type registry (the engine's own UI types included), the sorting layers the windows use, and the
// clip lookup of audio sources. The start-up calls it once; calling it again changes nothing.
void RegisterFrameTypes();

}  // namespace Quendra
