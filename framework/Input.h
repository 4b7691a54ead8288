#pragma once

#include <cstdint>

namespace Tovra {

// One frame's reading of the mouse, the keyboard and up to four joypads.
struct InputState {
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    std::uint8_t mouseLeft = 0;
    std::uint8_t mouseMiddle = 0;
    std::uint8_t mouseRight = 0;
    std::uint8_t keys[256] = {};    // by key code: 1 while down, 0 while up
    std::uint8_t pads[4][20] = {};  // row i is padIds[i], column j is padButtons[j]
};

// The key codes the framework reads, each with the export it comes from.
#define TOVRA_KEY_TABLE(X)                                                                                           \
    X(Digit0, key_0) X(Digit1, key_1) X(Digit2, key_2) X(Digit3, key_3) X(Digit4, key_4) X(Digit5, key_5)           \
    X(Digit6, key_6) X(Digit7, key_7) X(Digit8, key_8) X(Digit9, key_9)                                             \
    X(F1, key_f1) X(F2, key_f2) X(F3, key_f3) X(F4, key_f4) X(F5, key_f5) X(F6, key_f6) X(F7, key_f7) X(F8, key_f8) \
    X(F9, key_f9) X(F10, key_f10) X(F11, key_f11) X(F12, key_f12)                                                   \
    X(A, key_a) X(B, key_b) X(C, key_c) X(D, key_d) X(E, key_e) X(F, key_f) X(G, key_g) X(H, key_h) X(I, key_i)     \
    X(J, key_j) X(K, key_k) X(L, key_l) X(M, key_m) X(N, key_n) X(O, key_o) X(P, key_p) X(Q, key_q) X(R, key_r)     \
    X(S, key_s) X(T, key_t) X(U, key_u) X(V, key_v) X(W, key_w) X(X, key_x) X(Y, key_y) X(Z, key_z)                 \
    X(Numpad0, key_numpad_0) X(Numpad1, key_numpad_1) X(Numpad2, key_numpad_2) X(Numpad3, key_numpad_3)             \
    X(Numpad4, key_numpad_4) X(Numpad5, key_numpad_5) X(Numpad6, key_numpad_6) X(Numpad7, key_numpad_7)             \
    X(Numpad8, key_numpad_8) X(Numpad9, key_numpad_9)                                                               \
    X(NumpadAdd, key_numpad_add) X(NumpadSubtract, key_numpad_subtract) X(NumpadMultiply, key_numpad_multiply)      \
    X(NumpadDivide, key_numpad_divide) X(NumpadEnter, key_numpad_enter) X(NumpadLock, key_numpad_lock)              \
    X(NumpadDecimal, key_numpad_decimal)                                                                            \
    X(Esc, key_esc) X(Back, key_back) X(Space, key_space) X(Return, key_return) X(Tab, key_tab)                     \
    X(LShift, key_lshift) X(RShift, key_rshift) X(LCtrl, key_lctrl) X(RCtrl, key_rctrl)                             \
    X(Left, key_left) X(Up, key_up) X(Right, key_right) X(Down, key_down)

// Key codes for Input::pressed and InputState::keys, e.g. Tovra::Key::Return.
// Filled by Input::setup; 0 before it.
struct Key {
#define TOVRA_DECLARE_KEY(member, source) static inline std::uint8_t member = 0;
    TOVRA_KEY_TABLE(TOVRA_DECLARE_KEY)
#undef TOVRA_DECLARE_KEY
};

// Two snapshots that swap roles every frame: the current frame's and the one
// before it. Nothing is allocated or copied per frame.
class Input {
public:
    // Pad identifiers and button codes that the rows and columns of
    // InputState::pads belong to; read from the library's data at start-up.
    static const std::int32_t padIds[4];
    static const std::int32_t padButtons[20];

    // Clears both snapshots and fills Key; once, after the platform window exists.
    static void setup();
    // Takes this frame's snapshot; once per frame, before the update passes.
    static void refresh();
    // True when the key went down in this frame: 0 before, exactly 1 now.
    static bool pressed(std::uint8_t code);

    static const InputState& currentState();
    static const InputState& previousState();
};

}  // namespace Tovra
