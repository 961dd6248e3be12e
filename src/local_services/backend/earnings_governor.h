#pragma once
/// The one gate through which the back-end pays what a player earns by playing. Each way of earning has a bound, of
/// each item it pays, for an hour and for a day: what honest play at its best could earn that way by the title data's
/// own numbers, whoever the player's counterparts are and however new his account. An item is granted, anything else
/// is a statistic that grows, as experience does. What a payment would take past a
/// bound is owed, never lost: it is paid with the player's next earning of that way, or at his next sign-in, as soon
/// as the bound has room again. The ledger lives in the back-end's database and is written in the transaction of the
/// call that pays, so a payment and its count happen together or not at all.
///
///     const Earned earned = EarningsGovernor::Pay(realm, officer, Earning::Chase, {{coinId, 750}});
///     result.claimedItems = earned.granted;
///
/// An hour (a day) runs from the first payment of that way after the last one ended, so at most twice a bound can
/// fall within one stretch of that length across its turn, and never more.

#include "local_services/backend/player.h"
#include "platform/base/enum_names.h"
#include "platform/base/ordered_map.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace NORV::LocalServices {

/// The ways of earning that the game repeats as fast as its players can play them, each with its own bound. They are
/// listed here once: the ledger's name of each, the sign-in's payment of what each owes and the bound that `Bound`
/// must give each (a switch without a default, so a way without one does not build) all follow from this list.
BOOST_DEFINE_ENUM_CLASS(Earning,
                        /// An officer's share of a chase's end: the busted reward.
                        Chase,
                        /// An officer's experience for a drifter that he locked in a cell.
                        Jailing,
                        /// The experience of a career's steps in a traffic stop: asking for a licence, seating the
                        /// drifter, a fake licence.
                        Stop,
                        /// A challenge won against another player: its coins, items and experience.
                        RaceWin,
                        /// A daily or career mission claimed: its rewards and experience.
                        Mission,
                        /// A rewarded ad watched in one of the store's placements.
                        AdWatch,
                        /// A day of the login calendar, of the daily login's days or of the welcome days claimed.
                        DailyLogin,
                        /// A speed camera that a game server saw the player mend (police) or break (drifter): its
                        /// experience.
                        SpeedCamera,
                        /// The experience of the tutorial's lessons.
                        Tutorial,
                        /// The rewards of the season pass's tiers.
                        SeasonPass,
                        /// The reward events: the mystery box of a new account, the falcon event's rewards.
                        RewardEvent,
                        /// The steps of the career path.
                        CareerPath,
                        /// The stages of a day's round of the car rental.
                        CarRental,
                        /// The rewards of a round of play: its drifting, its time in the game, its spending and its
                        /// upgrades.
                        PlayRound,
                        /// The prizes of the wheel's free spins. A spin paid with a ticket or the ladder's currency
                        /// is the player's own spending.
                        SpinWheel,
                        /// A drifter's experience for an escape from his cell, won at the jail's lock game.
                        JailEscape)

/// Of each item by its id, or of a statistic by its name (experience).
using Payout = OrderedMap<std::string, std::int64_t>;

/// The most of each item that one way pays an account in an hour and in a day.
struct EarningBound {
    Payout perHour;
    Payout perDay;
};

struct Earned {
    /// The stacks granted now, each with the amount of this payment: what was asked and owed before, as far as the
    /// bounds allow.
    std::vector<InventoryItem> granted;
    /// What is owed of this way after the payment, by item; empty when all was paid.
    Payout owed;
};

class EarningsGovernor {
public:
    /// Hours of a day that a player at his best plays at his best pace: a day's bound is that many hours' worth.
    static constexpr double HoursOfPlayADay = 12;

    /// Read from the title data as it is now, which a patch may change.
    static EarningBound Bound(const TitleContent& title, Earning way);
    /// Pays the payout of that way, with whatever of it was owed before, as far as its bounds allow; owes the rest.
    static Earned Pay(const Realm& realm, Player& player, Earning way, const Payout& payout);
    /// Pays what every way owes the player, as far as the bounds allow now. Returns the stacks granted.
    static std::vector<InventoryItem> PayOwed(const Realm& realm, Player& player);
    /// What that way owes the player now, by item.
    static Payout Owed(const Realm& realm, const Player& player, Earning way);
    /// What granting `amount` of the item adds, item by item: a bundle's contents, its bundles unpacked in turn.
    static Payout Unpacked(const TitleContent& title, const std::string& itemId, std::int64_t amount = 1);

    /// What every way owes the player now, by way and item: what `HeldSince` compares with after a call.
    using OwedByWay = std::map<std::pair<std::string, std::string>, std::int64_t>;
    static OwedByWay OwedNow(const Realm& realm, const Player& player);
    /// What payments since `before` held back, by item: how much more each way owes now. Empty when nothing was held.
    static std::vector<InventoryItem> HeldSince(const Realm& realm, const Player& player, const OwedByWay& before);
};

}  // namespace NORV::LocalServices
