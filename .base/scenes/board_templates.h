// Templates of the normal-mode board: the trough, the three ball kinds, the merge effect
// and the two win effects. The match controller wires them into its template fields.
#pragma once

#include "engine/template.h"

namespace eng {
class Object;
}

namespace mf {

// Trough geometry, in the trough's local units.
inline constexpr float kTroughInnerHalfWidth = 3.0f;  // walls' inner faces
inline constexpr float kTroughFloorY = -4.6f;         // top of the door plates
inline constexpr float kNowBallY = 4.2f;              // the waiting ball

const eng::Template& troughTemplate();
const eng::Template& ballTemplate();         // number ball (ballControl)
const eng::Template& freeBallTemplate();     // colour ball (freeBallControl)
const eng::Template& boomTemplate();         // bomb (boomControl)
const eng::Template& mergeEffectTemplate();  // comPar: parent burst + child effects; autoParticle
const eng::Template& bombBlastTemplate();    // boomPar: the bomb's smoke, fire and shock ring
const eng::Template& winEffect1Template();   // confetti over the winning ball
const eng::Template& winEffect2Template();   // stars where the winning ball lands

// The combo-tip display (doubleHitManage) on a screen-pixel overlay canvas of its own,
// created as a root of the scene being built. The board registers it into "mainScene".
eng::Object* buildComboTipDisplay();

}  // namespace mf
