#include <gmock/gmock.h>

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_cosmetics.h"
#include "social/data/social_media_link_data.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

template <class Config>
std::shared_ptr<Config> AddConfig(auto& data, const char* tagId) {
    auto config = std::make_shared<Config>();
    config->tagId = tagId;
    data->Value().push_back(config);
    return config;
}

TEST(ChatBubbles, OnlyAnUnlockedBubbleCanBeWorn) {
    const Testing::LogCapture log;
    const Asset<ChatBubbleData> bubbles;
    const auto standard = bubbles->FindByTagId(DefaultTagId);
    const auto gold = AddConfig<LevelChatBubbleConfig>(bubbles, "gold");
    AddConfig<PreOrderChatBubbleConfig>(bubbles, "never linked");
    GameLevels levels;
    levels[5].rewards.emplace_back().itemId = "bubble-gold";
    gold->SetData({.Id = "bubble-gold"}, false, levels);
    EXPECT_EQ(gold->minLevel, 5);

    bubbles->SetEquippedData(nullptr);
    EXPECT_TRUE(standard->isEquipped);
    const PlayerTagData tags{.chatBubble = "gold"};
    bubbles->SetEquippedData(&tags);
    EXPECT_FALSE(standard->isEquipped || gold->isEquipped);
    EXPECT_TRUE(log.Contains("Something wrong in chat bubble inventory"));

    bubbles->SetActiveChatBubbleByTagId("gold");
    EXPECT_TRUE(gold->isEquipped && gold->isUnlocked);
    bubbles->SetInventoryConfig();
    EXPECT_THAT(bubbles->ChatBubbleInventoryConfigs(), testing::ElementsAre(gold, standard));
}

TEST(ProfileFrames, AnUnknownTagShowsTheDefault) {
    const Asset<ProfileFrameData> frames;
    const auto turbo = AddConfig<EngineUpgradeProfileFrameConfig>(frames, "turbo");
    turbo->SetData({.Id = "frame-turbo", .DisplayProperties = {{"minEngineLevel", "7"}}}, false);
    EXPECT_EQ(turbo->minEngineLevel, 7);
    EXPECT_EQ(&frames->GetProfileFrameByFrameId("frame-turbo"), &turbo->frameTemplate);
    EXPECT_EQ(std::get<SimpleFrameTemplate>(frames->GetProfileFrameByTag("lost")).frameImage,
              ProfileFrameData::DefaultImage);

    frames->SetUnlockFrameByTagId("turbo");
    frames->SetUnlockFrameByTagId("");
    EXPECT_TRUE(turbo->isEquipped);
}

TEST(ProfileBadges, TheLastTierReachedWinsAndAHeldBadgeKeepsItsSlot) {
    Asset<ProfileBadgeData>()->Initialize(
        {.badges = {{"Player Spender", {{TierType::Gold, 1}, {TierType::Silver, 1}, {TierType::Master, 2}}}},
         .playerBadges = {{"Player Spender", TierType::Iron, 9}}});
    Asset<BackendPlayerScriptableData>()->Login().Statistics = {{"VTD", 199}};
    EXPECT_EQ(PlayerSpenderBadge().CheckProgress(), R"([{"badgeName":"Player Spender","tierType":2,"slotNo":9}])");
    EXPECT_THAT(ProDrifterBadge().CheckProgress(),
                testing::EndsWith(R"(9},{"badgeName":"Pro Drifter","tierType":0,"slotNo":2}])"));
}

TEST(SocialMediaLinks, OnlyWebAddressesOnAllowedSitesPass) {
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.allowedSocialMediaDomains = {"Clips", "live.tv"};
    const std::pair<const char*, const char*> cases[] = {
        {"https://clips.com/me", "Clips"},
        {"HTTP://WWW.CLIPS.COM", "Clips"},
        {"https://m.live.tv/me", "live.tv"},
        {"https://clips.attacker.example", ""},
        {"https://xclips.com", ""},
        {"https://clips.com@attacker.example", ""},
        {"javascript://clips.com/%0Aalert", ""},
        {"clips.com", ""},
    };
    for (const auto& [address, expected] : cases) {
        std::string domain = "stale";
        EXPECT_EQ(SocialMediaLinkData::IsValidSocialMediaURL(address, domain), *expected != 0) << address;
        EXPECT_EQ(domain, expected) << address;
    }
}

}  // namespace
}  // namespace NORV::Velkor
