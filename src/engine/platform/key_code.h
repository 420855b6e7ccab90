/*
 * Numbers the keys and mouse buttons, and tells the two groups apart by range. Neighbouring keys
 * hold neighbouring numbers, and sdl_input.cpp relies on it: it finds a key by adding an offset to
 * the first of its run. A name put into the middle of a run would shift those after it, up to the
 * next one with its own number.
 */
#pragma once

#include "engine/reflect/described.h"

namespace engine {

// Keys by their place on a US keyboard, then the mouse's buttons and wheel. Saved bindings hold these
// numbers.
// clang-format off
ENGINE_ENUM(KeyCode,
    None = 0, Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27,
    Space = 32, Exclaim, DoubleQuote, Hash, Dollar, Percent, Ampersand, Quote, LeftParen, RightParen, Asterisk,
    Plus, Comma, Minus, Period, Slash,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58, Semicolon, Less, Equals, Greater, Question, At,
    LeftBracket = 91, Backslash, RightBracket, Caret, Underscore, BackQuote,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123, Pipe, RightCurlyBracket, Tilde, Delete,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    NumLock = 300, CapsLock, ScrollLock, RightShift, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    RightMeta, LeftMeta, Print = 316, Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    WheelUp = 350, WheelDown, WheelRight, WheelLeft);
// clang-format on

constexpr bool IsKeyboardKeyCode(KeyCode key) { return key >= KeyCode::Backspace && key <= KeyCode::Menu; }
// Mouse0 to Mouse6 are 323 to 329. The wheel's four codes, 350 to 353, and None pass neither this
// test nor the keyboard's.
constexpr bool IsMouseKeyCode(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6; }

}  // namespace engine
