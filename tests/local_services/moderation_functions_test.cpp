/*
 * Exercises the ban, lift and ban-list functions as test players call them, and checks both the
 * replies and the bans stored in the target's read-only data. A test gives its acting player the
 * right to ban by patching that player's id into one of two lists in the title settings; the two
 * lists carry different limits. The clock is held before anything else is set up, so ban ends and
 * the daily count move only when a test advances it.
 */
#include <gtest/gtest.h>

#include "social/data/moderation_records.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

class ModerationFunctions : public testing::Test {
protected:
    // The doubled braces are fmt escapes: for the list "AdminBackendIDList" and an id X the patch
    // reads {"gameSettings":{"AdminBackendIDList":["X"]}}. The cap tests patch the same settings
    // again afterwards and rely on this list surviving that.
    void MakeModerator(const char* list, const TestPlayer& who) {
        services.Backend().PatchTitleData(
            "RemoteSettings", ParseJson(fmt::format(R"({{"gameSettings":{{"{}":["{}"]}}}})", list, who.Id())), true);
    }

    // Sends one ban entry; `until` is an end in clock ticks or ModuleBanStatus::WithoutEnd.
    BanUserModuleResult Ban(TestPlayer& by, const TestPlayer& whom, int64_t until, std::string type = "ChatBan") {
        const BanUserModuleRequest request{
            .DatabaseID = "null", .BackendIDToBan = whom.Id(), .BanData = {{std::move(type), "spam", until}}};
        return by.Wrapped<BanUserModuleResult>(Constant::FunctionBanUserModule, request);
    }

    // Reads the stored bans straight from the account, so a refused call can be shown to have left
    // nothing behind.
    std::vector<ModuleBanStatus> BansOf(TestPlayer& player) {
        std::vector<ModuleBanStatus> bans;
        player.Arrange([&](LocalServices::Player& account) {
            bans = account.Read<std::vector<ModuleBanStatus>>(LocalServices::DataKind::ReadOnly,
                                                              Constant::ModuleBanStatusKey);
        });
        return bans;
    }

    // Members are initialised in declaration order, so this comma expression holds the clock
    // before m_InAnHour is computed and before the services and players exist. Declared lower
    // down, it would let real time pass between them.
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    int64_t m_InAnHour = Clock::UtcNow().AddHours(1).Ticks();
    TestServices services;
    TestPlayer moderator{services}, player{services}, other{services};
};

TEST_F(ModerationFunctions, OnlyAModeratorOfTheTitleBansListsOrLifts) {
    EXPECT_NE(Ban(player, other, m_InAnHour).errorCode, Code::Success);
    EXPECT_NE(player.Plain<GetBannedListResult>(Constant::FunctionGetBannedList).errorCode, Code::Success);
    EXPECT_TRUE(BansOf(other).empty());

    MakeModerator("LiveOpsAdminBackendIDList", moderator);
    // A ban without end is accepted from this list; the next test shows the other list being
    // refused one.
    const BanUserModuleResult banned = Ban(moderator, other, ModuleBanStatus::WithoutEnd);
    ASSERT_EQ(banned.errorCode, Code::Success);
    EXPECT_TRUE(banned.IsPlayerBanned);
    EXPECT_EQ(BansOf(other).size(), 1);
    EXPECT_NE(Ban(moderator, moderator, m_InAnHour).errorCode, Code::Success) << "nobody bans themselves";
    EXPECT_NE(Ban(moderator, player, m_InAnHour, "None").errorCode, Code::Success);

    // A second type for the same player adds to the first ban. The list then has one row for that
    // player with two statuses, still under the DatabaseID returned by the first ban.
    ASSERT_EQ(Ban(moderator, other, m_InAnHour, "VoiceChatBan").errorCode, Code::Success);
    const auto list = moderator.Plain<GetBannedListResult>(Constant::FunctionGetBannedList);
    ASSERT_EQ(list.banData.size(), 1);
    EXPECT_EQ(list.banData[0].PlayerId, other.Id());
    EXPECT_EQ(list.banData[0].DatabaseID, banned.DatabaseID);
    EXPECT_EQ(list.banData[0].moduleBanStatusList.size(), 2);

    const auto lift = [&](const char* type) {
        return moderator.Wrapped<UnBanUserModuleResult>(
            Constant::FunctionUnBanUserModule,
            UnBanUserModuleRequest{.BackendIDToUnBan = other.Id(), .moduleBanType = type});
    };
    const UnBanUserModuleResult first = lift("ChatBan");
    ASSERT_EQ(first.errorCode, Code::Success);
    ASSERT_TRUE(first.activeBanList.has_value()) << "the voice ban is left";
    EXPECT_EQ(first.activeBanList->size(), 1);
    const UnBanUserModuleResult second = lift("VoiceChatBan");
    ASSERT_EQ(second.errorCode, Code::Success);
    // With the last ban lifted the optional is absent, not an empty list.
    EXPECT_FALSE(second.activeBanList.has_value());
    EXPECT_TRUE(BansOf(other).empty());
    EXPECT_TRUE(moderator.Plain<GetBannedListResult>(Constant::FunctionGetBannedList).banData.empty());
}

TEST_F(ModerationFunctions, AnOrdinaryModeratorBansForAWhileAndUpToTheDailyCap) {
    MakeModerator("AdminBackendIDList", moderator);
    services.Backend().PatchTitleData("RemoteSettings", ParseJson(R"({"gameSettings":{"maxAdminBansPerDay":1}})"),
                                      true);
    // This refusal must not count towards the cap of 1, or the next ban would fail.
    EXPECT_NE(Ban(moderator, player, ModuleBanStatus::WithoutEnd).errorCode, Code::Success);
    const BanUserModuleResult first = Ban(moderator, player, m_InAnHour);
    ASSERT_EQ(first.errorCode, Code::Success);
    EXPECT_EQ(first.currentBansCount, 1);
    // The target is a different player, so it is the moderator's own count, already 1 of 1, that
    // refuses this.
    const BanUserModuleResult capped = Ban(moderator, other, m_InAnHour);
    EXPECT_NE(capped.errorCode, Code::Success);
    EXPECT_EQ(capped.errorMessage, "Ban Limit Hit for Today");
    EXPECT_TRUE(BansOf(other).empty());

    // A day later the one-hour ban is over and m_InAnHour lies 23 hours in the past, so the next
    // ban needs a newly computed end.
    Clock::Advance(TimeSpan::FromDays(1));
    const BanUserModuleResult nextDay = Ban(moderator, other, Clock::UtcNow().AddHours(1).Ticks());
    EXPECT_EQ(nextDay.errorCode, Code::Success);
    EXPECT_EQ(nextDay.currentBansCount, 1);
    const auto list = moderator.Plain<GetBannedListResult>(Constant::FunctionGetBannedList).banData;
    ASSERT_EQ(list.size(), 1) << "the first ban has ended";
    EXPECT_EQ(list[0].PlayerId, other.Id());
}

// The day's bans that a moderator gave while the services ran a day ahead are today's once the clock is set right:
// his cap holds today (a day to come left him today's whole cap again, before), and the day after starts afresh.
TEST_F(ModerationFunctions, TheBansOfADayCountedOnAClockAheadAreTodaysOnTheRightClock) {
    MakeModerator("AdminBackendIDList", moderator);
    services.Backend().PatchTitleData("RemoteSettings", ParseJson(R"({"gameSettings":{"maxAdminBansPerDay":1}})"),
                                      true);
    Clock::Advance(TimeSpan::FromDays(1));
    ASSERT_EQ(Ban(moderator, player, Clock::UtcNow().AddHours(1).Ticks()).errorCode, Code::Success);
    // Stepping back returns to the instant held at set-up, which puts m_InAnHour an hour ahead
    // again.
    Clock::Advance(TimeSpan::FromDays(-1));
    const BanUserModuleResult capped = Ban(moderator, other, m_InAnHour);
    EXPECT_EQ(capped.errorMessage, "Ban Limit Hit for Today");
    EXPECT_TRUE(BansOf(other).empty());
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Ban(moderator, other, Clock::UtcNow().AddHours(1).Ticks()).errorCode, Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
