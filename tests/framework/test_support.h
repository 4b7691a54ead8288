// Shared pieces of the framework's tests.
#pragma once

#include <gtest/gtest.h>
#include <tovra_media.h>

#include <string>

#include "dxlib_double.h"
#include "framework/Blend.h"
#include "framework/Window.h"

// Console output is UTF-8 whatever the literals' encoding.
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Every test starts from a fresh double and the program's start-up state.
class FrameworkTest : public testing::Test {
protected:
    void SetUp() override {
        dxlib_double::reset();
        Tovra::lastBlendAlpha = 0;
        Tovra::Window::running = true;
        Tovra::Window::active = nullptr;
    }
};
