#include "framework/Module.h"

namespace Tovra {

// The restore passes report failure unless a module knows how to rebuild
// itself, which ends the game after a device restore.
Module::~Module() = default;

bool Module::restoreLink(std::uintptr_t) { return false; }

bool Module::restoreChildren(Array<Module>&) { return false; }

bool Module::restore() { return false; }

void Module::drawLink(DrawContext&, std::uintptr_t) {}

void Module::drawChildren(DrawContext&, Array<Module>&) {}

void Module::draw(DrawContext&) {}

void Module::updateLink(UpdateContext&, std::uintptr_t) {}

void Module::updateChildren(UpdateContext&, Array<Module>&) {}

void Module::update(UpdateContext&) {}

}  // namespace Tovra
