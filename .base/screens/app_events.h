// What the game does when the phone's world intrudes: the app goes to the background,
// the player presses back (Escape on the desktop).
#pragma once

namespace mf {

// Opens the pause screen as the HUD's pause button does, if a normal or dragon match is
// in play and not already behind a screen. True when it did.
bool pauseRunningMatch();
// Back: closes the topmost screen the way its own close or back button does (share,
// store, level-up, settings; the pause screen continues the match), else pauses a match
// in play; at the menu, and on the fail and win screens, nothing. True when it acted.
bool pressBack();
// The engine's lifecycle listener: going to the background pauses a match in play,
// unless the game's own full-screen ad is what covers it.
void onAppLifecycle(bool background);

}  // namespace mf
