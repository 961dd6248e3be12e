#include "economy/data/smart_offer_data.h"
#include "support/game_fixture.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class TutorialOverlayTest : public GameTest {
protected:
    TutorialOverlayTest() { meetsTutorial = true; }

    /// Ends with the step that asks for a press on Start, as a new drifter meets it.
    void ComeToPressStart() {
        Play(R"(include steps/sign_in.scenario
                wait view HomeView
                wait shown TutorialContinue
                tap TutorialContinue
                wait shown DialogueTap
                tap DialogueTap
                wait 1.5
                wait shown ConfirmName
                tap PlayerNameField
                type "Abcdef"
                tap ConfirmName
                wait text "Tutorial Career Title"
                tap TutorialContinue
                wait shown TutorialBlocker
                include steps/choose_drifter.scenario
                wait probe tutorial.step == CareerPressPlayGameStep
                wait 0.5
                expect ui.touchable == ["Start"])");
    }
};

TEST_F(TutorialOverlayTest, AStepAwayFromItsControlsScreenLeavesTheWayBackOpenAndLocksAgainThere) {
    ComeToPressStart();
    // The player went to the store in the moment before the step began, while the home screen was free.
    ViewManagerOf(ViewLayer::Main)->GetView<HomeView>()->OnStore();
    Play(R"(wait view ShopView
            wait 0.5
            expect ui.touchable contains Back
            tap Back
            wait view HomeView
            wait 0.5
            expect ui.touchable == ["Start"]
            tap Start
            wait view GamePlayView)");
}

TEST_F(TutorialOverlayTest, AnOfferWaitsUntilTheTutorialIsOver) {
    Play(R"(include steps/sign_in.scenario
            wait view HomeView
            wait shown TutorialContinue)");
    Asset<SmartOfferConfigData>()->AddSmartOfferPopup("bundle", "offer-a", "");
    // The home screen comes back from another screen, which is when offers come up.
    ViewManagerOf(ViewLayer::Main)->GetView<HomeView>()->OnStore();
    Play(R"(wait view ShopView
            wait 0.5)");
    ViewManagerOf(ViewLayer::Main)->ShowView<HomeView>();
    Play(R"(wait view HomeView
            wait 1
            expect views lacks OffersPromoView)");
    EXPECT_EQ(Asset<SmartOfferConfigData>()->GetPendingSmartOfferPopups().size(), 1);
}

}  // namespace
}  // namespace NORV::Testing
