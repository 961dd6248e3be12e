/*
 * Translates key names into Key values through a table built once, on the first ParseKey call.
 * Names are stored in lower case and looked up the same way, so a new entry must be lower case to
 * be found.
 */
#include "platform/input/keys.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

namespace NORV {
namespace {

// Only works inside a run of Key values that lie side by side; the letters, digits and function
// keys must keep their order in the enum.
Key KeyAfter(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

std::unordered_map<std::string, Key> KeysByName() {
    std::unordered_map<std::string, Key> keys = {
        {"up", Key::Up},
        {"down", Key::Down},
        {"left", Key::Left},
        {"right", Key::Right},
        {"space", Key::Space},
        {"enter", Key::Enter},
        {"escape", Key::Escape},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"home", Key::Home},
        {"end", Key::End},
        {"backquote", Key::Backquote},
        {"leftshift", Key::LeftShift},
        {"rightshift", Key::RightShift},
        {"leftcontrol", Key::LeftControl},
        {"rightcontrol", Key::RightControl},
        {"leftalt", Key::LeftAlt},
    };
    for (const std::string arrow : {"up", "down", "left", "right"}) keys[arrow + "arrow"] = keys[arrow];
    for (char letter = 'a'; letter <= 'z'; ++letter) keys[{letter}] = KeyAfter(Key::A, letter - 'a');
    // Ten stands for "0": 10 % 10 names it, and nine steps after Digit1 lies Digit0.
    for (int digit = 1; digit <= 10; ++digit) keys[std::to_string(digit % 10)] = KeyAfter(Key::Digit1, digit - 1);
    for (int number = 1; number <= 12; ++number) keys["f" + std::to_string(number)] = KeyAfter(Key::F1, number - 1);
    return keys;
}

}  // namespace

std::optional<Key> ParseKey(std::string_view name) {
    static const auto keys = KeysByName();
    std::string lowered(name);
    // The unsigned parameter matters: std::tolower is undefined for negative values, which bytes
    // outside ASCII may have as char.
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char letter) { return std::tolower(letter); });
    const auto found = keys.find(lowered);
    // Unknown and empty names give no value, and so does "None", which is not in the table.
    return found == keys.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace NORV
