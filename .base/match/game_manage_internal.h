// Helpers shared by the controller's source files; not for other subsystems.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {
class Object;
}

namespace mf {

class ballControl;
class troughControl;

namespace match_detail {

// The number-ball behaviour of `obj`, or null (other kinds, or no object).
ballControl* numberBall(const eng::Object* obj);
troughControl* troughOf(const eng::Ref<eng::Object>& trough);

// "(x, y, z)" with two decimals, the text form of a position in log lines.
std::string vecText(eng::Vec3 v);

// Timer names the controller schedules.
inline constexpr const char* kCreateNowBallOp = "createNowBall";
inline constexpr const char* kCloseTopOp = "closeTop";

}  // namespace match_detail
}  // namespace mf
