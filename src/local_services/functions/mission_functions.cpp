#include "gameplay/missions/data/mission_functions.h"

#include <algorithm>

#include "backend/data/player_tag_data.h"
#include "economy/data/daily_login_data.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/functions/experience.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/crypto.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "social/data/profile_events.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;
using Categories = MissionScriptableData;

constexpr const char* LevelStatistic = "Level";
constexpr const char* XpStatistic = "XP";
constexpr const char* ClaimLedgerKey = "ClaimedMissions";
constexpr const char* RoundLedgerKey = "PaidPlayRounds";
constexpr const char* AllowanceKey = "PlayAllowance";
constexpr size_t RememberedRounds = 64;

/// What the player has claimed on their present login day. The saved progress cannot tell: the game writes it.
struct ClaimLedger {
    int loginDay = 0;
    /// By category, the claimed missions' ids.
    OrderedMap<std::string, std::vector<std::string>> claimed;
};
DEFINE_JSON(ClaimLedger, (), (loginDay, claimed));

/// By round of play, and within it by action, the total that has been paid for. Oldest round first.
using RoundLedger = OrderedMap<std::string, OrderedMap<std::string, int>>;

/// Where the last claim of play rewards left the server's clock and tallies, from which the next claim's bounds grow.
struct PlayAllowance {
    int64_t claimedAt = 0;
    OrderedMap<std::string, int64_t> tallies;
};
DEFINE_JSON(PlayAllowance, (), (claimedAt, tallies));

MissionList AuthoredMissions(const FunctionCall& call, const std::string& category) {
    const Json& catalogue = call.title.Data(Constant::TitleDataMissionKey);
    return Mission::DeserializeMission(JsonText(catalogue)).ValueOr(category, {});
}

void AddTo(Payout& payout, const std::vector<Inventory>& rewards, int sign = 1) {
    for (const Inventory& reward : rewards) payout[reward.itemId] += sign * reward.count;
}

std::vector<InventoryItem> Grant(Player& player, const Payout& payout) {
    std::vector<InventoryItem> granted;
    for (const auto& [itemId, amount] : payout) {
        if (amount > 0)
            std::ranges::move(player.Grant(itemId, static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX))),
                              std::back_inserter(granted));
    }
    return granted;
}

void PayExperience(FunctionCall& call, int xp, ClaimMissionResult& result) {
    PaidExperience paid = LocalServices::PayExperience(call, xp);
    result.currentXp = paid.currentXp;
    result.lastLevel = paid.lastLevel;
    result.currentLevel = paid.currentLevel;
    result.isLevelUpdate = paid.isLevelUpdate;
    result.levelReward = std::move(paid.levelRewards);
}

/// How far each reported action may have grown since the last claim: drifting and time by the time that the player
/// was seen at play since, spending and upgrades by what the server itself saw. An action that nothing bounds earns
/// nothing.
class GrowthBounds {
public:
    explicit GrowthBounds(FunctionCall& call) : m_Call(call) {
        m_Allowance = call.player.Read<PlayAllowance>(DataKind::Server, AllowanceKey);
        // A round's progress is saved, and can be claimed after a restart, so the play time is not only this session's:
        // it is that of every session since the last claim, and never the time between them.
        const DateTime since = PlaySessions::From(
            call.realm, call.player.Id(), std::max(DateTime(m_Allowance.claimedAt), call.player.Account().Created));
        m_Played = PlaySessions::Played(call.realm, call.player.Id(), since);
    }

    double Of(const std::string& action) {
        if (const auto grown = PlayBounds::Game().GrowthOf(action, m_Played)) return *grown;
        if (action == "SpendCoinXpRewardMissionAction") return Since("Spent " + std::string(Constant::CoinItemId));
        if (action == "SpendKeyXpRewardMissionAction") return Since("Spent " + std::string(Constant::KeyItemId));
        if (action == "EngineUpgradeMissionAction") return Since(EngineUpgradeTally);
        return 0;
    }

    /// The next claim's bounds start here.
    void Spend() {
        PlayAllowance next{.claimedAt = m_Call.now.Ticks()};
        for (const auto& [name, value] : m_Allowance.tallies) next.tallies[name] = m_Call.player.Tallied(name);
        for (const auto& name : m_Read) next.tallies[name] = m_Call.player.Tallied(name);
        m_Call.player.Write(DataKind::Server, AllowanceKey, next);
    }

private:
    double Since(const std::string& tally) {
        m_Read.push_back(tally);
        return static_cast<double>(m_Call.player.Tallied(tally) - m_Allowance.tallies.ValueOr(tally, 0));
    }

    FunctionCall& m_Call;
    PlayAllowance m_Allowance;
    TimeSpan m_Played;
    std::vector<std::string> m_Read;
};

/// The game reports how far each action got; the rates are ours. A round that comes again is paid only for what is new,
/// and no claim for more than its bounds allow: the rest is refused for good.
void ClaimPlayRewards(FunctionCall& call, const MissionState& state, ClaimMissionResult& result) {
    const MissionList missions = AuthoredMissions(call, Categories::XpRewardMission);
    const auto mission = std::ranges::find(missions, state.missionName, &Mission::ClassName);
    Require(mission != missions.end(), "There is no such mission");

    auto ledger = call.player.Read<RoundLedger>(DataKind::Server, RoundLedgerKey);
    auto& paidTotals = ledger[Crypto::ToHex(Crypto::Sha1(state.UniqueId().empty() ? ToJson(state) : state.UniqueId()))];
    GrowthBounds bounds(call);
    bool hasNewProgress = false;
    bool isCut = false;
    int64_t xp = 0;
    Payout payout;
    for (const MissionActionPtr& held : (*mission)->MissionActions()) {
        auto* action = dynamic_cast<XpRewardMissionAction*>(held.get());
        const auto reported = std::ranges::find(state.actions, held->ClassName(), &MissionActionState::actionName);
        if (!action || reported == state.actions.end()) continue;
        Require(reported->value >= 0, "Progress cannot be negative");

        const auto account = [&](double total, int sign) {
            action->SetIncreaseValue(total);
            xp += sign * static_cast<int64_t>(action->TotalRewardXp());
            if (action->Total() > 0) AddTo(payout, action->GetXpActionRewards(0), sign);
        };
        int& paidTotal = paidTotals[action->ClassName()];
        if (reported->value < paidTotal + 1.0) continue;
        const double bounded = std::min<double>(reported->value, paidTotal + bounds.Of(action->ClassName()));
        isCut = isCut || bounded < reported->value;
        hasNewProgress = hasNewProgress || bounded >= paidTotal + 1.0;
        account(paidTotal, -1);
        account(bounded, 1);
        action->SetIncreaseValue(reported->value);
        paidTotal = action->Total();
    }

    if (!hasNewProgress) {
        result.errorCode =
            isCut ? NorvFunctionErrorCode::NotValidArgumentParameter : NorvFunctionErrorCode::DuplicateApiRequest;
    }
    if (isCut) Log::Warning("Player {} reported more play than he was seen playing", call.player.Id());
    bounds.Spend();
    if (ledger.size() > RememberedRounds) ledger.erase(ledger.begin());
    call.player.Write(DataKind::Server, RoundLedgerKey, ledger);
    // A round pays what its play grew by, as far as the bound of play rounds lets it now; the rest is owed.
    payout[XpStatistic] += xp;
    for (auto& [itemId, amount] : payout) amount = std::max<std::int64_t>(amount, 0);
    std::vector<InventoryItem> granted =
        EarningsGovernor::Pay(call.realm, call.player, Earning::PlayRound, payout).granted;
    if (!granted.empty()) result.missionRewards = std::move(granted);
    PayExperience(call, 0, result);
}

/// The game draws the day's career missions, so all that can be checked is that a draw could have held this one.
void RequireDrawable(const FunctionCall& call, const VelkorCareerMission& mission, CareerType career,
                     const MissionList& pool, const std::vector<std::string>& claimedIds) {
    const std::vector<PlayerSegment> segments = call.player.Segments();
    Require(mission.IsOpenTo(career), "That mission belongs to the other career");
    Require(mission.SegmentId().empty() || std::ranges::count(segments, mission.SegmentId(), &PlayerSegment::Id) > 0,
            "That mission is for other players");

    const auto isClaimedOfSameRarity = [&](const MissionPtr& other) {
        const auto* peer = dynamic_cast<const VelkorCareerMission*>(other.get());
        return peer && peer->MissionRarity() == mission.MissionRarity() &&
               std::ranges::count(claimedIds, peer->UniqueId()) > 0;
    };
    const auto counts = FromJsonTree<OrderedMap<ItemRarity, int>>(call.title.GameSetting("missionRarityMapping"));
    const bool isEverDrawn = std::ranges::count(VelkorCareerMission::DrawnRarities, mission.MissionRarity()) > 0;
    Require(
        isEverDrawn && std::ranges::count_if(pool, isClaimedOfSameRarity) < counts.ValueOr(mission.MissionRarity(), 0),
        "No more missions of that rarity can be claimed today");
}

/// A mission of time in the game is complete only once the player was seen at play for that long in its login day.
/// The login day began on the calendar day of the latest login, so the time since that day's midnight holds its play.
void RequirePlayedTime(FunctionCall& call, const Mission& mission) {
    double minutes = 0;
    for (const MissionActionPtr& action : mission.MissionActions()) {
        const std::string& name = action->ClassName();
        if (name == "SpendTimeInGameMissionAction" || name == "SpendTimeInCityMapMissionAction" ||
            name == "SpendTimeInDesertMapMissionAction")
            minutes = std::max<double>(minutes, action->MaxValue());
    }
    if (minutes <= 0) return;
    const auto login = call.player.Read<PlayerLoginInfo>(DataKind::ReadOnly, Constant::UserDataPlayerLoginInfo);
    const DateTime dayBegan = std::min(DateTime(login.loginDate), call.now).ToLocalTime().Date().ToUniversalTime();
    const TimeSpan played = PlaySessions::Played(call.realm, call.player.Id(), dayBegan);
    Require(PlayBounds::Game().Minutes(played) >= minutes, "The mission's time has not been played yet");
}

void StoreClaimedState(Player& player, const std::string& category, const MissionState& claimed) {
    const std::string saved = player.Data(DataKind::User, category).value_or("[]");
    auto states = TryFromJson<std::vector<MissionState>>(saved).value_or(std::vector<MissionState>());
    std::erase_if(states, [&](const MissionState& state) {
        return state.missionName == claimed.missionName && state.UniqueId() == claimed.UniqueId();
    });
    states.push_back(claimed);
    player.SetData(DataKind::User, category, ToJson(states, {.omitNulls = true}));
}

void ClaimListedMission(FunctionCall& call, const std::string& category, const MissionState& state,
                        ClaimMissionResult& result) {
    const auto career = static_cast<CareerType>(call.player.TagData().careerType);
    const CareerKeys* careerKeys = category == Categories::CareerKey(career) ? CareerUtil::KeysOf(career) : nullptr;
    Require(careerKeys || category != Categories::CareerMission, "Career missions are claimed under their career");
    Require(state.isComplete, "The mission is not complete");

    const MissionList missions = AuthoredMissions(call, careerKeys ? Categories::CareerMission : category);
    const auto found =
        std::ranges::find_if(missions, [&](const MissionPtr& mission) { return mission->Matches(state); });
    const auto mission = found == missions.end() ? nullptr : std::dynamic_pointer_cast<VelkorMission>(*found);
    Require(mission && mission->SetByMissionState(state), "There is no such mission");
    mission->ClaimMission();
    result.missionStat = mission->GetMissionState();
    StoreClaimedState(call.player, category, result.missionStat);

    const int loginDay =
        call.player.Read<PlayerLoginInfo>(DataKind::ReadOnly, Constant::UserDataPlayerLoginInfo).loginDay;
    auto ledger = call.player.Read<ClaimLedger>(DataKind::Server, ClaimLedgerKey);
    if (ledger.loginDay != loginDay) ledger = {loginDay};
    std::vector<std::string>& claimedIds = ledger.claimed[category];
    const auto careerMission = std::dynamic_pointer_cast<VelkorCareerMission>(mission);
    const std::string id = careerMission ? careerMission->UniqueId() : mission->ClassName();

    const bool isRepeat = std::ranges::count(claimedIds, id) > 0;
    if (isRepeat) {
        result.errorCode = NorvFunctionErrorCode::DuplicateApiRequest;
    } else {
        if (careerMission) RequireDrawable(call, *careerMission, career, missions, claimedIds);
        RequirePlayedTime(call, *mission);
        claimedIds.push_back(id);
        call.player.Write(DataKind::Server, ClaimLedgerKey, ledger);
        // What a login day's missions may pay passes the bound of missions; past it, it is owed.
        Payout payout;
        AddTo(payout, mission->Rewards());
        for (auto& [itemId, amount] : payout) amount = std::max<std::int64_t>(amount, 0);
        payout[careerKeys ? careerKeys->xpStatistic : XpStatistic] += std::max(mission->Xp(), 0);
        std::vector<InventoryItem> granted =
            EarningsGovernor::Pay(call.realm, call.player, Earning::Mission, payout).granted;
        if (!granted.empty()) result.missionRewards = std::move(granted);
    }

    // A repeat reports the totals too, for a game that never heard the first answer; the levels reached come with it.
    if (careerKeys) {
        result.currentCareerXp = call.player.Statistic(careerKeys->xpStatistic);
    } else {
        PayExperience(call, 0, result);
    }
}

ClaimMissionResult ClaimMission(FunctionCall& call, const ClaimMissionRequest& request) {
    ClaimMissionResult result{.missionStat = request.missionStat};
    if (request.userDataKey == Categories::XpRewardMission) {
        ClaimPlayRewards(call, request.missionStat, result);
    } else {
        ClaimListedMission(call, request.userDataKey, request.missionStat, result);
    }
    result.updatedCurrency = call.Balances();
    return result;
}

}  // namespace

PaidExperience PayExperience(FunctionCall& call, int xp) {
    PaidExperience result;
    result.currentXp = call.player.AddStatistic(XpStatistic, std::max(xp, 0));
    result.lastLevel = result.currentLevel = call.player.Statistic(LevelStatistic);

    const auto levels = FromJsonTree<GameLevels>(call.title.Data("LevelData"), MissionReadOptions());
    Payout levelRewards;
    for (const GameLevelData* next; (next = levels.Find(result.currentLevel + 1)) && result.currentXp >= next->xp;) {
        ++result.currentLevel;
        AddTo(levelRewards, next->rewards);
    }
    result.isLevelUpdate = result.currentLevel > result.lastLevel;
    if (!result.isLevelUpdate) return result;
    // The name tags and chat bubbles of a level are asked for by the game, which then also wears them.
    for (auto reward = levelRewards.begin(); reward != levelRewards.end();) {
        const CatalogItem* item = call.title.FindItem(reward->first);
        const bool isAskedFor = item && (item->ContentType == "NameTag" || item->ContentType == "ChatBubble");
        reward = isAskedFor ? levelRewards.erase(reward) : std::next(reward);
    }

    result.levelRewards = Grant(call.player, levelRewards);
    call.player.SetStatistic(LevelStatistic, result.currentLevel);
    call.player.Write(DataKind::ReadOnly, Constant::LevelUpdatedTime, call.now.ToUnixSeconds());
    PlayerTagData tag = call.player.TagData();
    tag.level = result.currentLevel;
    call.player.SetTagData(tag);
    return result;
}

void RegisterMissionFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionClaimMission, ClaimMission);
}

}  // namespace NORV::LocalServices
