/*
 * Checks how tutorial steps and the controls that light up for them work together. A highlight on
 * a control names a step type; once the manager has started its tutorials, the control is lit
 * while such a step runs, and a click on it completes the step. The fixture prepares one tutorial
 * with two steps of the same type and one button, but leaves InitializeTutorials to the tests, so
 * that the idle state can be checked too. The last test sets up a manager of its own for the
 * claims on the career path.
 */
#include <gtest/gtest.h>

#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "support/frames.h"
#include "ui/screens/tutorial/tutorial_interactive_item.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class TutorialInteractiveItemTest : public testing::Test {
protected:
    // Both objects are made inactive and switched on only when their components, steps and
    // highlight are in place, so nothing wakes up half built.
    TutorialInteractiveItemTest() {
        managerObject = SceneObject::Create("Tutorials", false);
        manager = managerObject->AddComponent<VelkorTutorialManager>();
        Tutorial& tutorial = manager->AddTutorial<Tutorial>(1);
        first = &tutorial.AddStep<PressCarGalleryStep>();
        second = &tutorial.AddStep<PressCarGalleryStep>();
        managerObject->SetActive(true);

        control = SceneObject::Create("Cars", false);
        button = control->AddComponent<Button>();
        item = AddTutorialHighlight(*control, {"PressCarGalleryStep"});
        control->SetActive(true);
    }

    Ref<SceneObject> managerObject, control;
    Ref<VelkorTutorialManager> manager;
    Ref<Button> button;
    Ref<TutorialInteractiveItem> item;
    // Plain pointers to steps that the tutorial holds. The test that destroys managerObject must
    // not use them afterwards.
    PressCarGalleryStep* first = nullptr;
    PressCarGalleryStep* second = nullptr;
};

TEST_F(TutorialInteractiveItemTest, APressIsReportedOnceHoweverOftenTheControlWasShown) {
    manager->InitializeTutorials();
    // The screen is hidden and shown again while the step runs.
    control->SetActive(false);
    control->SetActive(true);
    EXPECT_TRUE(item->IsActive());

    int actions = 0;
    // If each showing of the control hooked up the button once more, the single click below would
    // count two actions here.
    Asset<TutorialEvents>()->ActionTakenInTutorialStep.Add(item, [&](TutorialStep&) { ++actions; });
    button->Click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(first->IsStepCompleted());
    // The next step is lit by the same control, and waits for a press of its own.
    EXPECT_FALSE(second->IsStepCompleted());
    EXPECT_TRUE(item->IsActive());

    button->Click();
    EXPECT_TRUE(second->IsStepCompleted());
    EXPECT_FALSE(item->IsActive());
    EXPECT_FALSE(control->GetComponent<Canvas>()->IsEnabled());
}

TEST_F(TutorialInteractiveItemTest, ALitControlCountsAsShownOnlyWhileItsScreenIs) {
    EXPECT_EQ(TutorialInteractiveItem::ShownCount(), 0);
    manager->InitializeTutorials();
    // Two steps wait for this control, but only the first is running, so the count is 1.
    EXPECT_EQ(TutorialInteractiveItem::ShownCount(), 1);
    // The player has gone on to another screen, before the step began or while it runs.
    control->SetActive(false);
    EXPECT_EQ(TutorialInteractiveItem::ShownCount(), 0);
    control->SetActive(true);
    EXPECT_EQ(TutorialInteractiveItem::ShownCount(), 1);
    // One click for each of the two steps; after the second no step is left to light the control.
    button->Click();
    button->Click();
    EXPECT_EQ(TutorialInteractiveItem::ShownCount(), 0);
}

TEST_F(TutorialInteractiveItemTest, AnIdleControlPressesOnlyForItself) {
    int clicks = 0;
    button->onClick.Add(control, [&] { ++clicks; });
    // InitializeTutorials was not called, so no step is active and the click reaches only the
    // button's own listener.
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(item->IsActive());
    EXPECT_FALSE(first->IsActiveStep());
}

TEST_F(TutorialInteractiveItemTest, OnlyTheClaimOfTheNamedPathStepIsLitAndItsPressEndsTheStep) {
    managerObject->Destroy();
    // Gives the destruction of the fixture's manager a frame to finish before another manager is
    // made.
    RunFrames(1);
    const Ref<SceneObject> managed = SceneObject::Create("PathTutorials", false);
    const Ref<VelkorTutorialManager> paths = managed->AddComponent<VelkorTutorialManager>();
    auto& claim = paths->AddTutorial<Tutorial>(1).AddStep<PressClaimCareerProgressPathStep>();
    claim.progressPathActionType = "ThirdCareerOnBoardingAction, MainGame";
    std::vector<Ref<Button>> claims;
    std::vector<Ref<CareerProgressPathInteractiveItem>> items;
    // The two nodes differ only in the type that their callback returns. The step asks for the
    // third action, so items[1] is to light up and items[0] to stay dark.
    for (const char* type : {"SecondCareerOnBoardingAction, MainGame", "ThirdCareerOnBoardingAction, MainGame"}) {
        const Ref<SceneObject> node = SceneObject::Create(type, false);
        claims.push_back(node->AddComponent<Button>());
        AddCareerPathHighlight(*node, [type] { return std::string(type); });
        items.push_back(node->GetComponent<CareerProgressPathInteractiveItem>());
        node->SetActive(true);
    }
    managed->SetActive(true);
    paths->InitializeTutorials();
    RunFrames(3);
    EXPECT_FALSE(items[0]->IsActive());
    EXPECT_TRUE(items[1]->IsActive());

    // A press on the unlit claim must not count for the step, although it is the same kind of
    // control.
    claims[0]->Click();
    EXPECT_FALSE(claim.IsStepCompleted());
    claims[1]->Click();
    EXPECT_TRUE(claim.IsStepCompleted());
    EXPECT_FALSE(items[1]->IsActive());
}

}  // namespace
}  // namespace NORV::Testing
