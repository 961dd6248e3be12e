#include <gmock/gmock.h>

#include <thread>

#include "economy/data/inventory.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/player.h"
#include "local_services/functions/challenge_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using namespace testing;
using Code = NorvFunctionErrorCode;

class ChallengeFunctions : public Test {
protected:
    /// What a game server does when it has seen the player win a street race.
    void Vouch(const TestPlayer& winner, const TestPlayer* loser = nullptr) {
        LocalServices::RecordChallengeWin(Database(), services.Backend().Title(), winner.Id(), loser ? loser->Id() : "",
                                          static_cast<uint8_t>(ChallengeModeType::StreetRace));
    }
    LocalServices::Database& Database() {
        LocalServices::Database* database = nullptr;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
        return *database;
    }
    static std::string Refusal(TestPlayer& player, std::string type = "StreetRace") {
        return player
            .Wrapped<GrantChallengeRewardsResult>(Constant::FunctionGrantChallengeRewards,
                                                  GrantChallengeRewardsRequest{.challengeType = std::move(type)})
            .errorMessage;
    }
    static Code Claim(TestPlayer& player, std::string type = "StreetRace") {
        return player
            .Wrapped<GrantChallengeRewardsResult>(Constant::FunctionGrantChallengeRewards,
                                                  GrantChallengeRewardsRequest{.challengeType = std::move(type)})
            .errorCode;
    }
    /// The wins that the player's game reads at sign-in.
    static std::string OwedAtSignIn(TestPlayer& player) {
        player.SignInAgain();
        const DataRecord* owed = player.login.ReadOnlyData.Find(Constant::ReadOnlyChallengeWinsOwed);
        return owed ? owed->Value : "";
    }
    static int Statistic(TestPlayer& player, const char* name) {
        int value = 0;
        player.Arrange([&](LocalServices::Player& account) { value = account.Statistic(name); });
        return value;
    }

    TestServices services;
    TestPlayer winner{services};
    TestPlayer other{services};
};

TEST_F(ChallengeFunctions, AWinIsPaidOnceHoweverManyClaimsCrossAndTheGameSeesAtSignInWhatIsOwed) {
    // Nothing is paid that no game server saw, nor of a type that does not exist.
    EXPECT_NE(Claim(winner), Code::Success);
    EXPECT_NE(Claim(winner, "Bowling"), Code::Success);
    EXPECT_EQ(OwedAtSignIn(winner), "");

    Vouch(winner);
    Vouch(winner);
    EXPECT_EQ(OwedAtSignIn(winner), R"({"wins":{"StreetRace":2}})");
    // The game reads the ledger and cannot write it; another player cannot claim it.
    const UpdateUserReadOnlyDataRequest forged{.key = Constant::ReadOnlyChallengeWinsOwed,
                                               .value = R"({"wins":{"StreetRace":99}})"};
    EXPECT_NE(winner.Wrapped(Constant::FunctionUpdateUserReadOnlyData, forged).errorCode, Code::Success);
    EXPECT_NE(Claim(other), Code::Success);

    // A late retry of the world and the claim made at sign-in cross, and more besides: two wins, two payments.
    const int coins = winner.Amount(Constant::CoinItemId);
    const int xp = Statistic(winner, "XP");
    std::vector<Code> codes(8);
    {
        std::vector<std::jthread> claimers;
        for (Code& code : codes) claimers.emplace_back([&] { code = Claim(winner); });
    }
    EXPECT_EQ(std::ranges::count(codes, Code::Success), 2);
    EXPECT_EQ(winner.Amount(Constant::CoinItemId) - coins, 2 * 400);
    EXPECT_EQ(Statistic(winner, "XP") - xp, 2 * 40);
    EXPECT_EQ(Statistic(winner, "StreetRace"), 2);
    EXPECT_EQ(OwedAtSignIn(winner), "");
    EXPECT_NE(Claim(winner), Code::Success);
}

TEST_F(ChallengeFunctions, WinsOwedInTheServersOwnDataBeforeAreStillPaidAndThenShown) {
    winner.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed,
                      ChallengeWinsOwed{{{"StreetRace", 1}}});
    });
    Vouch(winner);
    EXPECT_EQ(OwedAtSignIn(winner), R"({"wins":{"StreetRace":2}})");
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_NE(Claim(winner), Code::Success);

    // Kept from before and never changed since, it is paid all the same.
    winner.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed,
                      ChallengeWinsOwed{{{"StreetRace", 1}}});
    });
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_NE(Claim(winner), Code::Success);
}

TEST_F(ChallengeFunctions, WinsOwedOnlyInTheServersOwnDataAreShownAtSignInAndPaidOnce) {
    // Kept by an older server, and never moved since: the game is shown them at sign-in, beside newer ones.
    winner.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed,
                      ChallengeWinsOwed{{{"StreetRace", 1}}});
    });
    EXPECT_EQ(OwedAtSignIn(winner), R"({"wins":{"StreetRace":1}})");
    const int coins = winner.Amount(Constant::CoinItemId);
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_NE(Claim(winner), Code::Success);
    EXPECT_EQ(winner.Amount(Constant::CoinItemId) - coins, 400);
    EXPECT_EQ(OwedAtSignIn(winner), "");

    // Both ledgers at once, as a server that kept a new win beside an old one that it had not taken over.
    winner.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::Server, Constant::ReadOnlyChallengeWinsOwed,
                      ChallengeWinsOwed{{{"StreetRace", 1}}});
        account.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed,
                      ChallengeWinsOwed{{{"StreetRace", 1}}});
    });
    EXPECT_EQ(OwedAtSignIn(winner), R"({"wins":{"StreetRace":2}})");
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_NE(Claim(winner), Code::Success);
}

TEST_F(ChallengeFunctions, AClaimOfAChallengeThatAServerSawTheRivalWinIsAnsweredSoUntilTheNextStarts) {
    const std::string notYet = "No challenge win of yours is waiting for its reward";
    EXPECT_EQ(Refusal(other), notYet);
    Vouch(winner, &other);
    // The loser's game, which saw itself win through a dark link, hears that it did not; the winner is paid.
    EXPECT_EQ(Refusal(other), Constant::ChallengeWonByRival);
    EXPECT_EQ(Refusal(other, "DriftPoint"), notYet);
    EXPECT_EQ(Claim(winner), Code::Success);
    // A win owed is paid first; and the loss is of the latest challenge only, which the next start replaces.
    Vouch(other, &winner);
    EXPECT_EQ(Refusal(winner), Constant::ChallengeWonByRival);
    Vouch(winner, &other);
    EXPECT_EQ(Claim(winner), Code::Success);
    EXPECT_TRUE(LocalServices::CountChallengePlay(Database(), services.Backend().Title(), winner.Id(), other.Id(),
                                                  static_cast<uint8_t>(ChallengeModeType::StreetRace)));
    EXPECT_EQ(Refusal(winner), notYet);
    EXPECT_EQ(Claim(other), Code::Success);
    EXPECT_EQ(Refusal(other), notYet);
}

}  // namespace
}  // namespace NORV::Testing
