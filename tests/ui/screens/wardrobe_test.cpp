/*
 * Plays the wardrobe through the real screens after signing in and choosing a career. One test
 * sets the earned rank and the worn rank apart and checks which uniforms are locked; the other
 * replaces the answer to a purchase and checks that the spinner is released. Both change shared
 * assets only after the home screen is up.
 */
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/managers/character_manager.h"
#include "gameplay/career/data/career_data.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/wardrobe/wardrobe_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using WardrobeTest = ProgressionTest;

TEST_F(WardrobeTest, EarnedUniformsStayOpenWhileALowerOneIsWornAndTheWornOneOpensTheWardrobe) {
    SignIn();
    ASSERT_TRUE(ChooseCareer(CareerType::Police).isSuccess);
    Play("wait view HomeView\nwait gone SceneLoaderView");
    // Reached rank 7, wearing the patrol uniform of rank 1; the list has uniforms for ranks 1, 4, 7 and 10.
    Asset<CareerData>()->Progression().currentRank = 7;
    Asset<SelectedCharacterData>()->Value().SetForcedEquipPoliceRank(1);
    Play("tap Wardrobe\nwait view CharacterCustomizationView\nwait 0.5");

    const Ref<CharacterCustomizationView> view = ViewManagerOf(ViewLayer::Main)->GetView<CharacterCustomizationView>();
    const PoliceCharacterCustomizationHandler& police = *view->policeCharacterCustomizationHandler;
    EXPECT_EQ(police.CurrentCharacterRank(), 7);
    EXPECT_EQ(police.LastCharacterRank(), 1);
    // The locks follow the earned rank 7, not the worn rank 1: 4 and 7 are open although they lie
    // above the worn one, and 10 is shut.
    for (const auto& [rank, isLocked] : {std::pair{1, false}, {4, false}, {7, false}, {10, true}})
        Play(std::string(isLocked ? "wait shown" : "wait hidden") + " Rank" + std::to_string(rank) + "/Lock");
    // An open uniform offers the equip button; a locked one takes it away and shows the rank's
    // information instead.
    Play("tap Rank4\nwait shown EquipUniform\ntap Rank10\nwait hidden EquipUniform\nwait shown RankInfo");
}

TEST_F(WardrobeTest, APurchaseRefusedAtOnceLeavesNoSpinner) {
    SignIn();
    ASSERT_TRUE(ChooseCareer(CareerType::Drifter).isSuccess);
    Play(
        "wait view HomeView\nwait gone SceneLoaderView\ntap Wardrobe\nwait view CharacterCustomizationView\ntap Ziyad");
    // A refusal that comes before the request's raise has returned, as the character manager's own checks give.
    Asset<CharacterPurchaseRequestEvent>()->RemoveListeners(GetManager<CharacterManager>().Get());
    // With the manager's listener gone, this is the one that refuses, and it does so inside the
    // raise itself.
    Asset<CharacterPurchaseRequestEvent>()->AddListener(
        ApplicationOwner(), [](const CharacterPurchaseArgs& purchase) { purchase.responseResult(false); });
    Play("tap BuyOutfit\nwait 0.5");
    // A release that comes so early must still be matched with its request, or the count would
    // stay off zero.
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
}

}  // namespace
}  // namespace NORV::Testing
