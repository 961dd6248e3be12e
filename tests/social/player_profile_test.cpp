#include "core/data/player_config.h"
#include "local_services/backend/player.h"
#include "platform/base/files.h"
#include "social/data/bad_word_data.h"
#include "social/profile/player_profile_manager.h"
#include "social/profile/profile_tag_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using PlayerProfileTest = ProgressionTest;

PlayerConfig& Me() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

TEST_F(PlayerProfileTest, RenamesAreFreeAtFirstAndThenCostKeys) {
    SignIn(ParseJson(R"({"UpdatePlayerNameConfig": {"maxNameChanges": 1, "priceToChangeNames": [40]}})"));
    const Heard answers(*Asset<UpdatePlayerNameResponseEvent>());
    for (const auto [name, isAccepted] :
         {std::pair{"Saqr", true}, {"x", false}, {"Fahad", true}, {"Fahad", true}, {"Nawaf", false}}) {
        Asset(Events::RequestToUpdatePlayerName)->Raise(name);
        Settle();
        EXPECT_EQ(answers.back().isSuccess, isAccepted) << name;
    }
    Play("expect keys == 20");
    ExpectInStepWithServer();

    Reopen();
    EXPECT_EQ(Me().playerName, "Fahad");
    EXPECT_EQ(Me().numberOfTimeNameChanged, 2);
}

TEST_F(PlayerProfileTest, TheAvatarChangesOnlyOnceThePictureIsStored) {
    SignIn();
    const Heard answers(*Asset<PlayerProfileUpdatedEvent>());
    const std::string picture = *Files::Read(Files::AssetsFolder() / "backend/pictures/items/coin.png");
    const Ref<PlayerProfileManager> profile = GetManager<PlayerProfileManager>();

    profile->UploadFile(true, "gif", std::string(3 * 1024 * 1024, 'x'));
    Play("server down");
    profile->UploadFile(true, "png", picture);
    Settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].errorMessage, "Image Size is too big");
    EXPECT_EQ(answers[1].errorMessage, "Failed to Upload image");
    EXPECT_EQ(Me().playerTagData.playerAvatarId, 1);

    Play("server up");
    profile->UploadFile(true, "png", picture);
    Settle();
    EXPECT_TRUE(answers.at(2).isSuccess);
    Reopen();
    EXPECT_EQ(Me().playerTagData.playerAvatarId, -1);
    EXPECT_FALSE(Me().profileAvatarUrl.empty());
}

TEST_F(PlayerProfileTest, ARefusedChatBubbleIsNotEquippedAndDoubleTagsAreRepaired) {
    SignIn();
    Asset(Events::UpdateChatBubble)->Raise("not-owned");
    Settle();
    EXPECT_EQ(Me().playerTagData.chatBubble, "-1");

    OnServer([](LocalServices::Player& player) {
        player.SetTags(
            {PlayerTagData{.playerAvatarId = 2}.ToTag(), PlayerTagData{.playerAvatarId = 5}.ToTag(), "Tester"});
    });
    Reopen();
    Play("wait 2");
    EXPECT_EQ(Me().playerTagData, (PlayerTagData{.level = 1, .playerAvatarId = 5}));
    OnServer([](LocalServices::Player& player) {
        EXPECT_EQ(player.Tags(), (std::vector<std::string>{"Tester", Me().playerTagData.ToTag()}));
    });
}

TEST(ProfileTagManager, EachQueueSendsOneRequestAtATime) {
    const Ref<ProfileTagManager> tags = SceneObject::Create("Tags")->AddComponent<ProfileTagManager>();
    const Heard sent(*Asset<BackendExecuteFunctionScriptableEvent>());
    const auto names = [&] {
        std::string all;
        for (const CloudFunctionRequest& request : sent) all += request.FunctionName;
        return all;
    };
    for (const char* name : {"a", "b"}) tags->RequestToUpdatePlayerTagData({name}, false);
    for (const char* name : {"X", "Y"}) tags->RequestToUpdatePlayerTagData({name}, true);
    RunSeconds(4.9);
    EXPECT_EQ(names(), "X");
    RunSeconds(1);
    EXPECT_EQ(names(), "Xa");

    const BackendError failure;
    sent[1].responseAction(nullptr, &failure);
    sent[0].responseAction(nullptr, &failure);
    EXPECT_EQ(names(), "XabY");
}

TEST(BadWords, AreMaskedWhateverTheirCaseAndSpacing) {
    const Asset<BadWordData> words;
    words->Initialize({.englishBadWord = {"darn", ""}, .arabicBadWord = {"قذر"}});
    EXPECT_EQ(words->GetBadWordFilteredString("Oh D aRN, darn! يا قذر"), "Oh * ***, ****! يا ***");
}

}  // namespace
}  // namespace NORV::Testing
