// The officer's capture screen: the window in which to claim the arrest of a frozen drifter.

#include "gameplay/career/data/career_data.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/application.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"

namespace NORV::Velkor {
namespace {

class CaptureScreenTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/police_solo_play.scenario");
        // The server alone decides whether this arrest is free or paid for.
        Asset<CareerData>()->Value().abilities.clear();
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
};

// The server holds the frozen drifter for 15 real seconds; a busy phone's frames, each stepped by a third of a second
// of game time at most, must not leave the screen offering the arrest after it.
TEST_F(CaptureScreenTest, TheArrestWindowKeepsToRealTimeThroughLongFrames) {
    Gameplay()->ShowView<DrifterCapturedView>(DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2});
    Play("wait view DrifterCapturedView");
    DrifterCapturedView& view = *Gameplay()->GetView<DrifterCapturedView>();
    const auto busyFrames = [](int count, double seconds) {
        for (int frame = 0; frame < count; ++frame) Application::RunFrame(seconds);
    };
    busyFrames(10, 0.9);
    EXPECT_EQ(view.timerText->GetText(), LocalizedDynamic("Drifter Captured Time", 6));
    busyFrames(10, 0.7);
    EXPECT_FALSE(Gameplay()->IsShowing<DrifterCapturedView>());
}

}  // namespace
}  // namespace NORV::Velkor
