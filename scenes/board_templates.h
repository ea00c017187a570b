// Templates of the normal-mode board: the trough, the three ball kinds, the merge effect
// and the two win effects. The match controller wires them into its template fields.
#pragma once

#include "engine/prefab.h"

namespace eng {
class GameObject;
}

namespace mf {

// Trough geometry, in the trough's local units.
inline constexpr float kTroughInnerHalfWidth = 3.0f;  // walls' inner faces
inline constexpr float kTroughFloorY = -4.6f;         // top of the door plates
inline constexpr float kNowBallY = 4.2f;              // the waiting ball

const eng::Prefab& troughTemplate();
const eng::Prefab& ballTemplate();         // number ball (ballControl)
const eng::Prefab& freeBallTemplate();     // colour ball (freeBallControl)
const eng::Prefab& boomTemplate();         // bomb (boomControl)
const eng::Prefab& mergeEffectTemplate();  // comPar: parent burst + child effects; autoParticle
const eng::Prefab& winEffect1Template();   // confetti over the winning ball
const eng::Prefab& winEffect2Template();   // stars where the winning ball lands

// The combo-tip display (doubleHitManage) on a screen-pixel overlay canvas of its own,
// created as a root of the scene being built. The board registers it into "mainScene".
eng::GameObject* buildComboTipDisplay();

}  // namespace mf
