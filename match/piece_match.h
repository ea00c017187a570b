// What a board piece (number ball, tool, dragon) asks of the match it plays in. Pieces
// report their contacts and draw; the controller implements this, so balls/ and dragon/
// include no controller header.
#pragma once

#include "engine/math.h"
#include "match/match_model.h"

namespace eng {
class Object;
}

namespace mf {

class pieceMatch {
public:
    // The running match, or null (none built yet, or its scene gone). The controller
    // sets `current` when it is made.
    static inline pieceMatch* (*current)() = nullptr;
    static pieceMatch* live() { return current ? current() : nullptr; }

    virtual const matchModel& match() const = 0;
    virtual void vibrate() = 0;
    // Takes a piece off the board (and out of the board list).
    virtual void destoryBall(eng::Object* ball) = 0;
    // A merge made `ballLayer`: scores it.
    virtual void compositeBall(int ballLayer) = 0;
    // A grown ball of `ballLayer`: true when it starts the win.
    virtual bool checkWin(int ballLayer) = 0;
    virtual void comDragon(int layer, eng::Vec3 pos) = 0;
    virtual void playcomPar(eng::Vec3 pos, int layer, float size, eng::Color color) = 0;
    virtual void playBoom(eng::Vec3 pos) = 0;
    // Where the winning piece goes, and the mission display it flies to after.
    virtual eng::Vec3 getMidBallPos() = 0;
    virtual eng::Vec3 getTargetBallPos() = 0;
    // The winning piece has arrived at `pos`, and the one that reached the display.
    virtual void cameraWinAct(eng::Object* winball, eng::Vec3 pos) = 0;
    virtual void openDoor() = 0;
    virtual void playwinEffect2(eng::Vec3 pos) = 0;

protected:
    ~pieceMatch() = default;
};

}  // namespace mf
