#include <gtest/gtest.h>

#include "gameplay/career/data/career_on_boarding_data.h"
#include "platform/localization/localization.h"
#include "ui/screens/tutorial/tutorial_view.h"

namespace NORV::Velkor {
namespace {

/// The path of a new player: the welcome, the career choice, the first car. Each is open (completed) or taken
/// (claimed) as the case says.
std::vector<CareerOnBoardingStep> PathOf(bool choiceOpen, bool choiceTaken, bool carOpen, bool carTaken) {
    auto welcome = std::make_shared<FirstCareerOnBoardingAction>();
    welcome->isCompleted = welcome->isClaimed = true;
    auto choice = std::make_shared<SecondCareerOnBoardingAction>();
    choice->titleLocalize.Add("en", "Choose your career");
    choice->isCompleted = choiceOpen;
    choice->isClaimed = choiceTaken;
    auto car = std::make_shared<ThirdCareerOnBoardingAction>();
    car->isCompleted = carOpen;
    car->isClaimed = carTaken;
    return {welcome, choice, car};
}

/// A player who skipped the lessons and the career choice was left on the path with the first car shut and no word;
/// he is told each thing to do in turn, and nothing once the car's claim is open.
TEST(FirstCarHint, SaysWhatComesBeforeTheFirstCar) {
    Localization::SetLanguage(Localization::English);
    const std::string car = ThirdCareerOnBoardingAction().ActionType();
    struct Case {
        const char* when;
        std::vector<CareerOnBoardingStep> path;
        bool isOnThePath;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"no career yet", PathOf(false, false, false, false), true, Localized("Tutorial First Car Choose Career")},
        {"a career, its step unclaimed", PathOf(true, false, false, false), true,
         LocalizedDynamic("Tutorial First Car Claim Before", "Choose your career")},
        {"the car's claim open", PathOf(true, true, true, false), true, ""},
        {"the car claimed", PathOf(true, true, true, true), true, ""},
        {"at home, the car unclaimed", PathOf(true, false, false, false), false,
         Localized("Tutorial First Car On Path")},
        {"at home, the car claimed", PathOf(true, true, true, true), false, ""},
    };
    for (const Case& shown : cases) {
        EXPECT_EQ(WhatComesBeforeTheClaim(shown.path, car, shown.isOnThePath), shown.expected) << shown.when;
    }
    EXPECT_EQ(WhatComesBeforeTheClaim(PathOf(false, false, false, false), "NoSuchStep", true), "");
}

}  // namespace
}  // namespace NORV::Velkor
