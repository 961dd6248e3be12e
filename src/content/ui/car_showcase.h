#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// The camera's sweep round a new car, from assets/tuning/car_showcase.json.
void AddCarShowcase(Scene& scene);

}  // namespace NORV::Velkor
