#pragma once

#include <cstdint>

#include "framework/Array.h"

namespace Tovra {

// Created empty for every frame and handed to each update and draw pass;
// nothing reads them yet.
struct UpdateContext {};
struct DrawContext {};

// The root of everything the main loop updates, draws and restores. Each kind
// of pass runs in the order self, children, link.
class Module {
public:
    std::uintptr_t link = 0;
    Array<Module> children;

    virtual ~Module();
    virtual bool restoreLink(std::uintptr_t link);
    virtual bool restoreChildren(Array<Module>& children);
    virtual bool restore();
    virtual void drawLink(DrawContext& context, std::uintptr_t link);
    virtual void drawChildren(DrawContext& context, Array<Module>& children);
    virtual void draw(DrawContext& context);
    virtual void updateLink(UpdateContext& context, std::uintptr_t link);
    virtual void updateChildren(UpdateContext& context, Array<Module>& children);
    virtual void update(UpdateContext& context);
};

class Canvas : public Module {};

}  // namespace Tovra
