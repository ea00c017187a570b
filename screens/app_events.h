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
// Back as the engine's handler takes it: pressBack, and where `backLeavesApp` (a phone),
// back at the menu with nothing over it sends the app to the background, as Android
// expects of an app's first screen.
void onBack(bool backLeavesApp);
// The engine's focus-lost handler: a match in play pauses, as for the background, unless
// the game's own full-screen ad took the focus.
void onFocusLost();
// The engine's lifecycle listener: going to the background pauses a match in play,
// unless the game's own full-screen ad is what covers it.
void onAppLifecycle(bool background);

}  // namespace mf
