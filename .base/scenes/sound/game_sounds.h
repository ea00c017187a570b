// The game's sounds, synthesised at start-up; no recorded audio ships with the game.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"

namespace mf {

// The five screen effects, in the order of the sound player's clips.
inline constexpr const char* kButtonClip = "button";
inline constexpr const char* kWinClip = "win";
inline constexpr const char* kFailClip = "fail";
inline constexpr const char* kComBallClip = "comBall";
inline constexpr const char* kDownClip = "down";
// Played by every ball when it merges, many times a minute.
inline constexpr const char* kMergeClip = "merge";
// Background music, made to loop seamlessly.
inline constexpr const char* kMusicClip = "bgm";

// Every name makeGameClip knows: the five effects in clip order, then merge and bgm.
const std::vector<std::string>& gameClipNames();

// Renders the named clip (a fresh one on every call, so cache it); nullptr for
// a name it does not know.
eng::ClipPtr makeGameClip(const std::string& name);

}  // namespace mf
