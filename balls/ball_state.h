// Which board pieces the lines watch: number balls and dragon balls, by their ball state.
#pragma once

namespace eng {
class Shape;
class Object;
}  // namespace eng

namespace mf {

// The ball state of the number ball or dragon ball on `obj` (-2 not dropped, -1 dropped
// and not yet live, 0 live), or null when `obj` carries neither.
int* ballStateOf(eng::Object* obj);
// The same for the object holding a collider's body (null for a null collider).
int* ballStateOf(eng::Shape* collider);

}  // namespace mf
