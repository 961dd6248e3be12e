#pragma once

// Large picture cards, for the screens that offer a choice between a few things.

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// Catalogue keys of the sprites.
namespace Postcards {
inline constexpr char HighwayAtDusk[] = "Postcard/HighwayAtDusk";
inline constexpr char HighwayAtNoon[] = "Postcard/HighwayAtNoon";
inline constexpr char CityAtDawn[] = "Postcard/CityAtDawn";
inline constexpr char CityAtNight[] = "Postcard/CityAtNight";
}  // namespace Postcards

struct PostcardText {
    Kit::Key title, description;
};

/// Takes the rest of the screen, and stands its postcards side by side in the middle.
Kit::Box AddPostcardRow(Kit::Screen screen);
/// Its object is named after the title's key.
Kit::Piece<Button> AddPostcard(Kit::Box row, const char* picture, PostcardText text, Action<> onTap);

}  // namespace NORV::Velkor
