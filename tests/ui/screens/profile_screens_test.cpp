#include "core/data/title_configs.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_events.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/profile/player_profile_view.h"
#include "ui/screens/profile/profile_customization_view.h"
#include "ui/screens/profile/profile_stat_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using ProfileScreensTest = ProgressionTest;

TEST(RenameNotice, NamesTheFreeChangesLeftAndThePriceThatTheBackEndCharges) {
    const UpdatePlayerNameConfig config{.maxNameChanges = 3, .priceToChangeNames = {20, 50}};
    const struct {
        int changesSoFar;
        std::string notice;
    } cases[] = {
        {0, LocalizedDynamic("Name Change Free", 2)},
        {2, LocalizedDynamic("Name Change Last Free", 20)},
        // The fourth change is the first paid one; the last price holds for every later change.
        {3, LocalizedDynamic("Name Change Price", 20)},
        {4, LocalizedDynamic("Name Change Price", 50)},
        {9, LocalizedDynamic("Name Change Price", 50)},
    };
    for (const auto& [changesSoFar, notice] : cases)
        EXPECT_EQ(ProfileStatView::RenameNotice(config, changesSoFar), notice) << changesSoFar;
    // With no price list every change is free.
    EXPECT_EQ(ProfileStatView::RenameNotice({.maxNameChanges = 1}, 5), LocalizedDynamic("Name Change Free", 0));
    EXPECT_NE(LocalizedDynamic("Name Change Price", 20).find("20"), std::string::npos);
}

// The games played are counted as the cars beside them are, with no padding zero.
TEST_F(ProfileScreensTest, TheCountsOfGamesAndCarsAreWrittenAlike) {
    SignIn();
    Play("wait view HomeView\nwait gone SceneLoaderView");
    for (const int games : {0, 7, 12}) {
        Asset(TotalNumberOfGamePlay)->SetValue(games);
        Play("tap Profile\nwait view PlayerProfileView\nwait 0.3");
        const ProfileStatView& stats = *ViewManagerOf(ViewLayer::Main)->GetView<PlayerProfileView>()->profileStatView;
        EXPECT_EQ(stats.gamesPlayed->GetText(), std::to_string(games));
        EXPECT_EQ(stats.ownedCars->GetText(), "1");
        Play("tap Back\nwait view HomeView");
    }
}

TEST_F(ProfileScreensTest, AGroupsHeadingStaysOnItsFirstRowWhicheverWayTheListScrolls) {
    SignIn();
    Play("wait view HomeView\nwait gone SceneLoaderView");
    // Enough level bubbles for the list to scroll: six rows of them, then the row of bought ones and that of engine
    // bubbles.
    for (int index = 0; index < 20; ++index) {
        auto bubble = std::make_shared<LevelChatBubbleConfig>();
        bubble->tagId = "9" + std::to_string(index);
        bubble->chatBubbleId = "extra-bubble-" + std::to_string(index);
        Asset<ChatBubbleData>()->Value().push_back(bubble);
    }
    Play(
        "tap Profile\nwait view PlayerProfileView\ntap Customise\nwait view ProfileCustomizationView\n"
        "tap ChatBubbleTab\nwait shown ChatBubblePage");
    const Ref<ProfileCustomizationView> view = ViewManagerOf(ViewLayer::Main)->GetView<ProfileCustomizationView>();
    const Ref<RecyclingList> list = view->pages.at(3)->GetComponentInChildren<RecyclingList>();
    ASSERT_EQ(list->TotalCount(), 8);

    list->ScrollToCell(list->TotalCount() - 1, 0.5f);
    Play("wait 1");
    EXPECT_TRUE(list->CellAt(7)->FindDescendant("Heading")->IsActiveSelf());
    // Coming back up, the rows of the first group come into view last to first.
    list->ScrollToCell(0, 1.5f);
    Play("wait 2");
    for (int row = list->FirstVisibleIndex(); row <= list->LastVisibleIndex(); ++row)
        EXPECT_EQ(list->CellAt(row)->FindDescendant("Heading")->IsActiveSelf(), row == 0 || row >= 6) << row;
}

}  // namespace
}  // namespace NORV::Testing
