#pragma once

/// Smoke, dust, flames and the sense of speed.

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

class CarProperties;

void RegisterCarEffects();

/// For the initializer scene: the pools of tyre effects.
void AddEffectPools(Scene& scene);
/// For the common gameplay scene: the exhaust effects' pool and the speed effects.
void AddWorldEffects(Scene& scene);
/// For a car that is driven, once it has its wheels.
void AddCarEffects(CarProperties& hub);

}  // namespace NORV::Velkor
