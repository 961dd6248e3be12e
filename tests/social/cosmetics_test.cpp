/*
 * Drives cosmetics end to end against a local server: a test changes the player's server record or
 * raises a request on a shared asset, lets the game settle, then compares the worn tag, the item
 * lists and the server's copy. Reopening the game before the last checks shows that a choice was
 * stored and not merely held in memory.
 */
#include "core/data/player_config.h"
#include "local_services/backend/player.h"
#include "platform/scene/catalogue.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using CosmeticsTest = ProgressionTest;

PlayerTagData& Worn() {
    return Asset<PlayerConfigScriptableData>()->Value().playerTagData;
}

template <class Data>
bool IsEquipped(const Data& data, const std::string& tagId) {
    const auto config = data.FindByTagId(tagId);
    // An id that is not found gives false. The id is compared again, so an entry handed back under
    // another id does not pass as the one asked for.
    return config && config->tagId == tagId && config->isEquipped;
}

TEST_F(CosmeticsTest, EarnedLevelItemsAreGrantedAfterTheQueueWaitsAndWhatIsWornOutlastsARestart) {
    SignIn();
    OnServer([](LocalServices::Player& player) {
        player.SetStatistic("Level", 3);
        PlayerTagData tag = player.TagData();
        tag.level = 3;
        player.SetTagData(tag);
    });
    Reopen();
    Play("wait 4");
    // Not owned after a wait of 4, owned after 2 more: the grant lands between 4 and 6, and this
    // check is what proves the delay.
    OnServer([](LocalServices::Player& player) { EXPECT_FALSE(player.Owns("nametag-sand")); });
    Play("wait 2");
    OnServer([](LocalServices::Player& player) {
        for (const char* item : {"nametag-sand", "nametag-falcon", "bubble-oasis", "bubble-falcon"})
            EXPECT_TRUE(player.Owns(item)) << item;
        EXPECT_FALSE(player.Owns("nametag-piston"));
        // The test has sent no equip request so far, so the grant itself put on 102, as name tag
        // and as bubble.
        EXPECT_EQ(player.TagData().nameTag, "102");
        EXPECT_EQ(player.TagData().chatBubble, "102");
    });
    EXPECT_EQ(Worn().nameTag, "102");
    EXPECT_TRUE(IsEquipped(*Asset<ChatBubbleData>(), "102"));

    std::vector<std::pair<bool, std::string>> answers;
    Asset<NameTagData>()->equipNameTagResponse.Add(
        ApplicationOwner(), [&](bool isSuccess, const std::string& tagId) { answers.emplace_back(isSuccess, tagId); });
    for (const char* item : {"nametag-turbo", "nametag-sand"}) {
        Asset<NameTagData>()->equipNameTagRequest.Invoke(item);
        Settle();
    }
    // A refusal reaches the screen as an answer with no tag, and changes nothing.
    ASSERT_EQ(answers.size(), 2u);
    // The flag is true for the refusal too, so a listener has to look at the empty tag. A refused
    // frame, by contrast, is answered with false.
    EXPECT_EQ(answers[0], std::pair(true, std::string()));
    EXPECT_EQ(answers[1], std::pair(true, std::string("101")));

    Reopen();
    EXPECT_EQ(Worn().nameTag, "101");
    EXPECT_TRUE(IsEquipped(*Asset<NameTagData>(), "101"));
    EXPECT_TRUE(IsEquipped(*Asset<ChatBubbleData>(), "102"));
}

TEST_F(CosmeticsTest, FramesAndBackgroundsAreWornOnlyWhenTheServerAllowsAndEveryRequestIsAnswered) {
    SignIn();
    std::vector<std::pair<bool, std::string>> answers;
    ProfileFrameData& frames = *Asset<ProfileFrameData>();
    frames.updatedFrameResponse.Add(ApplicationOwner(), [&](bool isSuccess, const PlayerTagData& tag) {
        answers.emplace_back(isSuccess, tag.playerFrameId);
    });
    // The exclusive frame, the frame of engine level 4, and the default, which no function wears.
    for (const char* tagId : {"301", "202", "-1"}) {
        // The lookup is dereferenced unchecked, so the ids listed here must exist in the frame
        // data, -1 included.
        frames.requestToUpdateFrameEvent.Invoke(*frames.FindByTagId(tagId));
        Settle();
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], std::pair(true, std::string("301")));
    EXPECT_FALSE(answers[1].first);
    EXPECT_FALSE(answers[2].first);
    // Two refusals came after 301 was accepted, and they have not taken it off.
    EXPECT_TRUE(IsEquipped(frames, "301"));

    ProfileBackgroundData& backgrounds = *Asset<ProfileBackgroundData>();
    backgrounds.requestToUpdateBackgroundEvent.Invoke(*backgrounds.FindByTagId("301"));
    Settle();
    Reopen();
    EXPECT_EQ(Worn().playerFrameId, "301");
    EXPECT_EQ(Worn().playerBackgroundId, "301");
    EXPECT_TRUE(IsEquipped(*Asset<ProfileFrameData>(), "301"));
    OnServer([](LocalServices::Player& player) { EXPECT_EQ(player.TagData().playerFrameId, "301"); });
}

}  // namespace
}  // namespace NORV::Testing
