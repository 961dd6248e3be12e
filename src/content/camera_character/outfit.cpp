/*
 * Loads the outfits on first use and finds one by its id. Both functions return references into
 * that one static list, so they stay valid while the program runs.
 */
#include "content/camera_character/outfit.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(Outfit, (),
            (id, policeRank, skin, hair, facialHair, sunglasses, garment, top, trousers, shoes, trim, overgarment,
             overgarmentColor, headwear, headwearColor, pips));

const std::vector<Outfit>& AllOutfits() {
    static const auto outfits = LoadTuning<std::vector<Outfit>>("characters/outfits.json");
    return outfits;
}

const Outfit& FindOutfit(std::string_view id) {
    // Searches from the front, so the first of two equal ids wins.
    const auto found = std::ranges::find(AllOutfits(), id, &Outfit::id);
    if (found == AllOutfits().end())
        throw std::invalid_argument("There is no outfit called \"" + std::string(id) + "\".");
    return *found;
}

}  // namespace NORV::Velkor
