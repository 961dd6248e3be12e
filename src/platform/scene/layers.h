#pragma once

// The 32 layers that cameras and physics queries tell objects apart by.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace NORV {

/// One bit for each layer.
using LayerMask = uint32_t;

namespace Layers {

inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr LayerMask Everything = ~LayerMask(0);

/// The layer of that name. A new name takes the next free layer, so layers are never stored or sent by number.
int Named(std::string_view name);
std::string NameOf(int layer);
LayerMask Mask(std::initializer_list<std::string_view> names);

constexpr LayerMask Bit(int layer) {
    return LayerMask(1) << layer;
}
constexpr bool Contains(LayerMask mask, int layer) {
    return (mask & Bit(layer)) != 0;
}

}  // namespace Layers
}  // namespace NORV
