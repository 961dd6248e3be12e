#pragma once

namespace NORV::Velkor {

/// The police livery, and the sprites of cars, makers, paints and rarities.
void RegisterCarPictures();

/// The blank plates of each country and category.
void RegisterLicensePlates();

}  // namespace NORV::Velkor
