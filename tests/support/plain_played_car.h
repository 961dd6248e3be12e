#pragma once

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"

namespace NORV::Testing {

/// The player's car outside the game: every driving component, on a model of two flat sides ("Shell") and a bumper.
Ref<Velkor::CarProperties> AddPlainPlayedCar(Velkor::CarConfiguration& configuration, Velkor::CareerType career,
                                             Velkor::CarControl control);

}  // namespace NORV::Testing
