#include "framework/Scene.h"

namespace Tovra {

Scene::~Scene() = default;

void Scene::update(UpdateContext&) {}

void Scene::draw(DrawContext&) {}

void Scene::enter() {}

void Scene::leave() {}

bool Scene::restore() { return false; }

SceneSwitch& SceneSwitch::request(Scene* scene) {
    if (pending) {
        commit();
    }
    next = scene;
    previous = current;
    pending = true;
    return *this;
}

void SceneSwitch::commit() {
    if (!pending) {
        return;
    }
    // The new scene enters before the old one leaves, so resources that both
    // use stay loaded across the change.
    if (next != nullptr) {
        next->enter();
    }
    if (previous != nullptr) {
        previous->leave();
    }
    current = next;
    next = nullptr;
    previous = nullptr;
    pending = false;
}

}  // namespace Tovra
