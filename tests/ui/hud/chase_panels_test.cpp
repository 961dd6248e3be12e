// Where the chase's panels stand on the HUD, at every shape of screen and in both languages.

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/hud/game_play_view.h"

namespace NORV::Velkor {
namespace {

using Testing::Look;

// One run of the panel test: the screen's size and language, and the career that decides which of
// the two chase panels is shown.
struct PanelCase {
    Look look;
    // Goes word for word into the scenario's "play career" step. The test compares it with
    // "Police" and treats any other value as the drifter.
    const char* career;
};

class ChasePanelsTest : public Testing::GameTest, public testing::WithParamInterface<PanelCase> {
protected:
    // The look is taken before the scenario signs in, so the game and its HUD are played at that
    // size and language from the start. The loader is waited for twice, after the sign-in and
    // again after the start of play.
    void SetUp() override {
        TakeLook(GetParam().look);
        Play(fmt::format(R"(include steps/sign_in.scenario
                            wait gone SceneLoaderView
                            play career {}
                            play start
                            wait gone SceneLoaderView
                            wait view GamePlayView)",
                         GetParam().career));
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
    // World rectangles have y growing upwards, so a rectangle's y is its lower edge and Max().y
    // its upper one.
    static Rect Place(SceneObject& object) { return RectTransform::Of(object).WorldRect(); }
};

// The officer's panel of the chased drifter and the drifter's bar of police hits stand under the map, in line with
// it (the HUD keeps its sides in Arabic), within the screen, and clear of the map, the wanted plate and every button.
TEST_P(ChasePanelsTest, TheChasePanelsStandUnderTheMapClearOfTheHud) {
    const bool isPolice = std::string_view(GetParam().career) == "Police";
    if (isPolice) {
        Gameplay()->ShowView<DrifterChaseView>(
            DrifterChaseViewData{.wantedPlayerName = "Guest driver", .wantedStars = 1, .requiredTotalPoliceHits = 4});
    } else {
        Gameplay()->ShowView<DrifterHitDataView>(DrifterHitDataViewData{.currentHitPoints = 1, .totalHitPoints = 4});
    }
    // The extra second gives the panel time to settle, since its place is measured only once.
    Play(isPolice ? "wait view DrifterChaseView\nwait 1" : "wait view DrifterHitDataView\nwait 1");
    SceneObject& hud = Gameplay()->GetView<GamePlayView>()->Object();
    const Ref<SceneObject> panel = Scenes::FindObject(isPolice ? "ChasedDrifter" : "PoliceHitBar");
    ASSERT_TRUE(panel);
    const Rect place = Place(*panel);
    const Rect map = Place(*hud.FindDescendant("MiniMapFrame"));
    // The scale factor brings the canvas size into the units of the world rectangles it is
    // compared with.
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();

    EXPECT_TRUE(place.x >= 0 && place.Max().x <= screen.x && place.y >= 0 && place.Max().y <= screen.y)
        << "off the screen: " << place.x << " " << place.y << " " << place.Max().x << " " << place.Max().y;
    EXPECT_NEAR(place.x, map.x, 1) << "in line with the map";
    EXPECT_LT(place.Max().y, map.y) << "under the map";
    if (!isPolice) EXPECT_LT(place.Max().y, Place(*hud.FindDescendant("Wanted")).y) << "under the wanted plate";
    // A failure is added for each button under the panel without stopping, so one run names them
    // all by path.
    for (const Ref<Button>& button : hud.GetComponentsInChildren<Button>()) {
        if (Place(button->Object()).Overlaps(place)) ADD_FAILURE() << "over " << button->Object().Path();
    }
    Play("expect fits");
}

// Covers 16:9, 20:9 and 4:3 screens with chosen pairs rather than every combination: four for the
// officer and two for the drifter.
INSTANTIATE_TEST_SUITE_P(Sizes, ChasePanelsTest,
                         testing::Values(PanelCase{{1280, 720, "en"}, "Police"}, PanelCase{{1280, 720, "ar"}, "Police"},
                                         PanelCase{{2400, 1080, "ar"}, "Police"},
                                         PanelCase{{1440, 1080, "en"}, "Police"},
                                         PanelCase{{1280, 720, "ar"}, "Drifter"},
                                         PanelCase{{2400, 1080, "en"}, "Drifter"}));

}  // namespace
}  // namespace NORV::Velkor
