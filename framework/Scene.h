#pragma once

#include "framework/Module.h"

namespace Tovra {

// One screen of the game. A scene loads its resources in enter and gives them
// back in leave; update and draw run once per frame while it is current.
class Scene {
public:
    virtual ~Scene();
    virtual void update(UpdateContext& context);
    virtual void draw(DrawContext& context);
    virtual void enter();
    virtual void leave();
    virtual bool restore();
};

// Changes of scene wait for the next commit, so a frame is always updated and
// drawn by one scene. The switch does not own the scenes.
class SceneSwitch {
public:
    Scene* previous = nullptr;  // leaves at the next commit
    Scene* next = nullptr;      // enters at the next commit; null: no scene
    Scene* current = nullptr;   // updated and drawn
    bool pending = false;

    // Asks for a change to scene (null for none). A change still pending is
    // committed first, so that no request is lost.
    SceneSwitch& request(Scene* scene);
    // Carries out the pending change: next enters, then previous leaves.
    void commit();
};

}  // namespace Tovra
