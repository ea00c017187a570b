// The in-game toast's object: a canvas of its own above every screen.
#pragma once

namespace eng {
class GameObject;
}

namespace mf {

// Builds the toast (a toastManage with its hidden background and text) as a root of the
// scene being built.
eng::GameObject* buildToast();

}  // namespace mf
