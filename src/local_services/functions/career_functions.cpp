#include "local_services/functions/career_functions.h"

#include <cmath>

#include "gameplay/career/data/career_functions.h"

#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr CareerType Careers[] = {CareerType::Police, CareerType::Drifter};

GameCareerConfig ConfigOf(const TitleContent& title) {
    return FromJsonTree<GameCareerConfig>(title.Data(Constant::GameCareerConfig), {.onError = [](const JsonError&) {}});
}

GameCareerConfig ConfigOf(const FunctionCall& call) {
    return ConfigOf(call.title);
}

CareerProgressionPtr ProgressionOf(const Player& player, const GameCareerConfig& config, CareerType career) {
    const std::optional<InventoryItem> item = player.FindItem(config.Find(career)->itemId);
    return ReadCareerProgression(career, item ? item->DisplayProperties : Json());
}

CareerType ActiveCareer(const Player& player, const GameCareerConfig& config) {
    for (const CareerType career : Careers) {
        if (ProgressionOf(player, config, career)->isActive) return career;
    }
    return CareerType::None;
}

InventoryItem PutWithProperties(FunctionCall& call, const std::string& itemId, Json properties,
                                const std::string& collection = DefaultCollection) {
    InventoryItem item{.Id = itemId, .StackId = DefaultStack, .Type = call.title.Item(itemId).Type, .Amount = 1};
    item.DisplayProperties = std::move(properties);
    return call.player.PutItem(item, collection);
}

PlayerTagData CopyCareerToTag(Player& player, CareerType active) {
    PlayerTagData tag = player.TagData();
    tag.careerType = static_cast<int>(active);
    for (const CareerType career : Careers)
        *TagRankOf(tag, career) = player.Statistic(CareerUtil::KeysOf(career)->rankStatistic);
    player.SetTagData(tag);
    return tag;
}

void StartAtFirstRank(FunctionCall& call, const CareerKeys& keys) {
    call.player.SetStatistic(keys.rankStatistic, 1);
    call.player.SetStatistic(keys.xpStatistic, 0);
    call.player.Write(DataKind::ReadOnly, keys.rankUpdatedAt, call.now.ToUnixSeconds());
}

/// Those of the ranks reached so far that the player does not hold yet, fully charged.
std::vector<InventoryItem> GrantAbilities(FunctionCall& call, const Career& career, int rankLevel) {
    std::vector<InventoryItem> granted;
    for (const CareerRank& rank : career.ranks) {
        if (rank.rankLevel > rankLevel) break;
        for (const InventoryItem& ability : rank.rankAbilities) {
            if (call.player.FindItem(ability.Id, career.collectionId)) continue;
            const auto limits = ReadGameAbilityData(call.title.Item(ability.Id).DisplayProperties);
            granted.push_back(PutWithProperties(
                call, ability.Id, limits ? ToJsonTree(limits->FullyCharged(call.now)) : Json(), career.collectionId));
        }
    }
    return granted;
}

/// Choosing the active career again changes nothing, and so answers a repeated request as the first was answered.
CareerPathSelectionResult SelectCareerPath(FunctionCall& call, const CareerPathSelectionRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    const CareerType chosen = request.selectedCareer;
    Require(config.Find(chosen) != nullptr, "There is no such career");

    const CareerType active = ActiveCareer(call.player, config);
    if (active != CareerType::None && active != chosen) {
        const DateTime activatedAt(ProgressionOf(call.player, config, active)->activatedAt);
        Require(config.SwitchCooldownLeft(activatedAt, call.now) == TimeSpan::Zero(),
                "The career cannot be switched yet");
    }

    CareerPathSelectionResult result;
    for (const CareerType career : Careers) {
        const CareerProgressionPtr progression = ProgressionOf(call.player, config, career);
        if (career == chosen && active != chosen) progression->activatedAt = call.now.Ticks();
        progression->isActive = career == chosen;
        result.careerItems.push_back(
            PutWithProperties(call, config.Find(career)->itemId, WriteCareerProgression(progression)));
    }

    const CareerKeys& keys = *CareerUtil::KeysOf(chosen);
    if (call.player.Statistic(keys.rankStatistic) < 1) StartAtFirstRank(call, keys);
    result.defaultAbilities = GrantAbilities(call, *config.Find(chosen), call.player.Statistic(keys.rankStatistic));
    result.updatedTagData = CopyCareerToTag(call.player, chosen);
    return result;
}

UpdatePlayerTagDataCareerRankResult UpdatePlayerTagDataCareer(FunctionCall& call) {
    return {.updatedTagData = CopyCareerToTag(call.player, ActiveCareer(call.player, ConfigOf(call)))};
}

void ForgetCareers(FunctionCall& call) {
    const GameCareerConfig config = ConfigOf(call);
    for (const CareerType type : Careers) {
        const Career& career = *config.Find(type);
        if (const auto item = call.player.FindItem(career.itemId)) call.player.RemoveItem(*item);
        for (const CareerRank& rank : career.ranks) {
            for (const InventoryItem& ability : rank.rankAbilities) {
                if (const auto held = call.player.FindItem(ability.Id, career.collectionId))
                    call.player.RemoveItem(*held, career.collectionId);
            }
        }
        call.player.SetStatistic(CareerUtil::KeysOf(type)->rankStatistic, 0);
        call.player.SetStatistic(CareerUtil::KeysOf(type)->xpStatistic, 0);
    }
    CopyCareerToTag(call.player, CareerType::None);
}

/// For a player whose career is older than the tutorial, which has them choose again.
ResetCareerResult ResetCareer(FunctionCall& call) {
    Require(!call.player.Data(DataKind::User, TutorialProgress::Key), "The player has begun the tutorial");
    ForgetCareers(call);
    call.player.Write(DataKind::User, TutorialProgress::Key, TutorialProgress());
    return {};
}

ResetCareerResult ResetCareerTutorial(FunctionCall& call) {
    Require(call.IsDeveloper(), "Only a developer may repeat the tutorial");
    call.player.RemoveData(DataKind::User, TutorialProgress::Key);
    return ResetCareer(call);
}

bool HasPassedRank(const FunctionCall& call, int rank) {
    return std::ranges::any_of(Careers, [&](CareerType career) {
        return call.player.Statistic(CareerUtil::KeysOf(career)->rankStatistic) > rank;
    });
}

/// A step without rewards of its own gives one of the random rewards that the player lacks.
std::vector<InventoryItem> RewardsOf(const FunctionCall& call, const CareerOnBoardingRewardAction& step,
                                     std::vector<InventoryItem> pool) {
    std::erase_if(pool, [&](const InventoryItem& reward) { return call.player.Owns(reward.Id); });
    if (!step.rewards.empty() || pool.empty()) return step.rewards;
    return {pool[call.RandomRange(0, std::ssize(pool))]};
}

UpdateCareerOnBoardingRewardResult UpdateOnBoardingReward(FunctionCall& call,
                                                          const UpdateCareerOnBoardingRewardRequest& request) {
    const std::string& type = request.progressActionType;
    auto path = call.title.Read<CareerOnBoardingReward>(Constant::TitleCareerOnBoardingActions);
    const auto step = std::ranges::find(path.onBoardingActions, type, &CareerOnBoardingRewardAction::type);
    Require(step != path.onBoardingActions.end(), "There is no such step");

    auto saved =
        call.player.Read<PlayerCareerOnBoardingData>(DataKind::ReadOnly, Constant::UserDataCareerOnBoardingProgress);
    auto progress = std::ranges::find(saved.playerProgress, type, &PlayerCareerOnBoardingAction::type);
    if (progress == saved.playerProgress.end()) progress = saved.playerProgress.insert(progress, {.type = type});

    UpdateCareerOnBoardingRewardResult result{.type = type};
    if (request.isClaimAction || request.claimNoRandomReward) {
        Require(progress->isCompleted && !progress->isClaimed, "That step has nothing to claim");
        if (request.claimNoRandomReward) path.randomRewards.clear();
        Payout payout;
        for (const InventoryItem& reward : RewardsOf(call, **step, path.randomRewards)) {
            payout[reward.Id] += std::max(reward.Amount.value_or(1), 0);
            progress->claimedItemId = reward.Id;
        }
        result.claimedRewards = EarningsGovernor::Pay(call.realm, call.player, Earning::CareerPath, payout).granted;
        progress->isClaimed = true;
    } else {
        const auto* levelStep = dynamic_cast<const LevelCareerOnBoardingRewardAction*>(step->get());
        Require(!levelStep || HasPassedRank(call, levelStep->requiredLevel), "That step needs a higher rank");
        Require(!dynamic_cast<const SecondCareerOnBoardingAction*>(step->get()) ||
                    ActiveCareer(call.player, ConfigOf(call)) != CareerType::None,
                "The player has no career yet");
        // Any other step opens once the one before it has been claimed.
        if (!levelStep && !dynamic_cast<const SecondCareerOnBoardingAction*>(step->get()) &&
            step != path.onBoardingActions.begin()) {
            const std::string& before = (*std::prev(step))->type;
            const auto earlier = std::ranges::find(saved.playerProgress, before, &PlayerCareerOnBoardingAction::type);
            Require(earlier != saved.playerProgress.end() && earlier->isClaimed, "The step before is not claimed yet");
        }
        progress->isCompleted = true;
    }
    saved.isOnBoardingCompleted =
        std::ranges::count(saved.playerProgress, true, &PlayerCareerOnBoardingAction::isClaimed) ==
        std::ssize(path.onBoardingActions);
    call.player.Write(DataKind::ReadOnly, Constant::UserDataCareerOnBoardingProgress, saved);
    return result;
}

/// The active career that the caller names, at the rank it names; a stale rank is refused rather than promoted twice.
struct PromotionContext {
    const Career& career;
    const CareerKeys& keys;
    CareerProgressionPtr progression;
    int rank = 1;
};

PromotionContext ContextOf(FunctionCall& call, const GameCareerConfig& config, CareerType named, int namedRank) {
    Require(named != CareerType::None && ActiveCareer(call.player, config) == named, "That is not the active career");
    const CareerKeys& keys = *CareerUtil::KeysOf(named);
    // A career begun before ranks were counted is at the first.
    const int rank = std::max(call.player.Statistic(keys.rankStatistic), 1);
    Require(namedRank == rank, "The rank has changed");
    return {*config.Find(named), keys, ProgressionOf(call.player, config, named), rank};
}

void StoreProgression(FunctionCall& call, const PromotionContext& context) {
    PutWithProperties(call, context.career.itemId, WriteCareerProgression(context.progression));
}

/// A promotion's wait never ends later than the rank's whole wait from now: one that does was asked for on a clock
/// ahead of time, and its wait starts now, as a bound's hour does.
void BoundPromotionWait(FunctionCall& call, PromotionContext& context, const CareerRank& next) {
    const int64_t latest = call.now.AddMinutes(std::max(next.rankUpTimeInMinute, 0.0f)).Ticks();
    if (context.progression->promotionCompleteTicks <= latest) return;
    context.progression->promotionCompleteTicks = latest;
    StoreProgression(call, context);
}

/// Asking again while the wait runs answers with the same end.
RequestToCareerRankUpResult RequestCareerRankUp(FunctionCall& call, const RequestToCareerRankUpRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    PromotionContext context = ContextOf(call, config, request.selectedCareer, request.currentRank);
    const CareerRank* next = context.career.Rank(context.rank + 1);
    if (context.progression->promotionCompleteTicks > 0) {
        if (next) BoundPromotionWait(call, context, *next);
        return {.promotionCompleteTicks = context.progression->promotionCompleteTicks};
    }

    Require(next != nullptr, "The career has no higher rank");
    Require(call.player.Statistic(context.keys.xpStatistic) >= next->requiredRankXp,
            "Not enough experience for promotion");
    context.progression->promotionCompleteTicks = call.now.AddMinutes(std::max(next->rankUpTimeInMinute, 0.0f)).Ticks();
    StoreProgression(call, context);
    return {.promotionCompleteTicks = context.progression->promotionCompleteTicks};
}

/// The experience beyond the requirement is kept in the new rank.
void RankUp(FunctionCall& call, PromotionContext& context, UpgradePromotionOrReduceTimeResult& result) {
    const CareerRank& next = *context.career.Rank(context.rank + 1);
    const int xp = std::max(call.player.Statistic(context.keys.xpStatistic) - next.requiredRankXp, 0);
    call.player.SetStatistic(context.keys.rankStatistic, next.rankLevel);
    call.player.SetStatistic(context.keys.xpStatistic, xp);
    call.player.Write(DataKind::ReadOnly, context.keys.rankUpdatedAt, call.now.ToUnixSeconds());
    context.progression->promotionCompleteTicks = 0;
    StoreProgression(call, context);
    result.abilities = GrantAbilities(call, context.career, next.rankLevel);
    CopyCareerToTag(call.player, context.progression->GetCareerType());
    result.isRankedUp = true;
    result.currentRank = next.rankLevel;
    result.currentXp = xp;
    result.updatedTicks = 0;
}

/// The price of a cut: the share of the minutes left that it removes, at the career's rate, rounded up. The rates are
/// single precision, so a whole price must not round up to the next for their last digit.
int TimeCutPrice(const PromotionTimeReduceCurrency& pricing, TimeSpan left) {
    const double share = std::clamp<double>(pricing.reduceTimeInPercentage, 0, 100);
    const double exact = share * left.TotalMinutes() / 100 * std::max<double>(pricing.ratePerMinute, 0);
    const double price = std::ceil(exact - 1e-6);
    return static_cast<int>(std::min<double>(price, std::numeric_limits<int>::max()));
}

UpgradePromotionOrReduceTimeResult UpgradePromotionOrReduceTime(FunctionCall& call,
                                                                const UpgradePromotionOrReduceTimeRequest& request) {
    Require(request.isTimeReduce != request.isPromotion, "Ask for either a time cut or the promotion");
    const GameCareerConfig config = ConfigOf(call);
    PromotionContext context = ContextOf(call, config, request.selectedCareer, request.currentRank);
    Require(context.progression->promotionCompleteTicks > 0, "No promotion has been requested");
    const CareerRank* next = context.career.Rank(context.rank + 1);
    Require(next != nullptr, "The career has no higher rank");
    BoundPromotionWait(call, context, *next);

    UpgradePromotionOrReduceTimeResult result{.currentRank = context.rank,
                                              .currentXp = call.player.Statistic(context.keys.xpStatistic)};
    const DateTime end(context.progression->promotionCompleteTicks);
    if (request.isPromotion) {
        Require(call.now >= end, "The promotion time is not over yet");
        RankUp(call, context, result);
    } else {
        const TimeSpan left = end - call.now;
        Require(left >= TimeSpan::FromMinutes(1), "Too little time is left to cut");
        const PromotionTimeReduceCurrency& pricing = context.career.reduceTimeCurrency;
        Require(!pricing.currencyId.empty(), "The wait cannot be cut in this career");
        call.player.Take(pricing.currencyId, TimeCutPrice(pricing, left));
        const double kept = 1 - std::clamp<double>(pricing.reduceTimeInPercentage, 0, 100) / 100;
        const DateTime newEnd = call.now + TimeSpan::FromSeconds(left.TotalSeconds() * kept);
        if (newEnd <= call.now) {
            RankUp(call, context, result);
        } else {
            context.progression->promotionCompleteTicks = newEnd.Ticks();
            StoreProgression(call, context);
            result.updatedTicks = newEnd.Ticks();
        }
    }
    result.updatedCurrency = call.Balances();
    return result;
}

/// The experience that the career's table gives for the activity; refuses an activity that the career does not know.
int ActivityXp(const GameCareerConfig& config, CareerType career, std::string_view activity) {
    const std::optional<CareerUtil::Activity> known = CareerUtil::TryParseResolvedActivity(career, activity);
    Require(known.has_value(), "The career has no such activity");
    if (const auto* police = std::get_if<PoliceXpActivityType>(&*known))
        return config.policeCareer.xpMapping.ValueOr(*police, 0);
    return config.drifterCareer.xpMapping.ValueOr(std::get<DrifterXpActivityType>(*known), 0);
}

/// Experience is never taken below nothing.
int AddCareerXp(Player& player, CareerType career, int amount) {
    const std::string& statistic = CareerUtil::KeysOf(career)->xpStatistic;
    const int xp = std::max(player.Statistic(statistic) + amount, 0);
    player.SetStatistic(statistic, xp);
    return xp;
}

/// A player who never books what was seen keeps at most these, the latest.
constexpr size_t MostWitnessed = 32;

bool IsCameraActivity(CareerType career, std::string_view activity) {
    return activity == (career == CareerType::Police ? EnumName(PoliceXpActivityType::GainFixCamera)
                                                     : EnumName(DrifterXpActivityType::GainBreakCamera));
}

/// Removes the records that match, at most `most` of them, oldest first; answers how many.
int TakeWitnessed(Player& player, CareerType career, std::string_view activity, std::string_view witnessId,
                  int most = 1) {
    auto witnessed =
        player.Read<WitnessedCareerActivities>(DataKind::Server, Constant::ServerDataWitnessedCareerActivities);
    int taken = 0;
    std::erase_if(witnessed.activities, [&](const WitnessedCareerActivity& seen) {
        const bool matches = seen.careerType == career && seen.activityType == activity && seen.witnessId == witnessId;
        return matches && taken < most && ++taken;
    });
    if (taken > 0) player.Write(DataKind::Server, Constant::ServerDataWitnessedCareerActivities, witnessed);
    return taken;
}

/// Spends one fake licence that the drifter paid for or took from its allowance, if there is one.
bool TakeFakeId(Player& player) {
    auto fakes = player.Read<FakeIdsSpent>(DataKind::Server, Constant::ServerDataFakeIdsSpent);
    if (fakes.count <= 0) return false;
    if (--fakes.count == 0) {
        player.RemoveData(DataKind::Server, Constant::ServerDataFakeIdsSpent);
    } else {
        player.Write(DataKind::Server, Constant::ServerDataFakeIdsSpent, fakes);
    }
    return true;
}

/// Experience moves within a rank; only a promotion changes the rank, so the level is always 0 (unchanged).
/// A gain is paid only from a game server's record of it, once; a player may book a loss of its own whenever its game
/// says so. Another player is charged only for leaving an investigation of the caller's, which a game server saw.
/// An ID that an officer checked pays or charges him once, as the drifter's risk decides; a fake licence shown in a
/// stop pays only when the back-end sold it or took it from the drifter's allowance.
ExecuteCareerActivityXpResult ExecuteCareerActivityXp(FunctionCall& call,
                                                      const ExecuteCareerActivityXpRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    const bool forOther = !request.backendId.empty() && request.backendId != call.player.Id();
    if (forOther) {
        Require(request.activityType == EnumName(PoliceXpActivityType::LosePlayerLeftTheGame),
                "Only leaving the game is reported for another player");
    }
    std::optional<Player> other = forOther ? Player::Find(call.realm, request.backendId) : std::nullopt;
    Require(!forOther || (other.has_value() && other->EntityId() == request.titleId), "There is no such player");
    Player& player = forOther ? *other : call.player;
    const CareerType career = request.careerType;
    Require(career != CareerType::None && ActiveCareer(player, config) == career, "That is not the player's career");
    const int amount = ActivityXp(config, career, request.activityType);
    Require(!IsCameraActivity(career, request.activityType), "A camera pays through \"Update Speed Camera Xp\"");
    if (forOther) {
        Require(TakeWitnessed(player, career, request.activityType, call.player.Id()) > 0,
                "No game server saw that player leave an investigation of the caller's");
    } else if (amount > 0) {
        Require(TakeWitnessed(player, career, request.activityType, "") > 0, "No game server saw the player do that");
        if (request.activityType == EnumName(DrifterXpActivityType::GainUseFakeId))
            Require(TakeFakeId(player), "The drifter has spent no fake licence");
    } else if (request.activityType == EnumName(PoliceXpActivityType::LoseAskIdOnNonRiskDrifter)) {
        TakeWitnessed(player, career, EnumName(PoliceXpActivityType::GainAskIdOnRiskDrifter), "");
    }
    // A gain is earned by play, and passes the bound of what stops pay; a loss is taken whole.
    int xp = 0;
    if (amount > 0 && !forOther) {
        const char* statistic = CareerUtil::KeysOf(career)->xpStatistic;
        EarningsGovernor::Pay(call.realm, player, Earning::Stop, {{statistic, amount}});
        xp = player.Statistic(statistic);
    } else {
        xp = AddCareerXp(player, career, amount);
    }
    return {.resolvedCareer = career,
            .resolvedActivity = request.activityType,
            .updatedData = UpdatedCareerData{.updatedXp = xp, .updatedLevel = 0}};
}

/// Breaking a camera (drifter) or mending it (police) pays once per the career's cooldown, and only when a game
/// server saw the player do it. A payment books every camera seen since the last, which the cooldown would not pay.
UpdateSpeedCameraXpResult UpdateSpeedCameraXp(FunctionCall& call, const UpdateSpeedCameraXpRequest& request) {
    const GameCareerConfig config = ConfigOf(call);
    const CareerType career = request.careerType;
    Require(career != CareerType::None && ActiveCareer(call.player, config) == career, "That is not the active career");
    const bool isPolice = career == CareerType::Police;
    const float cooldownMinutes =
        isPolice ? config.policeCareer.healSpeedCamCooldownMins : config.drifterCareer.breakSpeedCamCooldownMins;

    auto cooldowns = call.player.Read<SpeedCameraCooldowns>(DataKind::ReadOnly, Constant::ReadOnlySpeedCameraCooldown);
    // A cooldown never starts after now: one that a clock ahead of time began is over.
    if (const int64_t* last = cooldowns.Find(career); last && DateTime(*last) <= call.now) {
        Require(call.now > DateTime(*last).AddMinutes(cooldownMinutes), "The camera pays again later");
    }
    const std::string activity =
        isPolice ? EnumName(PoliceXpActivityType::GainFixCamera) : EnumName(DrifterXpActivityType::GainBreakCamera);
    Require(TakeWitnessed(call.player, career, activity, "", std::numeric_limits<int>::max()) > 0,
            isPolice ? "No game server saw the player mend a camera" : "No game server saw the player break a camera");
    const char* statistic = CareerUtil::KeysOf(career)->xpStatistic;
    EarningsGovernor::Pay(call.realm, call.player, Earning::SpeedCamera,
                          {{statistic, std::max(ActivityXp(config, career, activity), 0)}});
    const int xp = call.player.Statistic(statistic);
    cooldowns[career] = call.now.Ticks();
    call.player.Write(DataKind::ReadOnly, Constant::ReadOnlySpeedCameraCooldown, cooldowns);
    return {.updatedXp = xp, .speedCameraCooldown = cooldowns};
}

}  // namespace

bool TakeInteractionPace(Player& player, const TitleContent& title, const std::string& activity,
                         const std::string& partnerId, DateTime at, DateTime now) {
    // An officer's game holds a drifter off for the cooldown after each stop of it: a pair that ends its stops at
    // once and starts again earns no more than that.
    const TimeSpan pace = TimeSpan::FromSeconds(std::max(ConfigOf(title).policeCareer.interactionCooldownDuration, 0));
    auto witnessed =
        player.Read<WitnessedCareerActivities>(DataKind::Server, Constant::ServerDataWitnessedCareerActivities);
    // A stop noted on a clock ahead of time paces the pair for one cooldown from now, and is kept so: left as it was,
    // it held them a year.
    bool isHeld = false;
    for (PacedCareerActivity& seen : witnessed.paced) {
        if (seen.atTicks <= now.Ticks()) continue;
        seen.atTicks = now.Ticks();
        isHeld = true;
    }
    std::erase_if(witnessed.paced,
                  [&](const PacedCareerActivity& seen) { return at >= DateTime(seen.atTicks) + pace; });
    const auto isSame = [&](const PacedCareerActivity& seen) {
        return seen.activityType == activity && seen.partnerId == partnerId;
    };
    const bool isPaced = std::ranges::any_of(witnessed.paced, isSame);
    if (!isPaced) witnessed.paced.push_back({activity, partnerId, at.Ticks()});
    if (!isPaced || isHeld) player.Write(DataKind::Server, Constant::ServerDataWitnessedCareerActivities, witnessed);
    return !isPaced;
}

void RecordCareerActivity(Database& database, const TitleContent& title, const std::string& playerId,
                          const std::string& activity, const std::string& witnessId, const std::string& partnerId) {
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> player = Player::Find(realm, playerId);
        if (!player) return;
        const GameCareerConfig config = ConfigOf(realm.title);
        const CareerType career = ActiveCareer(*player, config);
        if (!CareerUtil::TryParseResolvedActivity(career, activity)) return;
        if (!partnerId.empty() && !TakeInteractionPace(*player, realm.title, activity, partnerId, realm.now, realm.now))
            return;
        auto witnessed =
            player->Read<WitnessedCareerActivities>(DataKind::Server, Constant::ServerDataWitnessedCareerActivities);
        witnessed.activities.push_back({.careerType = career, .activityType = activity, .witnessId = witnessId});
        if (witnessed.activities.size() > MostWitnessed)
            witnessed.activities.erase(witnessed.activities.begin(),
                                       witnessed.activities.end() - static_cast<std::ptrdiff_t>(MostWitnessed));
        player->Write(DataKind::Server, Constant::ServerDataWitnessedCareerActivities, witnessed);
    });
}

void HoldCareersToNow(const Realm& realm, Player& player) {
    const GameCareerConfig config = ConfigOf(realm.title);
    FunctionCall call{.realm = realm, .player = player};
    const int64_t now = realm.now.Ticks();
    for (const CareerType type : Careers) {
        const Career* career = config.Find(type);
        if (!career || career->itemId.empty()) continue;
        // A career chosen on a clock ahead of time was chosen now: it may be switched again a cooldown from now.
        if (const std::optional<InventoryItem> item = player.FindItem(career->itemId)) {
            const CareerProgressionPtr progression = ReadCareerProgression(type, item->DisplayProperties);
            if (progression->activatedAt > now) {
                progression->activatedAt = now;
                PutWithProperties(call, career->itemId, WriteCareerProgression(progression));
            }
        }
        // And a charge spent on that clock refills one wait from now.
        for (const CareerRank& rank : career->ranks) {
            for (const InventoryItem& granted : rank.rankAbilities) {
                std::optional<InventoryItem> held = player.FindItem(granted.Id, career->collectionId);
                const auto game = held ? ReadGameAbilityData(realm.title.Item(granted.Id).DisplayProperties) : nullptr;
                const auto record =
                    game ? ReadPlayerAbilityData(game->playerDataType, held->DisplayProperties) : nullptr;
                if (!record || record->updatedTime <= now) continue;
                record->updatedTime = now;
                held->DisplayProperties = ToJsonTree(record);
                player.PutItem(*held, career->collectionId);
            }
        }
    }
}

void RegisterCareerFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionRequestToCareerRankUp, RequestCareerRankUp);
    functions.AddWrapped(Constant::FunctionUpgradePromotionOrReduceTime, UpgradePromotionOrReduceTime);
    functions.AddWrapped(Constant::FunctionCareerPathSelection, SelectCareerPath);
    functions.AddPlain(Constant::FunctionUpdatePlayerTagDataCareerRank, UpdatePlayerTagDataCareer);
    functions.AddWrapped(Constant::FunctionUpdateCareerOnBoardingReward, UpdateOnBoardingReward);
    functions.AddPlain(Constant::FunctionResetCareer, ResetCareer);
    functions.AddPlain(Constant::FunctionResetCareerTutorial, ResetCareerTutorial);
    functions.AddWrapped(Constant::FunctionExecuteCareerActivityXp, ExecuteCareerActivityXp);
    functions.AddWrapped(Constant::FunctionUpdateSpeedCameraXp, UpdateSpeedCameraXp);
}

}  // namespace NORV::LocalServices
