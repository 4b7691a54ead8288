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
    // By key code: 1 while down, 0 while up. Pad 1's directions and first
    // button read as the arrow keys and Return (see Input::refresh).
    std::uint8_t keys[256] = {};
    std::uint8_t pads[4][20] = {};  // row i is padIds[i], column j is padButtons[j]
};

// The key codes the framework reads, each with the export it comes from.
// clang-format off
#define TOVRA_KEY_TABLE(ENTRY) \
    ENTRY(Digit0, key_0) ENTRY(Digit1, key_1) ENTRY(Digit2, key_2) ENTRY(Digit3, key_3) ENTRY(Digit4, key_4) \
    ENTRY(Digit5, key_5) ENTRY(Digit6, key_6) ENTRY(Digit7, key_7) ENTRY(Digit8, key_8) ENTRY(Digit9, key_9) \
    ENTRY(F1, key_f1) ENTRY(F2, key_f2) ENTRY(F3, key_f3) ENTRY(F4, key_f4) ENTRY(F5, key_f5) \
    ENTRY(F6, key_f6) ENTRY(F7, key_f7) ENTRY(F8, key_f8) ENTRY(F9, key_f9) ENTRY(F10, key_f10) \
    ENTRY(F11, key_f11) ENTRY(F12, key_f12) \
    ENTRY(A, key_a) ENTRY(B, key_b) ENTRY(C, key_c) ENTRY(D, key_d) ENTRY(E, key_e) ENTRY(F, key_f) \
    ENTRY(G, key_g) ENTRY(H, key_h) ENTRY(I, key_i) ENTRY(J, key_j) ENTRY(K, key_k) ENTRY(L, key_l) \
    ENTRY(M, key_m) ENTRY(N, key_n) ENTRY(O, key_o) ENTRY(P, key_p) ENTRY(Q, key_q) ENTRY(R, key_r) \
    ENTRY(S, key_s) ENTRY(T, key_t) ENTRY(U, key_u) ENTRY(V, key_v) ENTRY(W, key_w) ENTRY(X, key_x) \
    ENTRY(Y, key_y) ENTRY(Z, key_z) \
    ENTRY(Numpad0, key_numpad_0) ENTRY(Numpad1, key_numpad_1) ENTRY(Numpad2, key_numpad_2) \
    ENTRY(Numpad3, key_numpad_3) ENTRY(Numpad4, key_numpad_4) ENTRY(Numpad5, key_numpad_5) \
    ENTRY(Numpad6, key_numpad_6) ENTRY(Numpad7, key_numpad_7) ENTRY(Numpad8, key_numpad_8) \
    ENTRY(Numpad9, key_numpad_9) \
    ENTRY(NumpadAdd, key_numpad_add) ENTRY(NumpadSubtract, key_numpad_subtract) \
    ENTRY(NumpadMultiply, key_numpad_multiply) ENTRY(NumpadDivide, key_numpad_divide) \
    ENTRY(NumpadEnter, key_numpad_enter) ENTRY(NumpadLock, key_numpad_lock) \
    ENTRY(NumpadDecimal, key_numpad_decimal) \
    ENTRY(Esc, key_esc) ENTRY(Back, key_back) ENTRY(Space, key_space) ENTRY(Return, key_return) \
    ENTRY(Tab, key_tab) \
    ENTRY(LShift, key_lshift) ENTRY(RShift, key_rshift) ENTRY(LCtrl, key_lctrl) ENTRY(RCtrl, key_rctrl) \
    ENTRY(Left, key_left) ENTRY(Up, key_up) ENTRY(Right, key_right) ENTRY(Down, key_down)
// clang-format on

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
    // A player may play with pad 1 as with the keyboard: while its
    // directions or its first button are down, the arrow key or Return of
    // each reads down too, so that pressing the key, the pad or both at once
    // is one press.
    static void refresh();
    // True when the key went down in this frame: 0 before, exactly 1 now.
    static bool pressed(std::uint8_t code);

    static const InputState& currentState();
    static const InputState& previousState();
};

}  // namespace Tovra
