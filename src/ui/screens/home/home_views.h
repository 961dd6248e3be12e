#pragma once

// The home, garage and settings screens, for those who only show or hide them.

#include "car/garage/data/car_events.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class CarSelectionView;
class CarShowcaseView;
class GameSettingsView;
class HomeView;

struct CarSelectionViewData : ViewDataContext {
    /// The purchase that led here.
    std::optional<CarPurchaseResponse> carPurchaseResponse;
    /// A car to highlight; may be empty.
    std::string rentalCarId;
};

struct CarShowcaseViewData : ViewDataContext {
    Ref<CarConfiguration> carConfiguration;
};

void RegisterHomeView();

}  // namespace NORV::Velkor
