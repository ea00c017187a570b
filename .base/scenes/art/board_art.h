// Pictures of the trough and the tool balls, painted on first use at 100 pixels per world
// unit. Sizes are in world units.
#pragma once

#include "engine/image.h"

namespace mf::art {

// The glass back of a trough, inner width 6, from its floor up to its top.
eng::SpritePtr troughBack();
// The rail drawn over the top of the current trough (its closed top).
eng::SpritePtr troughTopRail();
// The funnel lips drawn over the waiting next trough (its open top).
eng::SpritePtr troughOpenLips();
// A side wall column, 0.3 wide.
eng::SpritePtr troughWall();
// One door plate, 3 long, hinged at its left end (mirrored for the right plate).
eng::SpritePtr doorPlate();
// The padlock on the closed door.
eng::SpritePtr doorLock();
// The top wall that comes down to push the balls out.
eng::SpritePtr topWall();
// The warning line across the top of the trough.
eng::SpritePtr deadLine();
// The band that sweeps down on a fail.
eng::SpritePtr grayLine();
// The merge light, per colour index 0..9 (index 0 also stands for the white layers).
eng::SpritePtr mergeLight(int colorIndex);
// An aim-line dot per colour index 0..10.
eng::SpritePtr aimDot(int colorIndex);
// The aim-line dots under the two tools: rainbow for the colour ball, ember for the bomb.
eng::SpritePtr aimDotColorBall();
eng::SpritePtr aimDotBomb();
// The colour ball and the bomb, one unit across before the ball's scale.
eng::SpritePtr colorBall();
eng::SpritePtr bombBall();

}  // namespace mf::art
