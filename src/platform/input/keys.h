#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace NORV {

/// Keys are named by their place on a US keyboard, so W A S D lie together under an Arabic layout too.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace, Delete, Home, End, Backquote,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
    Count
};

enum class PadButton : uint8_t {
    South, East, West, North, Select, Start, LeftStickPress, RightStickPress, LeftShoulder, RightShoulder,
    Up, Down, Left, Right,
    Count
};
// clang-format on

/// Sticks run from -1 to 1 with y up, triggers from 0 to 1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Reads "W", "7", "F3", "Up" (or "upArrow"), "LeftShift" and so on, ignoring case.
std::optional<Key> ParseKey(std::string_view name);

}  // namespace NORV
