/*
 * Hands out layer numbers from one list of names behind a mutex. A name's index is its layer, and
 * names are never removed, so a number keeps its meaning for the whole run.
 */
#include "platform/scene/layers.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace NORV::Layers {
namespace {

std::mutex g_Mutex;

std::vector<std::string>& Names() {
    static auto* names = new std::vector<std::string>{"Default"};
    return *names;
}

}  // namespace

int Named(std::string_view name) {
    std::lock_guard lock(g_Mutex);
    const int layer = static_cast<int>(std::ranges::find(Names(), name) - Names().begin());
    // An unknown name yields the list's size: 1 for the first new name, after "Default". It yields
    // 32 only when the list is full.
    if (layer == Count) throw std::length_error("No layer is left for \"" + std::string(name) + "\"");
    if (layer == Names().size()) Names().emplace_back(name);
    return layer;
}

std::string NameOf(int layer) {
    std::lock_guard lock(g_Mutex);
    return layer >= 0 && layer < Names().size() ? Names()[layer] : std::string();
}

LayerMask Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) mask |= Bit(Named(name));
    return mask;
}

}  // namespace NORV::Layers
