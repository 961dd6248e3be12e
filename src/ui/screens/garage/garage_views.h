#pragma once

// The screens on which cars are chosen, bought and rented, for those who only show or hide them.

#include "gameplay/career/data/career_on_boarding_data.h"
#include "ui/screens/home/home_views.h"

namespace NORV::Velkor {

class CarRentView;
class CarUpgradeView;
class ChooseCarView;
class LicensePlateView;

struct CarUpgradeViewData : ViewDataContext {
    /// The screen to return to.
    TypeId typeOfView;
};

struct ChooseCarViewData : ViewDataContext {
    CareerOnBoardingStep onBoardingRewardAction;
};

void RegisterGarageViews();

}  // namespace NORV::Velkor
