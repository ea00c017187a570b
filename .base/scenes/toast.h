// The in-game toast's object: a canvas of its own above every screen.
#pragma once

namespace eng {
class Object;
}

namespace mf {

// Builds the toast (a toastManage with its hidden background and text) as a root of the
// scene being built.
eng::Object* buildToast();

}  // namespace mf
