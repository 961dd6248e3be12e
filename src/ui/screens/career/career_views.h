#pragma once

// The career screens, for those who only show or hide them.

#include "gameplay/career/data/career_type.h"
#include "platform/base/owner.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class CareerDisplayView;
class CareerOnBoardingView;
class CareerProgressView;
class CareerSelectionView;
class TutorialStep;

struct CareerDisplayViewData : ViewDataContext {
    CareerType careerType = CareerType::None;
};

struct CareerProgressViewData : ViewDataContext {
    CareerType careerType = CareerType::None;
};

struct CareerOnBoardingViewData : ViewDataContext {
    Ref<TutorialStep> tutorialStep;
};

/// The string key that heads a career's progress.
const char* CareerProgressKey(CareerType career);

void RegisterCareerViews();

}  // namespace NORV::Velkor
