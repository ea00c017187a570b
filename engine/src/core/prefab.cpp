#include "engine/prefab.h"

#include "engine/engine.h"

namespace eng {

GameObject* Prefab::instantiate(GameObject* parent) const {
    Engine& e = engine();
    e.beginConstruction();
    GameObject* root = GameObject::create(name, parent);
    root->prefab_ = this;
    if (build) build(*root);
    e.endConstruction(root);
    return root;
}

GameObject* Prefab::instantiate(GameObject* parent, Vec3 localPosition) const {
    // Positioned before it wakes, as a template placed in a scene would be.
    Engine& e = engine();
    e.beginConstruction();
    GameObject* root = GameObject::create(name, parent);
    root->prefab_ = this;
    if (build) build(*root);
    root->setLocalPosition(localPosition);
    e.endConstruction(root);
    return root;
}

GameObject* instantiateCopy(const GameObject& original, GameObject* parent) {
    const Prefab* p = original.prefab();
    if (!p) {
        logLine("instantiateCopy: \"" + original.name() + "\" was not made from a template");
        return nullptr;
    }
    Engine& e = engine();
    e.beginConstruction();
    GameObject* root = GameObject::create(original.name(), parent);
    root->prefab_ = p;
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
