#include "engine/template.h"

#include "engine/engine.h"

namespace eng {

Object* Template::instantiate(Object* parent) const {
    Engine& e = engine();
    e.beginConstruction();
    Object* root = Object::create(name, parent);
    root->builtFrom_ = this;
    if (build) build(*root);
    e.endConstruction(root);
    return root;
}

Object* Template::instantiate(Object* parent, Vec3 localPosition) const {
    // Positioned before it wakes, as a template placed in a scene would be.
    Engine& e = engine();
    e.beginConstruction();
    Object* root = Object::create(name, parent);
    root->builtFrom_ = this;
    if (build) build(*root);
    root->setLocalPosition(localPosition);
    e.endConstruction(root);
    return root;
}

Object* instantiateCopy(const Object& original, Object* parent) {
    const Template* p = original.builtFrom();
    if (!p) {
        logLine("instantiateCopy: \"" + original.name() + "\" was not made from a template");
        return nullptr;
    }
    Engine& e = engine();
    e.beginConstruction();
    Object* root = Object::create(original.name(), parent);
    root->builtFrom_ = p;
    if (p->build) p->build(*root);
    root->setName(original.name());
    root->setLocalPosition(original.localPosition());
    root->setLocalRotation(original.localRotation());
    root->setLocalScale(original.localScale());
    // A copy of an inactive holder's child is wanted live, as in the scenes.
    e.endConstruction(root);
    return root;
}

}  // namespace eng
