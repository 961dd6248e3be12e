#include "car/garage/data/car_data_assets.h"
#include "gameplay/career/data/career_data.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/wardrobe/wardrobe_views.h"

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
    for (const auto& [rank, isLocked] : {std::pair{1, false}, {4, false}, {7, false}, {10, true}})
        Play(std::string(isLocked ? "wait shown" : "wait hidden") + " Rank" + std::to_string(rank) + "/Lock");
    Play("tap Rank4\nwait shown EquipUniform\ntap Rank10\nwait hidden EquipUniform\nwait shown RankInfo");
}

}  // namespace
}  // namespace NORV::Testing
