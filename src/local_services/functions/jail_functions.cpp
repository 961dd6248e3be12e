#include "local_services/functions/jail_functions.h"

#include <random>

#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "gameplay/career/data/role_functions.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/player.h"
#include "local_services/functions/career_functions.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "online/data/wanted_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

GameCareerConfig ConfigOf(const TitleContent& title) {
    return FromJsonTree<GameCareerConfig>(title.Data(Constant::GameCareerConfig), {.onError = [](const JsonError&) {}});
}

GameCareerConfig ConfigOf(const FunctionCall& call) {
    return ConfigOf(call.title);
}

void Store(Player& player, InventoryItem item, const std::shared_ptr<DrifterCareerProgression>& progression) {
    item.DisplayProperties = WriteCareerProgression(progression);
    player.PutItem(item);
}

/// The tries paid during the running sentence; those of an earlier one no longer count. They are kept where the game
/// can read them, so that a game that restarts in the middle of a try asks the price that the server will take.
MiniGameTries TriesOf(const Player& player, const DrifterArrestRecord& sentence) {
    auto tries = player.Read<MiniGameTries>(DataKind::ReadOnly, Constant::ServerDataMiniGameTries);
    if (tries.releaseAtTicks != sentence.releaseAtTicks)
        tries = player.Read<MiniGameTries>(DataKind::Server, Constant::ServerDataMiniGameTries);
    if (tries.releaseAtTicks != sentence.releaseAtTicks) tries = {.releaseAtTicks = sentence.releaseAtTicks};
    return tries;
}

/// A sentence never ends later than one sentence's length from now: one that does was given on a clock ahead of time,
/// and it is served from now, as a bound's hour starts now. The record is kept so, for the drifter's game counts down
/// to what the back-end holds; the tries paid in it stay its own.
void HoldToOneSentence(Player& drifter, InventoryItem item,
                       const std::shared_ptr<DrifterCareerProgression>& progression, TimeSpan sentence, DateTime now) {
    if (!progression->arrestRecord) return;
    const int64_t latest = (now + sentence).Ticks();
    if (progression->arrestRecord->releaseAtTicks <= latest) return;
    MiniGameTries tries = TriesOf(drifter, *progression->arrestRecord);
    progression->arrestRecord->releaseAtTicks = latest;
    Store(drifter, std::move(item), progression);
    if (tries.paid == 0) return;
    tries.releaseAtTicks = latest;
    drifter.Write(DataKind::ReadOnly, Constant::ServerDataMiniGameTries, tries);
}

TimeSpan SentenceOf(const GameCareerConfig& config) {
    return TimeSpan::FromMinutes(std::max(config.policeCareer.jailTimeMinutes, 0.0f));
}

/// The player's progression in that career, which must be the active one, its sentence held to one from now.
std::shared_ptr<DrifterCareerProgression> RequireDrifter(Player& player, const GameCareerConfig& config,
                                                         InventoryItem& item, DateTime now) {
    const Career* career = config.Find(CareerType::Drifter);
    Require(career != nullptr, "There is no drifter career");
    const std::optional<InventoryItem> held = player.FindItem(career->itemId);
    Require(held.has_value(), "The player is no drifter");
    item = *held;
    auto progression = std::dynamic_pointer_cast<DrifterCareerProgression>(
        ReadCareerProgression(CareerType::Drifter, held->DisplayProperties));
    Require(progression && progression->isActive, "The player is no drifter");
    HoldToOneSentence(player, item, progression, SentenceOf(config), now);
    return progression;
}

void RequirePolice(const Player& player, const GameCareerConfig& config) {
    const Career* career = config.Find(CareerType::Police);
    Require(career != nullptr, "There is no police career");
    const std::optional<InventoryItem> held = player.FindItem(career->itemId);
    Require(held && ReadCareerProgression(CareerType::Police, held->DisplayProperties)->isActive,
            "The player is no officer");
}

/// The new total, never below 0.
int AddXp(Player& player, CareerType career, int amount) {
    const char* statistic = CareerUtil::KeysOf(career)->xpStatistic;
    const int total = std::max(player.Statistic(statistic) + amount, 0);
    player.SetStatistic(statistic, total);
    return total;
}

int RankOf(const Player& player, CareerType career) {
    return std::max(player.Statistic(CareerUtil::KeysOf(career)->rankStatistic), 1);
}

template <class Map, class Key>
int XpOf(const Map& mapping, Key activity) {
    const int* amount = mapping.Find(activity);
    return amount ? *amount : 0;
}

bool IsJailed(const DrifterCareerProgression& drifter, DateTime now) {
    return drifter.arrestRecord && drifter.arrestRecord->releaseAtTicks > now.Ticks();
}

/// A jailing is counted on the server's clock, from the moment it is recorded.
DrifterArrestRecord Sentence(const FunctionCall& call, const GameCareerConfig& config, std::string policeId) {
    return {.policeBackendId = std::move(policeId), .releaseAtTicks = (call.now + SentenceOf(config)).Ticks()};
}

/// The drifter's own call: the penalty of a game left while wanted, or the arrest that ended a wanted chase.
ArrestDrifterResult ArrestSelf(FunctionCall& call, const GameCareerConfig& config,
                               const ArrestDrifterRequest& request) {
    InventoryItem item;
    const auto drifter = RequireDrifter(call.player, config, item, call.now);
    std::string policeId = Constant::PenaltyPoliceBackendId;
    if (request.wantedArrestRequest.removePenalty) {
        Require(call.player.Data(DataKind::ReadOnly, Constant::DrifterPenaltyKey).has_value(),
                "The player owes no penalty");
        call.player.RemoveData(DataKind::ReadOnly, Constant::DrifterPenaltyKey);
    } else {
        auto owed = call.player.Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
        Require(owed.count > 0, "No chase of the player's ended in an arrest");
        if (--owed.count == 0) {
            call.player.RemoveData(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
        } else {
            call.player.Write(DataKind::Server, Constant::ServerDataWantedArrestsOwed, owed);
        }
        // Only an officer of that chase is named; the jail needs none.
        const bool isChaser = std::ranges::find(owed.policeIds, request.policeBackendId) != owed.policeIds.end();
        policeId = isChaser ? request.policeBackendId : std::string();
    }
    ArrestDrifterResult result;
    // A sentence that is still running is kept: the same arrest is never served twice, nor cut short.
    if (!IsJailed(*drifter, call.now)) {
        drifter->arrestRecord = Sentence(call, config, std::move(policeId));
        Store(call.player, item, drifter);
    }
    result.arrestRecord = *drifter->arrestRecord;
    result.policeRank = result.policeXp = -1;
    if (request.wantedArrestRequest.skipXpProcessing) {
        result.drifterRank = result.drifterXp = -1;
    } else {
        result.drifterRank = RankOf(call.player, CareerType::Drifter);
        result.drifterXp = AddXp(call.player, CareerType::Drifter,
                                 XpOf(config.drifterCareer.xpMapping, DrifterXpActivityType::LosePlayerSentToJail));
    }
    result.updatedCurrency = call.Balances();
    return result;
}

/// Seconds from a jailing that a game server saw to its lapse: the officer's game books it as the drifter's cell is
/// taken, just before the escort and the stop end.
constexpr double JailingBookingSeconds = 60;

/// Forgets the jailings that have lapsed, and those recorded after now: a cell locked on a clock ahead of time is none
/// that the server saw lately, and kept, it let the officer jail that drifter whenever he chose for a year.
void DropLapsed(JailingsOwed& owed, DateTime now) {
    const int64_t latest = now.AddSeconds(JailingBookingSeconds).Ticks();
    std::erase_if(owed.jailings, [&](const OwedJailing& jailing) {
        return jailing.lapsesAtTicks <= now.Ticks() || jailing.lapsesAtTicks > latest;
    });
    owed.drifterIds.clear();
}

/// Takes the oldest jailing of that drifter from the officer's that has not lapsed, if there is one.
std::optional<OwedJailing> TakeJailing(JailingsOwed& owed, const std::string& drifterId, DateTime now) {
    DropLapsed(owed, now);
    const auto kept = std::ranges::find(owed.jailings, drifterId, &OwedJailing::drifterId);
    if (kept == owed.jailings.end()) return std::nullopt;
    const OwedJailing jailing = *kept;
    owed.jailings.erase(kept);
    return jailing;
}

/// The officer's call, once a game server has seen him lock that drifter in a cell.
ArrestDrifterResult ArrestByPolice(FunctionCall& call, const GameCareerConfig& config,
                                   const ArrestDrifterRequest& request) {
    Require(request.policeBackendId == call.player.Id(), "An officer records only his own arrests");
    RequirePolice(call.player, config);
    auto owed = call.player.Read<JailingsOwed>(DataKind::Server, Constant::ServerDataJailingsOwed);
    const std::optional<OwedJailing> jailing = TakeJailing(owed, request.drifterBackendId, call.now);
    Require(jailing.has_value(), "The officer has locked no such drifter in a cell in a stop that is under way");
    if (owed.jailings.empty() && owed.drifterIds.empty()) {
        call.player.RemoveData(DataKind::Server, Constant::ServerDataJailingsOwed);
    } else {
        call.player.Write(DataKind::Server, Constant::ServerDataJailingsOwed, owed);
    }

    std::optional<Player> drifterPlayer = Player::Find(call.realm, request.drifterBackendId);
    Require(drifterPlayer.has_value(), "There is no such drifter");
    Require(request.drifterTitleId.empty() || request.drifterTitleId == drifterPlayer->EntityId(),
            "The title id is not the drifter's");
    InventoryItem item;
    const auto drifter = RequireDrifter(*drifterPlayer, config, item, call.now);

    ArrestDrifterResult result;
    if (!IsJailed(*drifter, call.now)) {
        // Only the real licence of a risky drifter justifies the arrest; any other costs the officer the price of the
        // police career's data. What the drifter showed decides, as the game server kept it, whatever `hasToPay` says.
        const bool isJustified = jailing->isRealIdShown && config.drifterCareer.IsDrifterRisky(jailing->riskPoints);
        const ForceArrestConfig& price = config.policeCareer.forceArrestConfig;
        if (!isJustified && !price.currencyId.empty() && price.forceArrestAmount > 0)
            call.player.Take(price.currencyId, price.forceArrestAmount);
        drifter->arrestRecord = Sentence(call, config, call.player.Id());
        Store(*drifterPlayer, item, drifter);
        result.drifterXp = AddXp(*drifterPlayer, CareerType::Drifter,
                                 XpOf(config.drifterCareer.xpMapping, DrifterXpActivityType::LosePlayerSentToJail));
        // Sentenced whenever a cell was locked, but paid for the same drifter at the pace of honest stops: a drifter
        // who picks the lock at once could be jailed again in seconds. Counted from the cell, however late the
        // officer's game books it.
        const PoliceXpActivityType jailed = PoliceXpActivityType::GainSendToJail;
        const DateTime lockedAt = DateTime(jailing->lapsesAtTicks).AddSeconds(-JailingBookingSeconds);
        const char* policeXp = CareerUtil::KeysOf(CareerType::Police)->xpStatistic;
        if (TakeInteractionPace(call.player, call.title, EnumName(jailed), drifterPlayer->Id(), lockedAt, call.now)) {
            const int xp = std::max(XpOf(config.policeCareer.xpMapping, jailed), 0);
            EarningsGovernor::Pay(call.realm, call.player, Earning::Jailing, {{policeXp, xp}});
            result.policeXp = call.player.Statistic(policeXp);
        } else {
            result.policeXp = -1;
        }
    } else {
        result.drifterXp = drifterPlayer->Statistic(CareerUtil::KeysOf(CareerType::Drifter)->xpStatistic);
        result.policeXp = -1;
    }
    result.arrestRecord = *drifter->arrestRecord;
    result.drifterRank = RankOf(*drifterPlayer, CareerType::Drifter);
    result.policeRank = -1;
    result.updatedCurrency = call.Balances();
    return result;
}

ArrestDrifterResult ArrestDrifter(FunctionCall& call, const ArrestDrifterRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    if (request.drifterBackendId == call.player.Id()) return ArrestSelf(call, config, request);
    return ArrestByPolice(call, config, request);
}

MiniGamesRoot MiniGameOf(const FunctionCall& call) {
    return FromJsonTree<MiniGamesRoot>(call.title.Data(Constant::TitleMiniGameConfig),
                                       {.onError = [](const JsonError&) {}});
}

/// A game runs after the payment's answer has come; its clock may run a little ahead of the server's.
constexpr double TapClockSlackSeconds = 2;

/// Only for the try last paid for, while the sentence runs, and only when the taps that the game reports win that try
/// by the rules of the wheel. The escape ends the sentence and the count of tries; a refused win keeps both.
DrifterMiniGameCompletedResult CompleteMiniGame(FunctionCall& call, const DrifterMiniGameCompletedRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    InventoryItem item;
    const auto drifter = RequireDrifter(call.player, config, item, call.now);
    Require(IsJailed(*drifter, call.now), "The player is not in jail");
    const MiniGameTries tries = TriesOf(call.player, *drifter->arrestRecord);
    Require(tries.paid > 0 && tries.open.has_value(), "No try was paid for");
    const MiniGamesRoot game = MiniGameOf(call);
    Require(!game.miniGames.empty(), "The mini game is not played");
    const double played = call.now.Ticks() > tries.openPaidAtTicks
                              ? TimeSpan(call.now.Ticks() - tries.openPaidAtTicks).TotalSeconds()
                              : 0;
    Require(request.tapSeconds.empty() || request.tapSeconds.back() <= played + TapClockSlackSeconds,
            "The try was played faster than time runs");
    Require(IsMiniGameWon(game.miniGames.front().config, *tries.open, request.tapSeconds), "The taps win no try");
    call.player.RemoveData(DataKind::Server, Constant::ServerDataMiniGameTries);
    call.player.RemoveData(DataKind::ReadOnly, Constant::ServerDataMiniGameTries);
    drifter->arrestRecord.reset();
    Store(call.player, item, drifter);
    // The escape's gain is earned by play, and passes the bound of escapes; a loss of the table's is taken whole.
    const int xp = XpOf(config.drifterCareer.xpMapping, DrifterXpActivityType::GainOpenJailDoor);
    if (xp <= 0) return {.drifterXp = AddXp(call.player, CareerType::Drifter, xp)};
    const char* drifterXp = CareerUtil::KeysOf(CareerType::Drifter)->xpStatistic;
    EarningsGovernor::Pay(call.realm, call.player, Earning::JailEscape, {{drifterXp, xp}});
    return {.drifterXp = call.player.Statistic(drifterXp)};
}

/// A seed that no game can guess before it has paid.
uint64_t NewSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) | device();
}

}  // namespace

MiniGameTryResult PayMiniGameTry(FunctionCall& call, const SubtractCurrentRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    InventoryItem item;
    const auto drifter = RequireDrifter(call.player, config, item, call.now);
    Require(IsJailed(*drifter, call.now), "The player is not in jail");
    const MiniGamesRoot game = MiniGameOf(call);
    const int base = game.currencyItem.Amount.value_or(0);
    Require(!game.currencyItem.Id.empty() && base > 0, "The mini game is not sold");
    MiniGameTries tries = TriesOf(call.player, *drifter->arrestRecord);
    const int price = MiniGameTryPrice(base, game.failureCostPercentage, tries.paid);
    Require(request.itemId == game.currencyItem.Id && request.amount == price, "The price is not the try's");
    call.player.Take(game.currencyItem.Id, price);
    // The try's speed is that of the tries lost before it in this sentence, as the price is.
    const std::vector<float> speeds =
        game.miniGames.empty() ? std::vector<float>() : game.miniGames.front().config.circleSpeeds;
    const float speed = speeds.empty() ? 0 : speeds[std::min<size_t>(tries.paid, speeds.size() - 1)];
    tries.open = MiniGameTry{.seed = NewSeed(), .circleSpeed = speed};
    tries.openPaidAtTicks = call.now.Ticks();
    ++tries.paid;
    call.player.Write(DataKind::ReadOnly, Constant::ServerDataMiniGameTries, tries);
    MiniGameTryResult result;
    result.updatedCurrency = call.Balances();
    result.miniGameTry = tries.open;
    return result;
}

void RecordJailing(Database& database, const TitleContent& title, const std::string& policeId,
                   const OwedJailing& jailing) {
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> officer = Player::Find(realm, policeId);
        if (!officer) return;
        auto owed = officer->Read<JailingsOwed>(DataKind::Server, Constant::ServerDataJailingsOwed);
        DropLapsed(owed, realm.now);
        OwedJailing owing = jailing;
        owing.lapsesAtTicks = realm.now.AddSeconds(JailingBookingSeconds).Ticks();
        owed.jailings.push_back(owing);
        officer->Write(DataKind::Server, Constant::ServerDataJailingsOwed, owed);
    });
}

bool TakeBribe(Database& database, const TitleContent& title, const std::string& drifterId) {
    bool isTaken = false;
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> drifter = Player::Find(realm, drifterId);
        if (!drifter) return;
        auto paid = drifter->Read<BribesPaid>(DataKind::Server, Constant::ServerDataBribesPaid);
        if (paid.count <= 0) return;
        isTaken = true;
        if (--paid.count == 0) {
            drifter->RemoveData(DataKind::Server, Constant::ServerDataBribesPaid);
        } else {
            drifter->Write(DataKind::Server, Constant::ServerDataBribesPaid, paid);
        }
    });
    return isTaken;
}

bool IsServingSentence(Database& database, const TitleContent& title, const std::string& drifterId) {
    bool isServing = false;
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> drifter = Player::Find(realm, drifterId);
        if (drifter) HoldSentenceToNow(*drifter, title, realm.now);
        isServing = drifter && IsServingSentence(*drifter, title, realm.now);
    });
    return isServing;
}

bool IsServingSentence(const Player& drifter, const TitleContent& title, DateTime now) {
    const std::optional<DateTime> release = ReleaseOf(drifter, title);
    return release && now < *release;
}

namespace {

/// The drifter's progression, and the item that holds it, if he has one.
std::shared_ptr<DrifterCareerProgression> ProgressionOf(const Player& drifter, const GameCareerConfig& config,
                                                        InventoryItem& item) {
    const Career* career = config.Find(CareerType::Drifter);
    if (!career) return nullptr;
    const std::optional<InventoryItem> held = drifter.FindItem(career->itemId);
    if (!held) return nullptr;
    item = *held;
    return std::dynamic_pointer_cast<DrifterCareerProgression>(
        ReadCareerProgression(CareerType::Drifter, held->DisplayProperties));
}

}  // namespace

std::optional<DateTime> ReleaseOf(const Player& drifter, const TitleContent& title) {
    InventoryItem item;
    const auto progression = ProgressionOf(drifter, ConfigOf(title), item);
    if (!progression || !progression->arrestRecord) return std::nullopt;
    return DateTime(progression->arrestRecord->releaseAtTicks);
}

void HoldSentenceToNow(Player& drifter, const TitleContent& title, DateTime now) {
    const GameCareerConfig config = ConfigOf(title);
    InventoryItem item;
    if (const auto progression = ProgressionOf(drifter, config, item))
        HoldToOneSentence(drifter, item, progression, SentenceOf(config), now);
}

TimeSpan SentenceLength(const TitleContent& title) {
    return SentenceOf(ConfigOf(title));
}

void RegisterJailFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionArrestDrifter, ArrestDrifter);
    functions.AddPlain(Constant::FunctionDrifterMiniGameCompleted, CompleteMiniGame);
}

}  // namespace NORV::LocalServices
