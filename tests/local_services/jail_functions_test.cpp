#include <gtest/gtest.h>

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "local_services/backend/player.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/functions/wanted_functions.h"
#include "local_services/realtime/connection.h"
#include "online/data/wanted_functions.h"
#include "realtime/data/wanted_records.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;
using LocalServices::DataKind;

/// An officer and a drifter of the game's own title: four minutes in jail, 100 coins a try and 10 % more each time.
class JailFunctions : public testing::Test {
protected:
    void SetUp() override {
        police.Wrapped(Constant::FunctionCareerPathSelection,
                       CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
        drifter.Wrapped(Constant::FunctionCareerPathSelection,
                        CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
        drifter.Arrange([](LocalServices::Player& account) { account.Grant(Constant::CoinItemId, 1000); });
    }

    ArrestDrifterResult ArrestByPolice(bool hasToPay = false) {
        return police.Wrapped<ArrestDrifterResult>(
            Constant::FunctionArrestDrifter,
            ArrestDrifterRequest{
                .hasToPay = hasToPay, .drifterBackendId = drifter.Id(), .policeBackendId = police.Id()});
    }
    ArrestDrifterResult ArrestSelf(bool removePenalty) {
        return drifter.Wrapped<ArrestDrifterResult>(
            Constant::FunctionArrestDrifter,
            ArrestDrifterRequest{.drifterBackendId = drifter.Id(),
                                 .policeBackendId = removePenalty ? Constant::PenaltyPoliceBackendId : police.Id(),
                                 .wantedArrestRequest = {.skipXpProcessing = true, .removePenalty = removePenalty}});
    }
    /// A cell that a game server saw the officer lock, by default after the real licence of a risky drifter.
    void OweJailing(bool isRealIdShown = true, int riskPoints = 1000) {
        LocalServices::Database* database = nullptr;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
        LocalServices::RecordJailing(
            *database, services.Backend().Title(), police.Id(),
            {.drifterId = drifter.Id(), .isRealIdShown = isRealIdShown, .riskPoints = riskPoints});
    }
    /// A chase of the drifter that a game server ended, the officer chasing him.
    void SettleChase(uint8_t reason) {
        LocalServices::Database* database = nullptr;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
        LocalServices::SettleChase(
            *database, services.Backend().Title(),
            {.drifterId = drifter.Id(), .reason = reason, .stars = 2, .rewardedPoliceIds = {police.Id()}});
    }
    /// Until when a game server is told that the drifter is held from chases.
    std::optional<DateTime> HeldUntil() {
        LocalServices::Database* database = nullptr;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
        return LocalServices::HeldUntil(*database, services.Backend().Title(), drifter.Id());
    }
    /// The chases whose busted reward the officer may claim.
    int ChasesOwedToPolice() {
        int count = 0;
        police.Arrange([&](LocalServices::Player& account) {
            count = account.Read<BustedRewardsOwed>(DataKind::Server, Constant::ServerDataBustedRewardsOwed).count;
        });
        return count;
    }
    /// What the back-end holds, written as it is.
    void Owe(const JailingsOwed& owed) {
        police.Arrange([&](LocalServices::Player& account) {
            account.Write(DataKind::Server, Constant::ServerDataJailingsOwed, owed);
        });
    }
    std::optional<DrifterArrestRecord> StoredRecord() {
        std::optional<DrifterArrestRecord> record;
        drifter.Arrange([&](LocalServices::Player& account) {
            const auto item = account.FindItem("career-drifter");
            const auto progression = std::dynamic_pointer_cast<DrifterCareerProgression>(
                ReadCareerProgression(CareerType::Drifter, item->DisplayProperties));
            record = progression->arrestRecord;
        });
        return record;
    }
    Code PayTry(int amount) {
        const auto paid = drifter.Wrapped<MiniGameTryResult>(
            Constant::FunctionSubtractCurrency,
            SubtractCurrentRequest{.itemId = Constant::CoinItemId, .amount = amount, .placement = "PlayMiniGame"});
        if (paid.errorCode == Code::Success) dealt = paid.miniGameTry;
        return paid.errorCode;
    }
    DrifterMiniGameCompletedResult Escape(std::vector<double> taps) {
        return drifter.Plain<DrifterMiniGameCompletedResult>(Constant::FunctionDrifterMiniGameCompleted,
                                                             DrifterMiniGameCompletedRequest{.tapSeconds = taps});
    }
    TimingWheelConfig Wheel() {
        return FromJsonTree<MiniGamesRoot>(services.Backend().Title().Data(Constant::TitleMiniGameConfig))
            .miniGames.front()
            .config;
    }
    /// The taps of a player who plays the dealt try frame by frame, tapping well inside the arc, with one miss first.
    /// The miss waits 3 s, past the lead that the server allows the game's clock, so that however the try is dealt
    /// its taps end later than a server that let no time pass would take.
    std::vector<double> PlayDealtTry(int hits) {
        MiniGameRound round(Wheel(), dealt.value_or(MiniGameTry{}));
        bool hasMissed = false;
        double seconds = 0;
        while (round.IsRunning() && round.Hits() < hits) {
            round.Advance(1.0 / 60);
            seconds += 1.0 / 60;
            const float distance =
                std::abs(MiniGameRound::AngularDistance(round.PointerAngle(), round.Target().centre));
            if (!hasMissed && seconds > 3 && distance > 90) {
                hasMissed = true;
                round.OnTap();
            } else if (hasMissed && distance + 3 <= round.Target().halfSize) {
                round.OnTap();
            }
        }
        return round.TapSeconds();
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    std::optional<MiniGameTry> dealt;
    TestServices services;
    TestPlayer police{services};
    TestPlayer drifter{services};
};

TEST_F(JailFunctions, AnOfficerRecordsOnlyAnArrestThatTheGameServerSawAndOnlyOnce) {
    EXPECT_NE(ArrestByPolice().errorCode, Code::Success) << "no cell was locked";
    EXPECT_FALSE(StoredRecord());

    OweJailing();
    const ArrestDrifterResult arrest = ArrestByPolice();
    ASSERT_EQ(arrest.errorCode, Code::Success) << arrest.errorMessage;
    const DateTime release = Clock::UtcNow().AddMinutes(4);
    EXPECT_EQ(arrest.arrestRecord.releaseAtTicks, release.Ticks()) << "the server's clock and jail time";
    EXPECT_EQ(arrest.arrestRecord.policeBackendId, police.Id());
    ASSERT_TRUE(StoredRecord());
    EXPECT_EQ(StoredRecord()->releaseAtTicks, release.Ticks());
    EXPECT_EQ(arrest.policeXp, 50);
    EXPECT_EQ(arrest.policeRank, -1);
    EXPECT_GE(arrest.drifterXp, 0);
    EXPECT_EQ(arrest.drifterRank, 1);
    EXPECT_NE(ArrestByPolice().errorCode, Code::Success) << "the same jailing is recorded once";

    // A second jailing while the sentence runs neither lengthens it nor pays again.
    Clock::Advance(TimeSpan::FromMinutes(1));
    OweJailing();
    const ArrestDrifterResult again = ArrestByPolice();
    EXPECT_EQ(again.errorCode, Code::Success);
    EXPECT_EQ(again.arrestRecord.releaseAtTicks, release.Ticks());
    EXPECT_EQ(again.policeXp, -1);

    // Nobody records an arrest in another officer's name, nor a drifter one for another.
    OweJailing();
    EXPECT_NE(drifter
                  .Wrapped<ArrestDrifterResult>(
                      Constant::FunctionArrestDrifter,
                      ArrestDrifterRequest{.drifterBackendId = police.Id(), .policeBackendId = police.Id()})
                  .errorCode,
              Code::Success);
}

TEST_F(JailFunctions, AnArrestIsPricedByTheLicenceThatTheGameServerKeptWhateverTheOfficerAsks) {
    police.Arrange([](LocalServices::Player& account) { account.Grant(Constant::CoinItemId, 2000); });
    struct Case {
        const char* shown;
        bool isRealIdShown;
        int riskPoints;
        bool hasToPay;
        int price;
    };
    const Case cases[] = {
        {"the real licence of a risky drifter", true, 1000, true, 0},
        {"the real licence of a drifter who is not risky", true, 999, false, 500},
        {"a fake licence of a risky drifter", false, 5000, false, 500},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shown);
        // Out of the last sentence, so that this arrest is a new one.
        Clock::Advance(TimeSpan::FromMinutes(5));
        OweJailing(each.isRealIdShown, each.riskPoints);
        const int coins = police.Amount(Constant::CoinItemId);
        const ArrestDrifterResult arrest = ArrestByPolice(each.hasToPay);
        ASSERT_EQ(arrest.errorCode, Code::Success) << arrest.errorMessage;
        EXPECT_EQ(coins - police.Amount(Constant::CoinItemId), each.price);
    }
}

TEST_F(JailFunctions, AJailingThatTheOfficersGameDidNotBookAsItsStopEndedSentencesNobody) {
    // Kept before jailings lapsed, with its licence and without.
    Owe({.jailings = {{.drifterId = drifter.Id(), .isRealIdShown = true, .riskPoints = 1000}},
         .drifterIds = {drifter.Id()}});
    EXPECT_NE(ArrestByPolice().errorCode, Code::Success);
    // A minute after the cell, and days after.
    for (const TimeSpan late : {TimeSpan::FromSeconds(61), TimeSpan::FromDays(2)}) {
        OweJailing();
        Clock::Advance(late);
        EXPECT_NE(ArrestByPolice().errorCode, Code::Success);
    }
    EXPECT_FALSE(StoredRecord());

    // As the officer's game books it, just after the cell.
    OweJailing();
    Clock::Advance(TimeSpan::FromSeconds(5));
    EXPECT_EQ(ArrestByPolice().errorCode, Code::Success);
    EXPECT_TRUE(StoredRecord());
}

TEST_F(JailFunctions, ADrifterJailsItselfOnlyForAPenaltyOrAChaseThatEndedInItsArrest) {
    EXPECT_NE(ArrestSelf(true).errorCode, Code::Success) << "no penalty is owed";
    EXPECT_NE(ArrestSelf(false).errorCode, Code::Success) << "no chase ended in an arrest";

    drifter.Arrange([](LocalServices::Player& account) {
        account.Write(DataKind::ReadOnly, Constant::DrifterPenaltyKey, WantedDisconnectedState{2, 0});
    });
    const ArrestDrifterResult penalty = ArrestSelf(true);
    ASSERT_EQ(penalty.errorCode, Code::Success) << penalty.errorMessage;
    EXPECT_EQ(penalty.arrestRecord.policeBackendId, Constant::PenaltyPoliceBackendId);
    EXPECT_EQ(penalty.arrestRecord.releaseAtTicks, Clock::UtcNow().AddMinutes(4).Ticks());
    drifter.Arrange([](LocalServices::Player& account) {
        EXPECT_FALSE(account.Data(DataKind::ReadOnly, Constant::DrifterPenaltyKey)) << "the penalty is settled";
    });
    EXPECT_NE(ArrestSelf(true).errorCode, Code::Success) << "and settled once";

    Clock::Advance(TimeSpan::FromMinutes(5));
    drifter.Arrange([&](LocalServices::Player& account) {
        account.Write(DataKind::Server, Constant::ServerDataWantedArrestsOwed, WantedArrestsOwed{1, {police.Id()}});
    });
    const ArrestDrifterResult caught = ArrestSelf(false);
    ASSERT_EQ(caught.errorCode, Code::Success) << caught.errorMessage;
    EXPECT_EQ(caught.arrestRecord.policeBackendId, police.Id());
    EXPECT_EQ(caught.arrestRecord.releaseAtTicks, Clock::UtcNow().AddMinutes(4).Ticks());
    EXPECT_NE(ArrestSelf(false).errorCode, Code::Success);
}

TEST_F(JailFunctions, MiniGameTriesCostMoreEachTimeAndAWinEndsTheSentenceOnce) {
    EXPECT_NE(PayTry(100), Code::Success) << "only a jailed drifter plays";
    EXPECT_NE(Escape({}).errorCode, Code::Success);

    OweJailing();
    ASSERT_EQ(ArrestByPolice().errorCode, Code::Success);
    const int coins = drifter.Amount(Constant::CoinItemId);
    EXPECT_NE(Escape({}).errorCode, Code::Success) << "no try was paid for";
    EXPECT_NE(PayTry(90), Code::Success) << "a price of the game's choosing";
    EXPECT_EQ(PayTry(100), Code::Success);
    EXPECT_NE(PayTry(100), Code::Success) << "the second try costs more";
    EXPECT_EQ(PayTry(110), Code::Success);
    EXPECT_EQ(PayTry(121), Code::Success);
    EXPECT_EQ(drifter.Amount(Constant::CoinItemId), coins - 331);
    // The game reads the count at its next sign-in, so that one closed during a try asks the right price.
    drifter.Arrange([&](LocalServices::Player& account) {
        const auto tries = account.Read<MiniGameTries>(DataKind::ReadOnly, Constant::ServerDataMiniGameTries);
        EXPECT_EQ(tries.paid, 3);
        EXPECT_EQ(tries.releaseAtTicks, StoredRecord()->releaseAtTicks);
    });

    const std::vector<double> taps = PlayDealtTry(Wheel().successThreshold);
    Clock::Advance(TimeSpan::FromSeconds(taps.back()));
    const DrifterMiniGameCompletedResult escape = Escape(taps);
    ASSERT_EQ(escape.errorCode, Code::Success) << escape.errorMessage;
    EXPECT_GE(escape.drifterXp, 0) << "the real experience, never -1";
    EXPECT_FALSE(StoredRecord()) << "the escape ends the sentence";
    EXPECT_NE(Escape(taps).errorCode, Code::Success) << "and is paid once";

    // A new sentence starts again at the base price.
    OweJailing();
    ASSERT_EQ(ArrestByPolice().errorCode, Code::Success);
    EXPECT_EQ(PayTry(100), Code::Success);

    // The try's speed is that of the lost tries before it, as its price is.
    EXPECT_FLOAT_EQ(dealt->circleSpeed, Wheel().circleSpeeds.front());

    // Once the time is served the try is no longer sold.
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_NE(PayTry(110), Code::Success);
}

// A drifter who went to jail again and again, for the penalties of games that he left while wanted, and won the lock
// game each time at once, was paid the escape's experience every time, outside the back-end's bounds. Escapes now pay
// no faster than the drifter could be stopped, twice in the police career's interaction cooldown, and what they earn
// beyond that comes at a sign-in with room; the first are paid whole.
TEST_F(JailFunctions, EscapesPayNoFasterThanTheDrifterIsStoppedAndTheRestWaitsForRoom) {
    // An hour's cooldown: two escapes an hour, of 25 drifter experience each.
    services.Backend().PatchTitleData(Constant::GameCareerConfig,
                                      {{"policeCareer", {{"interactionCooldownDuration", 3600}}}}, false);
    constexpr int Xp = 25;
    const auto xpHeld = [](const Json& answer) {
        int amount = 0;
        for (const InventoryItem& item :
             FromJsonTree<std::vector<InventoryItem>>(answer.value("heldItems", Json::array())))
            amount += item.Amount.value_or(0);
        return amount;
    };
    for (int escape = 1; escape <= 3; ++escape) {
        drifter.Arrange([](LocalServices::Player& account) {
            account.Write(DataKind::ReadOnly, Constant::DrifterPenaltyKey, WantedDisconnectedState{2, 0});
        });
        ASSERT_EQ(ArrestSelf(true).errorCode, Code::Success);
        ASSERT_EQ(PayTry(100), Code::Success);
        const std::vector<double> taps = PlayDealtTry(Wheel().successThreshold);
        Clock::Advance(TimeSpan::FromSeconds(taps.back()));
        const Json answer =
            drifter
                .Send(ExecuteFunctionRequest{Constant::FunctionDrifterMiniGameCompleted,
                                             ToJsonTree(DrifterMiniGameCompletedRequest{.tapSeconds = taps})})
                .FunctionResult;
        const auto result = FromJsonTree<DrifterMiniGameCompletedResult>(answer);
        ASSERT_EQ(result.errorCode, Code::Success) << result.errorMessage;
        EXPECT_FALSE(StoredRecord()) << "every escape ends its sentence";
        EXPECT_EQ(result.drifterXp, std::min(escape, 2) * Xp) << escape;
        EXPECT_EQ(xpHeld(answer), escape <= 2 ? 0 : Xp) << escape;
    }

    Clock::Advance(TimeSpan::FromHours(1));
    drifter.SignInAgain();
    drifter.Arrange([](LocalServices::Player& account) {
        EXPECT_EQ(account.Statistic(CareerUtil::KeysOf(CareerType::Drifter)->xpStatistic), 3 * Xp);
    });
}

// A sentence given while the services ran on a clock a year ahead: back on the right clock it is served from now, as
// any sentence, where the drifter stayed in jail a year and his game counted that year down. The game server's hold
// and the record that his game reads agree, and the tries he paid stay the sentence's own.
TEST_F(JailFunctions, ASentenceGivenOnAClockAheadLastsOneSentenceBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();

    // The honest control: a sentence given on the right clock lasts its four minutes, signing in again or not.
    OweJailing();
    ASSERT_EQ(ArrestByPolice().errorCode, Code::Success);
    ASSERT_EQ(PayTry(100), Code::Success);
    Clock::Advance(TimeSpan::FromMinutes(3));
    drifter.SignInAgain();
    EXPECT_EQ(StoredRecord()->releaseAtTicks, rightNow.AddMinutes(4).Ticks());
    EXPECT_EQ(HeldUntil(), rightNow.AddMinutes(4));
    EXPECT_EQ(PayTry(110), Code::Success);
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_NE(PayTry(121), Code::Success) << "served";

    Clock::Hold(rightNow.AddDays(365));
    police.SignInAgain();
    drifter.SignInAgain();
    OweJailing();
    ASSERT_EQ(ArrestByPolice().errorCode, Code::Success);
    ASSERT_EQ(PayTry(100), Code::Success) << "jailed on the clock of his arrest";
    Clock::Hold(rightNow.AddMinutes(10));
    drifter.SignInAgain();
    const DateTime release = Clock::UtcNow().AddMinutes(4);
    EXPECT_EQ(StoredRecord()->releaseAtTicks, release.Ticks()) << "the countdown that his game reads";
    EXPECT_EQ(HeldUntil(), release) << "the game server's hold";
    EXPECT_EQ(PayTry(110), Code::Success) << "the sentence's second try";
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_NE(PayTry(121), Code::Success) << "jailed a year on the right clock";
    EXPECT_FALSE(HeldUntil());
}

// An arrest that the drifter owes, or a penalty for leaving, written while the services ran on a clock a year ahead:
// back on the right clock it holds him from chases for one sentence from now, where the game servers held him a year
// unless his own game made the call that jails him, and no chase of his paid. On the right clock each holds him its
// four minutes, as before.
TEST_F(JailFunctions, AnArrestOwedOrAPenaltyWrittenOnAClockAheadHoldsTheDrifterOneSentenceBackOnTheRightClock) {
    // A penalty is kept in whole seconds.
    const DateTime rightNow = DateTime::FromUnixSeconds(Clock::UtcNow().ToUnixSeconds());
    struct Hold {
        const char* name;
        uint8_t reason;
    };
    int hour = 0;
    for (const Hold& hold : {Hold{"an arrest owed", RealtimeMultiplayer::ChaseEnd::Arrested},
                             Hold{"a penalty for leaving", RealtimeMultiplayer::ChaseEnd::Disconnected}}) {
        SCOPED_TRACE(hold.name);
        const DateTime start = rightNow.AddHours(++hour);
        const auto storedAt = [&] {
            std::optional<DateTime> at;
            drifter.Arrange([&](LocalServices::Player& account) {
                if (hold.reason == RealtimeMultiplayer::ChaseEnd::Arrested) {
                    at = DateTime(
                        account.Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed)
                            .lastAtTicks);
                } else {
                    at = DateTime::FromUnixSeconds(
                        account.Read<WantedDisconnectedState>(DataKind::ReadOnly, Constant::DrifterPenaltyKey).at);
                }
                // Each case from a drifter who owes nothing.
                account.RemoveData(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
                account.RemoveData(DataKind::ReadOnly, Constant::DrifterPenaltyKey);
            });
            return at;
        };

        Clock::Hold(start);
        SettleChase(hold.reason);
        Clock::Advance(TimeSpan::FromMinutes(3));
        EXPECT_EQ(HeldUntil(), start.AddMinutes(4)) << "the honest control";
        Clock::Advance(TimeSpan::FromMinutes(1));
        EXPECT_FALSE(HeldUntil());
        EXPECT_EQ(storedAt(), start);

        Clock::Hold(rightNow.AddDays(365));
        SettleChase(hold.reason);
        Clock::Hold(start.AddMinutes(10));
        const DateTime now = Clock::UtcNow();
        EXPECT_EQ(HeldUntil(), now.AddMinutes(4)) << "held a year on the right clock";
        Clock::Advance(TimeSpan::FromMinutes(4));
        EXPECT_FALSE(HeldUntil());
        const int paid = ChasesOwedToPolice();
        SettleChase(RealtimeMultiplayer::ChaseEnd::Freeze);
        EXPECT_EQ(ChasesOwedToPolice(), paid + 1) << "his next chase pays once he has served";
        EXPECT_EQ(storedAt(), now) << "the record is kept as it holds him";
    }
}

// A chase that paid while the services ran on a clock a year ahead: back on the right clock the drifter's chases
// that end without sentencing him pay again one sentence from now, as after a chase paid on the right clock, where
// none paid for a year.
TEST_F(JailFunctions, AChasePaidOnAClockAheadPacesTheDriftersChasesForOneSentenceBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    const auto freezePays = [&] {
        const int paid = ChasesOwedToPolice();
        SettleChase(RealtimeMultiplayer::ChaseEnd::Freeze);
        return ChasesOwedToPolice() > paid;
    };

    EXPECT_TRUE(freezePays());
    Clock::Advance(TimeSpan::FromMinutes(3));
    EXPECT_FALSE(freezePays()) << "the honest control: within a sentence of the last that paid";
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_TRUE(freezePays());

    Clock::Hold(rightNow.AddDays(365));
    EXPECT_TRUE(freezePays());
    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_FALSE(freezePays()) << "within a sentence of now";
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_TRUE(freezePays()) << "paced a year on the right clock";
}

// A chase that ends as somebody else sends the drifter off pays its officer as his leaving would, after a freeze that
// paid too, but gives the drifter no penalty and holds him from nothing; it paces its own kind and the freezes after
// it, never an arrest (each such end was taken for a freeze, before, and paid nothing after one).
TEST_F(JailFunctions, ADrifterSentOffOwesNothingWhileHisOfficerIsPaidAsForALeaveAtItsOwnPace) {
    namespace End = RealtimeMultiplayer::ChaseEnd;
    const auto pays = [&](uint8_t reason) {
        const int paid = ChasesOwedToPolice();
        SettleChase(reason);
        return ChasesOwedToPolice() > paid;
    };
    const auto hasPenalty = [&] {
        bool found = false;
        drifter.Arrange([&](LocalServices::Player& account) {
            found = account.Data(DataKind::ReadOnly, Constant::DrifterPenaltyKey).has_value();
        });
        return found;
    };

    EXPECT_TRUE(pays(End::Freeze));
    EXPECT_TRUE(pays(End::SentOff)) << "after a freeze that paid, as a leave";
    EXPECT_FALSE(hasPenalty());
    EXPECT_FALSE(HeldUntil());
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_FALSE(pays(End::SentOff)) << "within a sentence of the last";
    EXPECT_FALSE(pays(End::Freeze));
    EXPECT_TRUE(pays(End::Arrested));
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_FALSE(HeldUntil()) << "the arrest's sentence is past";
    EXPECT_TRUE(pays(End::SentOff)) << "a sentence after the last";
    EXPECT_FALSE(hasPenalty());

    // The honest control: a drifter who leaves by himself owes his penalty, and is held for a sentence.
    Clock::Hold(DateTime::FromUnixSeconds(Clock::UtcNow().ToUnixSeconds() + 1));
    EXPECT_TRUE(pays(End::Disconnected));
    EXPECT_TRUE(hasPenalty());
    EXPECT_EQ(HeldUntil(), Clock::UtcNow().AddMinutes(4));
}

// A cell that a game server saw locked while the services ran on a clock a year ahead: back on the right clock the
// officer can no longer book it, where he could jail that drifter with it whenever he chose for a year. A cell locked
// on the right clock is booked as ever.
TEST_F(JailFunctions, ACellLockedOnAClockAheadIsNoJailingBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    OweJailing();
    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_NE(ArrestByPolice().errorCode, Code::Success);
    EXPECT_FALSE(StoredRecord()) << "jailed at the officer's choice";

    OweJailing();
    Clock::Advance(TimeSpan::FromSeconds(5));
    EXPECT_EQ(ArrestByPolice().errorCode, Code::Success) << "the honest control";
    EXPECT_EQ(StoredRecord()->releaseAtTicks, Clock::UtcNow().AddMinutes(4).Ticks());
}

TEST_F(JailFunctions, AnOfficerIsPaidAgainForTheSameDrifterOnceHisGameWouldHaveStoppedItAgain) {
    const DateTime start = Clock::UtcNow();
    // A cell locked that many seconds after the first, booked `late` seconds after it; the drifter then picks the lock.
    const auto jail = [&](double at, double late = 0) {
        Clock::Advance(start.AddSeconds(at) - Clock::UtcNow());
        OweJailing();
        Clock::Advance(TimeSpan::FromSeconds(late));
        const ArrestDrifterResult arrest = ArrestByPolice();
        EXPECT_EQ(arrest.errorCode, Code::Success) << arrest.errorMessage;
        EXPECT_TRUE(StoredRecord()) << "every cell sentences the drifter";
        EXPECT_EQ(PayTry(100), Code::Success);
        const std::vector<double> taps = PlayDealtTry(Wheel().successThreshold);
        Clock::Advance(TimeSpan::FromSeconds(taps.back()));
        EXPECT_EQ(Escape(taps).errorCode, Code::Success);
        return arrest.policeXp;
    };
    // His game books the first late; out of the jail, the drifter holds him off for the cooldown before the next stop.
    EXPECT_EQ(jail(0, 50), 50);
    EXPECT_EQ(jail(125), 100);
    // A drifter jailed again as soon as it is out pays him nothing more until then.
    EXPECT_EQ(jail(150), -1);
    EXPECT_EQ(jail(246), 150);
}

}  // namespace
}  // namespace NORV::Testing

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

// An arrest that the licence does not justify costs the officer the price of the police career's data, once.
TEST_F(JailFunctions, APaidArrestChargesTheOfficerTheServersPriceOnlyForANewSentence) {
    const int savings = police.Amount(Constant::CoinItemId);
    police.Arrange([&](LocalServices::Player& account) { account.Take(Constant::CoinItemId, savings - 499); });
    OweJailing(false);
    EXPECT_EQ(ArrestByPolice(true).errorCode, Code::NotEnoughCurrency) << "an officer short of the price";
    EXPECT_FALSE(StoredRecord()) << "makes no arrest";

    police.Arrange([](LocalServices::Player& account) { account.Grant(Constant::CoinItemId, 1); });
    const int coins = police.Amount(Constant::CoinItemId);
    const ArrestDrifterResult paid = ArrestByPolice(true);
    ASSERT_EQ(paid.errorCode, Code::Success) << paid.errorMessage;
    EXPECT_EQ(police.Amount(Constant::CoinItemId), coins - 500);
    EXPECT_FALSE(paid.updatedCurrency.empty()) << "the officer's game is told his balances";

    // A second jailing of a drifter who already serves time starts no sentence, and costs nothing.
    OweJailing(false);
    ASSERT_EQ(ArrestByPolice(true).errorCode, Code::Success);
    EXPECT_EQ(police.Amount(Constant::CoinItemId), coins - 500);

    // A free arrest costs nothing.
    Clock::Advance(TimeSpan::FromMinutes(5));
    OweJailing();
    ASSERT_EQ(ArrestByPolice(false).errorCode, Code::Success);
    EXPECT_EQ(police.Amount(Constant::CoinItemId), coins - 500);
}

// The server judges a win by the taps of the try that it dealt; a refused win keeps the sentence and the try.
TEST_F(JailFunctions, AWinCountsOnlyForTapsThatWinTheDealtTryInTheTimeThatPassed) {
    OweJailing();
    ASSERT_EQ(ArrestByPolice().errorCode, Code::Success);
    ASSERT_EQ(PayTry(100), Code::Success);
    ASSERT_TRUE(dealt);
    EXPECT_NE(dealt->seed, 0u) << "each try is dealt a seed of its own";
    const int threshold = Wheel().successThreshold;
    const std::vector<double> taps = PlayDealtTry(threshold);
    ASSERT_EQ(std::ssize(taps), threshold + 1) << "one miss, then the hits";

    EXPECT_NE(Escape(taps).errorCode, Code::Success) << "faster than the server's clock ran";
    Clock::Advance(TimeSpan::FromSeconds(taps.back()));

    std::vector<double> late = taps;
    for (double& at : late) at += 0.5;
    std::vector<double> backwards = taps;
    std::swap(backwards[1], backwards[2]);
    std::vector<double> afterTheTime = taps;
    afterTheTime.back() = Wheel().timeLimitSeconds + 1.0;
    const struct {
        const char* what;
        std::vector<double> taps;
    } refused[] = {{"too few hits", std::vector<double>(taps.begin(), taps.end() - 1)},
                   {"taps where the arcs were not", late},
                   {"taps out of order", backwards},
                   {"a hit after the time ran out", afterTheTime},
                   {"more taps after the win", [&] {
                        std::vector<double> more = taps;
                        more.push_back(taps.back() + 0.1);
                        return more;
                    }()}};
    for (const auto& row : refused) {
        EXPECT_NE(Escape(row.taps).errorCode, Code::Success) << row.what;
        EXPECT_TRUE(StoredRecord()) << row.what << " keeps the sentence";
    }

    const DrifterMiniGameCompletedResult escape = Escape(taps);
    EXPECT_EQ(escape.errorCode, Code::Success) << escape.errorMessage;
    EXPECT_FALSE(StoredRecord());
}

}  // namespace
}  // namespace NORV::Testing
