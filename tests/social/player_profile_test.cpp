/*
 * Exercises what a player can change about the profile: name, picture, chat bubble, links and the
 * tag that holds worn items. Most tests raise a request event, settle, and read the recorded
 * answers, then reopen the game or ask the server to see what was really stored. Switching the
 * server off in between shows that a failed write leaves the local data as it was. The last two
 * tests need no signed-in player and drive the request queues and the word filter directly.
 */
#include "core/data/player_config.h"
#include "local_services/backend/player.h"
#include "platform/base/files.h"
#include "social/data/bad_word_data.h"
#include "social/profile/player_profile_manager.h"
#include "social/profile/profile_tag_manager.h"
#include "social/profile/social_media_link_manager.h"
#include "support/progression_fixture.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using PlayerProfileTest = ProgressionTest;

PlayerConfig& Me() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

TEST_F(PlayerProfileTest, RenamesAreFreeAtFirstAndThenCostKeys) {
    // One change is free and later ones cost 40 keys. Saqr is free, x is refused, Fahad costs 40
    // and leaves 20, repeating Fahad is accepted without a charge, and Nawaf is refused because 20
    // does not cover 40.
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
    // Saqr and the first Fahad count; the repeated name and the refusals do not.
    EXPECT_EQ(Me().numberOfTimeNameChanged, 2);
}

TEST_F(PlayerProfileTest, TheServerKeepsNamesToTheirLengthAndMasksListedWords) {
    SignIn();
    const Heard answers(*Asset<UpdatePlayerNameResponseEvent>());
    // Two letters are too few and seventeen too many. The third name has a fitting length, so its
    // listed word is masked and the name is accepted in that form.
    for (const char* name : {"Ab", "Abcdefghijklmnopq", "Fast bitch"}) {
        Asset(Events::RequestToUpdatePlayerName)->Raise(name);
        Settle();
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].message, "Player name Rules Message");
    EXPECT_FALSE(answers[1].isSuccess);
    // The message carries the name as stored, which may differ from the one requested.
    EXPECT_EQ(answers[2].message, "Fast *****");
    OnServer([](LocalServices::Player& player) { EXPECT_EQ(player.Account().DisplayName, "Fast *****"); });
}

TEST_F(PlayerProfileTest, TheAvatarChangesOnlyOnceThePictureIsStored) {
    SignIn();
    const Heard answers(*Asset<PlayerProfileUpdatedEvent>());
    const std::string picture = *Files::Read(Files::AssetsFolder() / "backend/pictures/items/coin.png");
    const Ref<PlayerProfileManager> profile = GetManager<PlayerProfileManager>();

    // Three mebibytes of filler: the answer names the size, although the content is no picture
    // either.
    profile->UploadFile(true, "gif", std::string(3 * 1024 * 1024, 'x'));
    Play("server down");
    // The same picture succeeds further down, so the stopped server is the only reason for this
    // failure.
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
    // An avatar id of -1 goes with an uploaded picture, found through the profile URL; the id
    // stayed 1 while uploads failed.
    EXPECT_EQ(Me().playerTagData.playerAvatarId, -1);
    EXPECT_FALSE(Me().profileAvatarUrl.empty());
}

TEST_F(PlayerProfileTest, ARefusedChatBubbleIsNotEquippedAndDoubleTagsAreRepaired) {
    SignIn();
    Asset(Events::UpdateChatBubble)->Raise("not-owned");
    Settle();
    EXPECT_EQ(Me().playerTagData.chatBubble, "-1");

    OnServer([](LocalServices::Player& player) {
        // Two profile tags that disagree, avatar 2 and then 5, beside a tag of another kind. The
        // repair keeps the later one.
        player.SetTags(
            {PlayerTagData{.playerAvatarId = 2}.ToTag(), PlayerTagData{.playerAvatarId = 5}.ToTag(), "Tester"});
    });
    Reopen();
    Play("wait 2");
    EXPECT_EQ(Me().playerTagData, (PlayerTagData{.level = 1, .playerAvatarId = 5}));
    OnServer([](LocalServices::Player& player) {
        // The unrelated tag survives, followed by a single profile tag equal to what the game
        // holds.
        EXPECT_EQ(player.Tags(), (std::vector<std::string>{"Tester", Me().playerTagData.ToTag()}));
    });
}

TEST_F(PlayerProfileTest, ProfileLinksChangeOnlyOnceTheServerHasThem) {
    SignIn();
    SocialMediaLinkData& links = *Asset<SocialMediaLinkData>();
    EXPECT_TRUE(links.Value().empty());
    std::vector<std::pair<bool, std::string>> answers;
    const SocialMediaLinkData::Response answer{ApplicationOwner(), [&](bool isSuccess, const std::string& message) {
                                                   answers.emplace_back(isSuccess, message);
                                               }};
    const Heard processing(*Asset(Events::Processing));
    const auto set = [&](int slotNo, const std::string& url) {
        links.onSocialMediaLinkUpdateRequest.Invoke(slotNo, "", url, answer);
        Settle();
    };

    set(1, "https://instagram.evil.example/a");
    EXPECT_EQ(answers.back(), std::pair(false, std::string("Invalid Social Media URL")));
    // The address is refused before any processing event, so no spinner appears for it.
    EXPECT_TRUE(processing.empty());

    set(1, "https://www.instagram.com/a");
    set(2, "https://youtube.com/b");
    set(1, "https://tiktok.com/@c");
    EXPECT_EQ(answers.back(), std::pair(true, std::string("Social Media Links Updated Successfully")));
    // Three accepted changes leave two links, because the second one for slot 1 replaces the
    // first.
    ASSERT_EQ(links.Value().size(), 2u);
    EXPECT_EQ(links.Value()[0].slotNo, 1);
    EXPECT_EQ(links.Value()[0].domain, "tiktok");
    EXPECT_EQ(processing.back(), false);

    Play("server down");
    set(0, "https://youtube.com/d");
    EXPECT_FALSE(answers.back().first);
    EXPECT_EQ(links.Value().size(), 2u);
    Play("server up");

    // Each write carries the whole list, so a second change waits for the first one's answer, as the screen's spinner
    // makes it.
    links.onSocialMediaLinkRemoveRequest.Invoke(0, answer);
    Settle();
    // The numbers are slots, not positions. Slot 0 was never stored, so removing it takes nothing
    // away; removing slot 2 leaves slot 1 alone.
    links.onSocialMediaLinkRemoveRequest.Invoke(2, answer);
    Settle();
    EXPECT_TRUE(answers.back().first);
    Reopen();
    ASSERT_EQ(Asset<SocialMediaLinkData>()->Value().size(), 1u);
    EXPECT_EQ(Asset<SocialMediaLinkData>()->Value()[0].url, "https://tiktok.com/@c");
}

TEST(ProfileTagManager, EachQueueSendsOneRequestAtATime) {
    const Ref<ProfileTagManager> tags = SceneObject::Create("Tags")->AddComponent<ProfileTagManager>();
    const Heard sent(*Asset<BackendExecuteFunctionScriptableEvent>());
    const auto names = [&] {
        std::string all;
        for (const CloudFunctionRequest& request : sent) all += request.FunctionName;
        return all;
    };
    // The flag picks the queue: a and b go to one, X and Y to the other.
    for (const char* name : {"a", "b"}) tags->RequestToUpdatePlayerTagData({name}, false);
    for (const char* name : {"X", "Y"}) tags->RequestToUpdatePlayerTagData({name}, true);
    RunSeconds(4.9);
    // X leaves within 4.9 seconds while a is still held back; a follows by 5.9. Neither b nor Y
    // may go before its predecessor is answered.
    EXPECT_EQ(names(), "X");
    RunSeconds(1);
    EXPECT_EQ(names(), "Xa");

    const BackendError failure;
    // A failed answer frees its queue as well, otherwise one error would block all later updates.
    // Answering a sends b, then answering X sends Y, hence XabY.
    sent[1].responseAction(nullptr, &failure);
    sent[0].responseAction(nullptr, &failure);
    EXPECT_EQ(names(), "XabY");
}

TEST(BadWords, AreMaskedWhateverTheirCaseAndSpacing) {
    const Asset<BadWordData> words;
    // The empty entry must match nothing, as an empty search text would otherwise be found at
    // every position.
    words->Initialize({.englishBadWord = {"darn", ""}, .arabicBadWord = {"قذر"}});
    // Spaces inside a word do not hide it and are kept: "D aRN" becomes "* ***". Stars count
    // letters and not bytes, so the three Arabic letters give three stars although UTF-8 stores
    // them in six bytes.
    EXPECT_EQ(words->GetBadWordFilteredString("Oh D aRN, darn! يا قذر"), "Oh * ***, ****! يا ***");
}

}  // namespace
}  // namespace NORV::Testing
