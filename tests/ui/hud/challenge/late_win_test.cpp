// A challenge win that the game server vouches for late: after the game's first tries, or once the game has quit.

#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/player.h"
#include "online/challenges/challenge_win_claims.h"
#include "support/progression_fixture.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

class LateWinTest : public Testing::ProgressionTest {
protected:
    int Statistic(const char* name) {
        int value = 0;
        OnServer([&](LocalServices::Player& player) { value = player.Statistic(name); });
        return value;
    }
    static int Unpaid() { return GetManager<ChallengeWinClaims>()->Unpaid(ChallengeModeType::StreetRace); }
};

TEST_F(LateWinTest, AWinTheServerVouchesForAfterTheGameStoppedAskingIsPaidOnceWhileItRunsOrAtItsNextStart) {
    SignIn();
    const int xp = Statistic("XP");
    const int coins = Balance(CurrencyType::Coin);
    Testing::LogCapture log;
    // Won through a dark link: the server has seen nothing by the end of the first seven tries, 127 s.
    GetManager<ChallengeWinClaims>()->Claim(ChallengeModeType::StreetRace);
    Play("wait 128");
    EXPECT_EQ(Unpaid(), 1);
    EXPECT_EQ(Statistic("XP"), xp);
    Testing::Heard<ToastRequest> toasts(*Asset<ShowToastMessageEvent>());
    Play("server vouch StreetRace");
    Play("wait 129");
    EXPECT_EQ(Unpaid(), 0);
    EXPECT_EQ(Statistic("XP"), xp + 40);
    EXPECT_EQ(Balance(CurrencyType::Coin), coins + 400);
    ASSERT_EQ(toasts.size(), 1u) << "no result screen waits for it any more";
    EXPECT_EQ(toasts[0].messageKey, "Reward Granted Successfully! :)");

    // Won again, and quit before the server vouches: the next start claims it, once.
    GetManager<ChallengeWinClaims>()->Claim(ChallengeModeType::StreetRace);
    Play("wait 2");
    Play("server vouch StreetRace");
    Reopen();
    Play("wait 3");
    EXPECT_EQ(Statistic("XP"), xp + 80);
    EXPECT_EQ(Statistic("StreetRace"), 2);
    EXPECT_EQ(log.Count("win's rewards are paid"), 2);
    EXPECT_EQ(Unpaid(), 0);
    OnServer([](LocalServices::Player& player) {
        EXPECT_FALSE(player.Data(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed));
    });
    ExpectInStepWithServer();
}

TEST_F(LateWinTest, AWinKeptInTheServersOlderLedgerIsClaimedAtTheNextStartAndPaidOnce) {
    SignIn();
    const int xp = Statistic("XP");
    const int coins = Balance(CurrencyType::Coin);
    // Owed by a server that kept its wins in its own data, where no sign-in showed them.
    OnServer([](LocalServices::Player& player) {
        player.Write(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed,
                     ChallengeWinsOwed{{{"StreetRace", 1}}});
    });
    Reopen();
    Play("wait 3");
    EXPECT_EQ(Statistic("XP"), xp + 40);
    EXPECT_EQ(Balance(CurrencyType::Coin), coins + 400);
    Reopen();
    Play("wait 3");
    EXPECT_EQ(Statistic("XP"), xp + 40);
    OnServer([](LocalServices::Player& player) {
        EXPECT_FALSE(player.Data(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed));
        EXPECT_FALSE(player.Data(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed));
    });
    ExpectInStepWithServer();
}

}  // namespace
}  // namespace NORV::Velkor
