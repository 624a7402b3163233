#pragma once

namespace Quendra {

// Script commands of the advertisements:
//   adfill interstitial|rewarded|banner loaded|empty|show_fails   what the local network serves
//   rv PLACEMENT                                                   asks for a rewarded advertisement
//   inter PLACEMENT                                                asks for an interstitial
void RegisterAdScriptCommands();

}  // namespace Quendra
