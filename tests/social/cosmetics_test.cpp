#include "core/data/player_config.h"
#include "local_services/backend/player.h"
#include "platform/base/contrast.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/catalogue.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "support/progression_fixture.h"
#include "ui/framework/kit/style.h"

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
    OnServer([](LocalServices::Player& player) { EXPECT_FALSE(player.Owns("nametag-sand")); });
    Play("wait 2");
    OnServer([](LocalServices::Player& player) {
        for (const char* item : {"nametag-sand", "nametag-falcon", "bubble-oasis", "bubble-falcon"})
            EXPECT_TRUE(player.Owns(item)) << item;
        EXPECT_FALSE(player.Owns("nametag-piston"));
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
        frames.requestToUpdateFrameEvent.Invoke(*frames.FindByTagId(tagId));
        Settle();
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], std::pair(true, std::string("301")));
    EXPECT_FALSE(answers[1].first);
    EXPECT_FALSE(answers[2].first);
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

// Each look's words read over every part of it: its light end and its dark one, the player's own fainter bubble over
// the panel too.
TEST_F(CosmeticsTest, EveryBubbleAndNameTagKeepsItsWordsReadableOverAllOfItsGradient) {
    Play("wait 0.1");
    // A look lies under what its parent shows.
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    holder->AddComponent<RectTransform>();
    // A look without a plate leaves the words on the line's own card.
    const auto leastOver = [&](const AssetReference& look, Color words) {
        if (!look.IsSet()) return 21.0f;
        const Ref<SceneObject> plate = Instantiate(look, Placement(&*holder));
        const Image& image = *plate->GetComponent<Image>();
        float least = 21;
        for (const ColorStop& stop : image.GetGradient().stops) {
            const Color shown = Over(image.GetColor() * stop.color, Kit::Palette::Panel.WithAlpha(1));
            least = std::min(least, ContrastRatio(words, shown));
        }
        plate->Destroy();
        return least;
    };
    int looks = 0;
    for (const auto& bubble : Asset<ChatBubbleData>()->Value()) {
        for (const AssetReference& look : {bubble->senderChatMessage, bubble->receiverChatMessage}) {
            EXPECT_GE(leastOver(look, bubble->textColor), ReadableContrast) << look.key;
            looks += look.IsSet();
        }
    }
    for (const auto& tag : Asset<NameTagData>()->Value()) {
        EXPECT_GE(leastOver(tag->nameTagPrefab, tag->textColor), ReadableContrast) << tag->nameTagPrefab.key;
        looks += tag->nameTagPrefab.IsSet();
    }
    // Five bubbles of two sides, and five name tags.
    EXPECT_EQ(looks, 15);
    holder->Destroy();
}

}  // namespace
}  // namespace NORV::Testing
