// Templates: functions that build an object tree with its components.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

namespace eng {

class Object;

struct Template {
    std::string name;                    // name of the root object it builds
    std::function<void(Object&)> build;  // fills the root: children, components

    // Builds a new tree under `parent`. Components of the tree are created and activated only
    // after the whole tree is built, so build code may wire references freely.
    Object* instantiate(Object* parent = nullptr) const;
    Object* instantiate(Object* parent, Vec3 localPosition) const;
};

// Builds a fresh copy of an object made from a template (its template again, with the
// original's name and local transform). Objects not made from a template cannot be
// copied: null is returned and the fact logged.
Object* instantiateCopy(const Object& original, Object* parent);

}  // namespace eng
