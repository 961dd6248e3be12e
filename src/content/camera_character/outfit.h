#pragma once

/// How one character looks. They are listed in assets/characters/outfits.json.

#include "platform/base/json.h"
#include "platform/base/math.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(Garment, Thobe, Hoodie, RacingSuit, Uniform)
/// Worn over a thobe.
BOOST_DEFINE_ENUM_CLASS(Overgarment, None, Vest, Bisht)
/// A shemagh is chequered and a ghutra plain.
BOOST_DEFINE_ENUM_CLASS(Headwear, None, Shemagh, Ghutra, Cap, Beret, PeakedCap)
BOOST_DEFINE_ENUM_CLASS(FacialHair, None, Moustache, Goatee, Beard)

struct Outfit {
    std::string id;
    /// The lowest police rank that wears it; 0 for a drifter's.
    int policeRank = 0;
    Color skin = Color::Hex(0xC8926A);
    Color hair = Color::Hex(0x1E1714);
    FacialHair facialHair = FacialHair::None;
    bool sunglasses = false;

    Garment garment = Garment::Thobe;
    Color top = Colors::White;
    Color trousers = Colors::White;
    Color shoes = Color::Hex(0x3A2A20);
    /// Stripes, borders and braid.
    Color trim = Colors::White;
    Overgarment overgarment = Overgarment::None;
    Color overgarmentColor;
    Headwear headwear = Headwear::None;
    Color headwearColor = Colors::White;
    /// On each shoulder of a uniform.
    int pips = 0;
};
DECLARE_JSON(Outfit);

const std::vector<Outfit>& AllOutfits();
/// Throws for an unknown id.
const Outfit& FindOutfit(std::string_view id);

}  // namespace NORV::Velkor
