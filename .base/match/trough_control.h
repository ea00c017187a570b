// A trough: frames, two hinged door plates for a floor, side walls and a top wall that
// push the balls on into the next trough, the aim line, the warning line that blinks on
// when balls pile up to the top, and the merge light that flashes on combos.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"

namespace eng {
class BoxShape;
class Shape;
class Object;
class SpriteRenderer;
}  // namespace eng

namespace mf {

class troughControl : public eng::Component {
public:
    troughControl();
    const char* typeName() const override { return "troughControl"; }

    // --- set by the trough template ---------------------------------------------------------
    eng::Object* kuang0 = nullptr;  // frame of the current trough (top closed)
    eng::Object* kuang1 = nullptr;  // frame of the waiting next trough (top open)
    eng::Object* leftPlateTrans = nullptr;
    eng::Object* rightPlateTrans = nullptr;
    eng::BoxShape* leftPlateCollider = nullptr;
    eng::BoxShape* rightPlateCollider = nullptr;
    eng::Object* doorLock = nullptr;
    eng::Object* nowBallPos = nullptr;     // where the current ball waits
    eng::Object* targetBallPos = nullptr;  // the mission display, below the door
    eng::Object* midBallPos = nullptr;     // where the winning ball is shown
    eng::Object* leftWall = nullptr;
    eng::Object* rightWall = nullptr;
    eng::Object* topWall = nullptr;
    eng::Object* aimLine = nullptr;  // carries the aimLineControl
    eng::SpriteRenderer* deadLineSpriteRenderer = nullptr;
    eng::SpriteRenderer* comLight = nullptr;  // may be absent
    std::vector<eng::SpritePtr> comLights;    // per colour index 0..9
    // Paints the light of a colour whose entry is still null: a light costs memory only
    // once a merge of its colour shows it.
    std::function<eng::SpritePtr(int colorIndex)> paintComLight;

    // --- state ----------------------------------------------------------------------------
    bool isNowThrough = false;  // only the current trough watches its warning region
    bool isShowDeadLine = false;
    bool haveBallInDeadLine = false;
    int ballOnDeadLineTime = 0;
    int comLightTime = 0;

    void openTop();
    void closeTop();
    void openDoor();
    void moveWall();
    void showAimLine(int layer);
    // Recolours the dots without showing or moving the line.
    void setAimLineColor(int dots);
    void setAimLineX(float x);
    void hideAimLine();
    void showComLight(int layer);

    // --- engine hooks: the warning region is a trigger on the trough's own object -----------
    void update() override;
    void onSensorEnter(eng::Shape* other) override;
    void onSensorStay(eng::Shape* other) override;
    void onSensorExit(eng::Shape* other) override;

private:
    void showDeadLine();
    void hideDeadLine();
    // A number ball or dragon ball in the live state.
    static bool isLiveBall(eng::Shape* other);

    int platesTurning_ = 0;  // door plates whose turn has not finished
};

}  // namespace mf
