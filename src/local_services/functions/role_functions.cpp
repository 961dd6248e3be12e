#include "gameplay/career/data/role_functions.h"

#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/jail_functions.h"
#include "local_services/functions/engine_lesson_functions.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// How far a game's clock may run ahead of the server's when it stamps an ability's refill.
constexpr double ClockSlackSeconds = 60;

GameCareerConfig ConfigOf(const FunctionCall& call) {
    return FromJsonTree<GameCareerConfig>(call.title.Data(Constant::GameCareerConfig),
                                          {.onError = [](const JsonError&) {}});
}

constexpr std::string_view FakeIdAbilityType = "DrifterFakeIdAbility";

/// A fake licence that the drifter paid for, or spent an allowance on, may be booked for its experience once.
void NoteFakeIds(Player& player, int spent) {
    if (spent <= 0) return;
    auto fakes = player.Read<FakeIdsSpent>(DataKind::Server, Constant::ServerDataFakeIdsSpent);
    fakes.count += spent;
    player.Write(DataKind::Server, Constant::ServerDataFakeIdsSpent, fakes);
}

/// Refuses unless the caller plays that career now.
const Career& RequireActiveCareer(const FunctionCall& call, const GameCareerConfig& config, CareerType type) {
    const Career* career = config.Find(type);
    Require(career != nullptr, "There is no such career");
    const std::optional<InventoryItem> item = call.player.FindItem(career->itemId);
    Require(item && ReadCareerProgression(type, item->DisplayProperties)->isActive, "That is not the player's career");
    return *career;
}

/// The ability item's game data, when one of the ranks reached so far grants it.
std::shared_ptr<GameCareerAbilityData> RequireReachedAbility(const FunctionCall& call, const Career& career,
                                                             CareerType type, const std::string& itemId) {
    const int rank = call.player.Statistic(CareerUtil::KeysOf(type)->rankStatistic);
    for (int index = 0; index < rank && index < static_cast<int>(career.ranks.size()); ++index) {
        for (const InventoryItem& ability : career.ranks[index].rankAbilities) {
            if (ability.Id != itemId) continue;
            auto game = ReadGameAbilityData(call.title.Item(itemId).DisplayProperties);
            Require(game != nullptr, "The ability has no data");
            return game;
        }
    }
    Fail(NorvFunctionErrorCode::NotValidArgumentParameter, "The player's ranks grant no such ability");
}

/// Stores a game's new charges for one of its abilities. The server keeps them within the ability's cap, lets them
/// rise only by one refill once the refill's wait has passed, and keeps the refill's stamp between the stored one and
/// its own clock.
UpdatedCurrencyResult UpdateCareerAbility(FunctionCall& call, const UpdateCareerAbilityDataRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    const Career& career = RequireActiveCareer(call, config, request.selectedCareer);
    const auto game = RequireReachedAbility(call, career, request.selectedCareer, request.itemId);
    const ChargeRule rule = RuleOf(*game);

    std::optional<InventoryItem> held = call.player.FindItem(request.itemId, career.collectionId);
    Require(held.has_value(), "The player holds no such ability");
    const auto stored = ReadPlayerAbilityData(game->playerDataType, held->DisplayProperties);
    Require(stored != nullptr && ChargesOf(*stored), "The ability's record cannot be read");

    Json sentJson;
    try {
        sentJson = ParseClientJson(request.udpatedData);
    } catch (const std::exception&) {
        Fail(NorvFunctionErrorCode::NotValidArgumentParameter, "The ability's data is no JSON");
    }
    const auto sent = ReadPlayerAbilityData(game->playerDataType, sentJson);
    Require(sent != nullptr && ChargesOf(*sent), "The ability's data cannot be read");

    const int before = *ChargesOf(*stored);
    int& after = *ChargesOf(*sent);
    Require(after >= 0 && after <= rule.maxCharges, "The charges are beyond the ability's cap");
    if (after > before) {
        const DateTime lenient = call.now.AddSeconds(ClockSlackSeconds);
        Require(ChargeStack::WaitLeft(stored->updatedTime, rule, lenient) == TimeSpan::Zero(),
                "The ability refills later");
        Require(after <= ChargeStack::Refilled(before, rule), "The ability refills by less");
    }
    // A period's start only moves on, or a game could start its refills over.
    sent->updatedTime =
        std::clamp<int64_t>(sent->updatedTime, std::min(stored->updatedTime, call.now.Ticks()), call.now.Ticks());

    held->DisplayProperties = ToJsonTree(sent);
    call.player.PutItem(*held, career.collectionId);
    if (game->abilityType == FakeIdAbilityType) NoteFakeIds(call.player, before - after);
    return {{}, call.Balances()};
}

/// The price of what the placement names, from the server's own ability data.
UpdatedCurrencyResult ChargePlacement(FunctionCall& call, const SubtractCurrentRequest& request) {
    if (request.placement == Constant::PlacementEngineLessons) return PayEngineLessonSkip(call, request);
    const GameCareerConfig config = ConfigOf(call);
    const bool isStop = request.placement == Constant::PlacementStopDrifter;
    Require(isStop || request.placement == Constant::PlacementForceShowFakeId, "Nothing is sold at that placement");
    const CareerType type = isStop ? CareerType::Police : CareerType::Drifter;
    const Career& career = RequireActiveCareer(call, config, type);
    const std::string_view abilityType = isStop ? "PoliceStopAbility" : FakeIdAbilityType;

    for (const CareerRank& rank : career.ranks) {
        for (const InventoryItem& ability : rank.rankAbilities) {
            const auto game = ReadGameAbilityData(call.title.Item(ability.Id).DisplayProperties);
            if (!game || game->abilityType != abilityType) continue;
            RequireReachedAbility(call, career, type, ability.Id);
            Require(!game->currencyId.empty() && game->currencyAmount > 0, "That cannot be bought");
            Require(request.itemId == game->currencyId && request.amount == game->currencyAmount,
                    "The price is not the ability's");
            call.player.Take(game->currencyId, game->currencyAmount);
            if (!isStop) NoteFakeIds(call.player, 1);
            return {{}, call.Balances()};
        }
    }
    Fail(NorvFunctionErrorCode::NotValidArgumentParameter, "The career has no such ability");
}

/// Always answers with the balances, so that a game shows what was paid.
BribePoliceResult BribePolice(FunctionCall& call, const BribePoliceRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    RequireActiveCareer(call, config, CareerType::Drifter);
    const BribeConfig& bribe = config.drifterCareer.bribeConfig;
    Require(!bribe.currencyId.empty() && bribe.amount > 0, "There is no bribe");
    Require(request.itemId == bribe.currencyId && request.amount == bribe.amount, "The bribe is not the set one");
    call.player.Take(bribe.currencyId, bribe.amount);
    // A game server lets the drifter out of the officer's car for it, once.
    auto paid = call.player.Read<BribesPaid>(DataKind::Server, Constant::ServerDataBribesPaid);
    ++paid.count;
    call.player.Write(DataKind::Server, Constant::ServerDataBribesPaid, paid);
    BribePoliceResult result;
    result.updatedCurrency = call.Balances();
    return result;
}

/// Adds one stop to the drifter's count; a game may count nothing else this way.
UpdateStatisticsV2Result UpdateStatisticsV2(FunctionCall& call, const UpdateStatisticsV2Request& request) {
    Require(request.statisticName == Constant::DrifterStopCount, "That statistic is not counted by the game");
    Require(request.scores.size() == 1 && request.scores.front() == "1", "A stop counts one");
    RequireActiveCareer(call, ConfigOf(call), CareerType::Drifter);
    const int total = call.player.AddStatistic(request.statisticName, 1);
    UpdateStatisticsV2Result result;
    result.statistics.try_emplace(request.statisticName, StatisticScores{{std::to_string(total)}});
    return result;
}

/// A try of the jail's lock game is dealt as it is paid for; nothing else is.
MiniGameTryResult SubtractCurrency(FunctionCall& call, const SubtractCurrentRequest& request) {
    if (request.placement == Constant::PlacementPlayMiniGame) return PayMiniGameTry(call, request);
    MiniGameTryResult result;
    static_cast<UpdatedCurrencyResult&>(result) = ChargePlacement(call, request);
    return result;
}

}  // namespace

void RegisterRoleFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdateCareerAbility, UpdateCareerAbility);
    functions.AddWrapped(Constant::FunctionSubtractCurrency, SubtractCurrency);
    functions.AddWrapped(Constant::FunctionBribePolice, BribePolice);
    functions.AddWrapped(Constant::FunctionUpdateStatisticsV2, UpdateStatisticsV2);
}

}  // namespace NORV::LocalServices
