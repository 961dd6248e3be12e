/*
 * Builds a row of rarity switches from the rarity data, and reads back which of them are on.
 */
#include "ui/screens/garage/rarity_toggle.h"

#include "car/garage/data/car_data_assets.h"
#include "platform/base/enum_names.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

RarityToggles AddRarityToggles(Kit::Box column) {
    const Kit::Box strip = column.TabBar().Named("Rarities");
    RarityToggles toggles;
    for (const Rarity& look : Asset<RarityData>()->Value()) {
        if (look.rarity == ItemRarity::None) continue;
        const auto choice = strip.Choice("Rarity " + std::string(EnumName(look.rarity))).Pad(4, Kit::Space::Tight);
        choice.Spacing(Kit::Space::None)->GetComponent<LinearLayout>()->SetDirection(LinearLayout::Direction::Column);
        choice.Picture(Kit::Size::Tiny)->SetSprite(Catalogue::Load<Sprite>(look.icon));
        choice->label->SetFontSize(Kit::FontSize::Caption);
        // The label exists before the picture is added, so it is moved to the end to stand below
        // the icon in the column.
        choice->label->Object().SetAsLastSibling();
        toggles[look.rarity] = {choice, choice->onObject};
    }
    return toggles;
}

// The result follows the order of the map and is empty when no switch is on; what that means is
// left to the caller.
std::vector<ItemRarity> ChosenRarities(const RarityToggles& toggles) {
    std::vector<ItemRarity> chosen;
    for (const auto& [rarity, entry] : toggles) {
        if (entry.toggle->IsOn()) chosen.push_back(rarity);
    }
    return chosen;
}

}  // namespace NORV::Velkor
