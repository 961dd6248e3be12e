#include <gtest/gtest.h>

#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "ui/screens/tutorial/tutorial_interactive_item.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class TutorialInteractiveItemTest : public testing::Test {
protected:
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

TEST_F(TutorialInteractiveItemTest, AnIdleControlPressesOnlyForItself) {
    int clicks = 0;
    button->onClick.Add(control, [&] { ++clicks; });
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(item->IsActive());
    EXPECT_FALSE(first->IsActiveStep());
}

}  // namespace
}  // namespace NORV::Testing
