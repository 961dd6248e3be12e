// The decal screen's picker, on the narrowest screen that the game lays out for.

#include "platform/canvas/text.h"
#include "support/game_fixture.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/decals/car_decal_view.h"

namespace NORV::Velkor {
namespace {

class DecalPickerTest : public Testing::GameTest, public testing::WithParamInterface<const char*> {};

// Six rarities share the narrow picker: each tab stands whole inside it, with its whole name, none scrolled away.
TEST_P(DecalPickerTest, EveryRarityTabShowsItsWholeNameAt1280x720) {
    options.width = 1280;
    options.height = 720;
    options.language = GetParam();
    Play(R"(include steps/sign_in.scenario
            wait gone SceneLoaderView
            wait view HomeView
            tap Customise
            wait view CarUpgradeView
            tap "Car Decal"
            wait view CarDecalView
            wait probe ui.blocked == false
            tap AddDecal
            wait 0.3
            tap "Decal Category Shapes"
            wait 0.5)");
    const CarDecalView& view = *ViewManagerOf(ViewLayer::Main)->GetView<CarDecalView>();
    ASSERT_TRUE(view.decalPanel->IsActive());
    const Rect panel = RectTransform::Of(*view.decalPanel).WorldRect();
    const std::vector<Ref<Kit::TabButton>> tabs = view.rarityTabs->Object().GetComponentsInChildren<Kit::TabButton>();
    ASSERT_EQ(tabs.size(), 6u);
    for (const Ref<Kit::TabButton>& tab : tabs) {
        const Ref<Text> name = tab->GetComponentInChildren<Text>();
        ASSERT_TRUE(name);
        SCOPED_TRACE(name->GetText());
        const Rect place = RectTransform::Of(tab->Object()).WorldRect();
        EXPECT_TRUE(place.x >= panel.x && place.Max().x <= panel.Max().x) << "inside the picker";
        // Measured as if it could not give way to "…".
        name->SetOverflow(TextOverflow::Overflow);
        EXPECT_FALSE(name->Overflows()) << "the whole name";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DecalPickerTest, testing::Values("en", "ar"));

}  // namespace
}  // namespace NORV::Velkor
