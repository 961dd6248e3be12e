#pragma once

#include "economy/data/inventory.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

struct ObjectToggle {
    Ref<Toggle> toggle;
    /// Active while the toggle is on.
    Ref<SceneObject> selectedObject;
};
using ObjectToggleCar = ObjectToggle;

using RarityToggles = OrderedMap<ItemRarity, ObjectToggle>;

/// A row with a switch for each rarity, named "Rarity Rare" and so on. Any number of them can be on.
RarityToggles AddRarityToggles(Kit::Box column);

/// Those that are on.
std::vector<ItemRarity> ChosenRarities(const RarityToggles& toggles);

}  // namespace NORV::Velkor
