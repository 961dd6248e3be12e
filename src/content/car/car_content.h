#pragma once

#include "platform/scene/scene.h"

namespace NORV::Velkor {

void RegisterCarContent();

/// The managers that last for the whole run.
void AddCarManagers(Scene& scene);
/// Where the player's character stands beside the car on show, on the floor; the wardrobe's camera looks there.
inline constexpr Vector3 CharacterStandingSpot{1.35f, 0, 1.82f};

/// The hall, with its floor and the places of cars and people.
void AddShowroom(Scene& scene);
/// The managers that put cars and the character into the showroom.
void AddGarageManagers(Scene& scene);

}  // namespace NORV::Velkor
