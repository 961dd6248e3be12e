#include "local_services/backend/earnings_governor.h"

#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_rental.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/season_pass_functions.h"
#include "economy/data/spin_wheel_functions.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/missions/data/challenge_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "gameplay/tutorial/data/tutorial_functions.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/storage/database.h"
#include "platform/base/enum_names.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* TitleWantedSystem = "WantedSystem";
/// The player's experience, toward his level.
constexpr const char* ExperienceStatistic = "XP";

/// The name under which the ledger keeps a way: the way's own name, which a stored ledger relies on.
std::string NameOf(Earning way) {
    return EnumName(way);
}

GameCareerConfig CareerConfigOf(const TitleContent& title) {
    return FromJsonTree<GameCareerConfig>(title.Data(Constant::GameCareerConfig), {.onError = [](const JsonError&) {}});
}

/// Stops (and jailings) of one officer at his best: an officer's game holds a drifter off for the police career's
/// interaction cooldown after each stop of it, and at most twice as many come in that time, from two drifters
/// taking turns with no pause between one stop and the next.
double StopsAnHour(const GameCareerConfig& config) {
    return 2 * 3600.0 / std::max(config.policeCareer.interactionCooldownDuration, 60);
}

/// Each of `unit`'s items, `times` over.
Payout Times(const Payout& unit, double times) {
    Payout scaled;
    for (const auto& [itemId, amount] : unit) scaled[itemId] = static_cast<std::int64_t>(amount * times);
    return scaled;
}

/// What `each` stop pays, at the pace of stops all day.
EarningBound AtThePaceOfStops(const GameCareerConfig& config, const Payout& each) {
    return {.perHour = Times(each, StopsAnHour(config)),
            .perDay = Times(each, StopsAnHour(config) * EarningsGovernor::HoursOfPlayADay)};
}

/// An officer at his best chases one wanted drifter after another, each the moment the last is settled. An arrested
/// drifter serves a sentence before his next chase; an officer's paid chases come at most twice in that time: two
/// drifters of his game arrested in turn, each chased again the moment he is out of jail, with no pause between.
EarningBound ChaseBound(const TitleContent& title) {
    const auto config = title.Read<WantedSystemConfig>(TitleWantedSystem);
    Payout reward;
    for (const InventoryItem& item : config.policeConfig.bustedRewards) reward[item.Id] += item.Amount.value_or(1);
    const double sentenceHours = std::max(SentenceLength(title).TotalHours(), 1.0 / 60);
    const double chasesAnHour = 2 / sentenceHours;
    return {.perHour = Times(reward, chasesAnHour),
            .perDay = Times(reward, chasesAnHour * EarningsGovernor::HoursOfPlayADay)};
}

EarningBound JailingBound(const TitleContent& title) {
    const GameCareerConfig config = CareerConfigOf(title);
    return AtThePaceOfStops(
        config, {{CareerUtil::KeysOf(CareerType::Police)->xpStatistic,
                  std::max(config.policeCareer.xpMapping.ValueOr(PoliceXpActivityType::GainSendToJail, 0), 0)}});
}

/// Every gain of a career's stop, once each stop: all that one stop could pay, whatever it met. Cameras, a jailing and
/// an escape from the cell are paid apart.
EarningBound StopBound(const TitleContent& title) {
    const GameCareerConfig config = CareerConfigOf(title);
    Payout xp;
    const auto add = [&](CareerType career, const std::string& activity, int gain) {
        if (gain > 0 && activity != "GainFixCamera" && activity != "GainBreakCamera" && activity != "GainSendToJail" &&
            activity != "GainOpenJailDoor")
            xp[CareerUtil::KeysOf(career)->xpStatistic] += gain;
    };
    for (const auto& [activity, gain] : config.policeCareer.xpMapping)
        add(CareerType::Police, EnumName(activity), gain);
    for (const auto& [activity, gain] : config.drifterCareer.xpMapping)
        add(CareerType::Drifter, EnumName(activity), gain);
    return AtThePaceOfStops(config, xp);
}

/// Each kind of challenge is played at most the game settings' `dailyPlayLimit` times a day, and a player at his best
/// could win every one of them in one sitting: the day's bound, and the hour's.
EarningBound RaceWinBound(const TitleContent& title) {
    const Json& settings = title.GameSetting("challengeSettings");
    const auto table =
        FromJsonTree<OrderedMap<std::string, ChallengeRewards>>(title.Data(Constant::TitleChallengeRewards));
    Payout day;
    for (const auto& [kind, rewards] : table) {
        const auto config = settings.is_object() ? settings.find(kind) : settings.end();
        const int limit = config != settings.end() && config->is_object() ? config->value("dailyPlayLimit", 0) : 0;
        for (const Inventory& reward : rewards.rewards)
            day[reward.itemId] += std::int64_t(std::max(reward.count, 0)) * limit;
        day[ExperienceStatistic] += std::int64_t(std::max(rewards.xp, 0)) * limit;
    }
    return {.perHour = day, .perDay = day};
}

/// Every daily mission once, and of each career's missions as many of each rarity as a login day draws, the best
/// paying of them: the most that one login day's claims could pay. A login day turns at the player's midnight, so an
/// hour, and a day, can hold the claims of two.
EarningBound MissionBound(const TitleContent& title) {
    const MissionCatalogue catalogue = Mission::DeserializeMission(JsonText(title.Data(Constant::TitleDataMissionKey)));
    const auto counts = FromJsonTree<OrderedMap<ItemRarity, int>>(title.GameSetting("missionRarityMapping"),
                                                                  {.onError = [](const JsonError&) {}});
    Payout loginDay;
    const auto addOnce = [&](const VelkorMission& mission, const std::string& xpStatistic) {
        for (const Inventory& reward : mission.Rewards()) loginDay[reward.itemId] += std::max(reward.count, 0);
        loginDay[xpStatistic] += std::max(mission.Xp(), 0);
    };
    for (const auto& [category, missions] : catalogue) {
        if (category == MissionScriptableData::XpRewardMission || category == MissionScriptableData::CareerMission)
            continue;
        for (const MissionPtr& mission : missions) {
            if (const auto* listed = dynamic_cast<const VelkorMission*>(mission.get()))
                addOnce(*listed, ExperienceStatistic);
        }
    }

    const MissionList* pool = catalogue.Find(MissionScriptableData::CareerMission);
    for (const CareerType career : {CareerType::Police, CareerType::Drifter}) {
        const std::string xpStatistic = CareerUtil::KeysOf(career)->xpStatistic;
        for (const ItemRarity rarity : VelkorCareerMission::DrawnRarities) {
            // Of each item, the largest amounts that a draw of this rarity's count could hold.
            OrderedMap<std::string, std::vector<std::int64_t>> amounts;
            for (const MissionPtr& mission : pool ? *pool : MissionList()) {
                const auto* drawn = dynamic_cast<const VelkorCareerMission*>(mission.get());
                if (!drawn || !drawn->IsOpenTo(career) || drawn->MissionRarity() != rarity) continue;
                Payout each;
                for (const Inventory& reward : drawn->Rewards()) each[reward.itemId] += std::max(reward.count, 0);
                each[xpStatistic] += std::max(drawn->Xp(), 0);
                for (const auto& [itemId, amount] : each) amounts[itemId].push_back(amount);
            }
            const auto drawnADay = static_cast<std::size_t>(std::max(counts.ValueOr(rarity, 0), 0));
            for (auto& [itemId, list] : amounts) {
                std::ranges::sort(list, std::greater());
                for (std::size_t index = 0; index < std::min(drawnADay, list.size()); ++index)
                    loginDay[itemId] += list[index];
            }
        }
    }
    const Payout twoDays = Times(loginDay, 2);
    return {.perHour = twoDays, .perDay = twoDays};
}

/// Each placement pays one window of its watches (`watchLimit` and one more), and opens the next only
/// `resetTimeHours` after the window's last watch: an hour holds one window, a day as many as start in it. A placement
/// with no wait counts one window an hour.
EarningBound AdWatchBound(const TitleContent& title) {
    const auto placements = FromJsonTree<OrderedMap<std::string, AdReward>>(title.Data(Constant::AdRewardsData),
                                                                            {.onError = [](const JsonError&) {}});
    EarningBound bound;
    for (const auto& [placement, reward] : placements) {
        std::int64_t window = 0;
        for (int counter = 0; counter <= reward.watchLimit; ++counter)
            window += std::max(reward.AmountAt(counter).value_or(0), 0);
        const int waitHours = std::max(reward.resetTimeHours, 1);
        bound.perHour[reward.itemId] += window;
        bound.perDay[reward.itemId] += window * ((24 + waitHours - 1) / waitHours);
    }
    return bound;
}

/// A login opens the calendar's next day, which waits to be claimed until its week is over: an hour, and a day, can
/// hold the claims of a whole week and, across midnight, of the next. The daily login's days and the welcome days each
/// pay once an account, and may wait to be claimed all at once.
EarningBound DailyLoginBound(const TitleContent& title) {
    const auto read = [&]<class T>(const char* key, T none) {
        return FromJsonTree<T>(title.Data(key), {.onError = [](const JsonError&) {}});
    };
    Payout most;
    const auto calendar = read(Constant::TitleDailyRewardCalender, DailyRewardCalender());
    std::vector<Payout> weeks;
    for (const WeeklyRewardConfig& week : calendar.weeks) {
        Payout sum;
        for (const RewardCalenderCacheItem& day : week.weeklyRewards) sum[day.itemId] += std::max(day.amount, 0);
        weeks.push_back(std::move(sum));
    }
    // Of each item, what its two largest weeks pay.
    OrderedMap<std::string, std::vector<std::int64_t>> byItem;
    for (const Payout& week : weeks) {
        for (const auto& [itemId, amount] : week) byItem[itemId].push_back(amount);
    }
    for (auto& [itemId, amounts] : byItem) {
        std::ranges::sort(amounts, std::greater());
        most[itemId] += amounts[0] + (amounts.size() > 1 ? amounts[1] : amounts[0]);
    }

    if (const CatalogItem* store = title.FindItem(Constant::DailyLoginStoreId)) {
        for (const ItemReference& bundle : store->ItemReferences) most[bundle.Id] += 1;
    }
    auto welcome = read(Constant::TitleOnBoardingConfig, std::vector<OnBoardingCachedRewardItem>());
    if (welcome.empty()) {
        if (const CatalogItem* store = title.FindItem(Constant::OnBoardingStoreId)) {
            for (const ItemReference& bundle : store->ItemReferences) most[bundle.Id] += 1;
        }
    }
    for (const OnBoardingCachedRewardItem& day : welcome) {
        for (const OnBoardingRewardItem& reward : day.rewards) most[reward.itemId] += std::max(reward.amount, 0);
    }
    return {.perHour = most, .perDay = most};
}

/// A camera pays its career's experience once in the career's cooldown, and again only once the cooldown is over: an
/// hour holds as many payments as cooldowns begin in it. A cooldown of less than a minute counts as a minute.
EarningBound SpeedCameraBound(const TitleContent& title) {
    const GameCareerConfig config = CareerConfigOf(title);
    EarningBound bound;
    const auto add = [&](CareerType career, double cooldownMinutes, int gain) {
        const double minutes = std::max(cooldownMinutes, 1.0);
        const std::string xp = CareerUtil::KeysOf(career)->xpStatistic;
        bound.perHour[xp] += std::int64_t(std::max(gain, 0)) * std::int64_t(std::ceil(60 / minutes));
        bound.perDay[xp] += std::int64_t(std::max(gain, 0)) * std::int64_t(std::ceil(24 * 60 / minutes));
    };
    add(CareerType::Police, config.policeCareer.healSpeedCamCooldownMins,
        config.policeCareer.xpMapping.ValueOr(PoliceXpActivityType::GainFixCamera, 0));
    add(CareerType::Drifter, config.drifterCareer.breakSpeedCamCooldownMins,
        config.drifterCareer.xpMapping.ValueOr(DrifterXpActivityType::GainBreakCamera, 0));
    return bound;
}

/// The tutorial pays experience up to that of its level, once an account.
EarningBound TutorialBound(const TitleContent& title) {
    const auto levels = FromJsonTree<GameLevels>(title.Data("LevelData"), MissionReadOptions());
    const GameLevelData* level = levels.Find(Constant::TutorialExperienceLevel);
    const Payout xp{{ExperienceStatistic, level ? std::max(level->xp, 0) : 0}};
    return {.perHour = xp, .perDay = xp};
}

/// Each reward of each tier pays once a season, and a player who bought his tiers may claim them all at once: an
/// hour, and a day, hold the whole season's and, as one season gives way to the next, as much again.
EarningBound SeasonPassBound(const TitleContent& title) {
    const Json& data = title.Data(Constant::TitleNewSeasonGameConfig);
    const auto season = data.is_null() ? SeasonGameConfig()
                                       : FromJsonTree<SeasonGameConfig>(data, {.onError = [](const JsonError&) {}});
    Payout all;
    for (const SeasonPassTierConfig& tier : season.seasonPassConfig.tierConfigs) {
        for (const SeasonPassTierReward& reward : tier.tierRewards) all[reward.id] += std::max(reward.amount, 1);
    }
    const Payout twice = Times(all, 2);
    return {.perHour = twice, .perDay = twice};
}

/// The mystery box opens once an account, to one of its rewards; the falcon pays its rewards once an event, and one
/// event may end as the next begins within the hour.
EarningBound RewardEventBound(const TitleContent& title) {
    const auto ignore = JsonReadOptions{.onError = [](const JsonError&) {}};
    Payout most;
    if (const Json& box = title.Data(Constant::KeyMysteryBoxData); box.is_object()) {
        for (const MysteryBoxReward& reward : FromJsonTree<MysteryBoxConfig>(box, ignore).rewardList)
            most[reward.rewardID] = std::max<std::int64_t>(most.ValueOr(reward.rewardID, 0), 1);
    }
    if (const Json& falcon = title.Data(Constant::KeyMysteriousFalconData); falcon.is_object()) {
        for (const FalconRewardItem& reward : FromJsonTree<MysteriousFalconConfig>(falcon, ignore).rewardList)
            most[reward.rewardID] += 2 * std::int64_t(std::max(reward.amount, 0));
    }
    return {.perHour = most, .perDay = most};
}

/// Each step of the career path pays once an account, its own rewards or else one of the path's random rewards, and
/// a player may claim them all at once.
EarningBound CareerPathBound(const TitleContent& title) {
    const auto path = FromJsonTree<CareerOnBoardingReward>(title.Data(Constant::TitleCareerOnBoardingActions),
                                                           {.onError = [](const JsonError&) {}});
    Payout most;
    std::int64_t randomSteps = 0;
    for (const CareerOnBoardingStep& step : path.onBoardingActions) {
        if (!step) continue;
        if (step->rewards.empty()) ++randomSteps;
        for (const InventoryItem& reward : step->rewards) most[reward.Id] += std::max(reward.Amount.value_or(1), 0);
    }
    for (const InventoryItem& reward : path.randomRewards)
        most[reward.Id] += randomSteps * std::max(reward.Amount.value_or(1), 0);
    return {.perHour = most, .perDay = most};
}

/// A round of the car rental pays each stage's rewards once, and the next round begins a day after the last began:
/// an hour, and a day, can hold the end of one round and the start of the next.
EarningBound CarRentalBound(const TitleContent& title) {
    const auto rentals = FromJsonTree<CarRentingSystem>(title.Data(Constant::TitleDataCarRentalConfig),
                                                        {.onError = [](const JsonError&) {}});
    Payout round;
    for (const CarRentStage& stage : rentals.rentalProgression.stages) {
        for (const Inventory& reward : stage.rewards) round[reward.itemId] += std::max(reward.count, 0);
    }
    const Payout twice = Times(round, 2);
    return {.perHour = twice, .perDay = twice};
}

/// An hour of a round's play at its best: drifting at the drift scoring's highest rate, and every minute of it in the
/// game, as the play round's actions pay them. Spending and upgrades, which the server's own records bound rather
/// than time, earn experience of the same bound.
EarningBound PlayRoundBound(const TitleContent& title) {
    const MissionCatalogue catalogue = Mission::DeserializeMission(JsonText(title.Data(Constant::TitleDataMissionKey)));
    const MissionList* rounds = catalogue.Find(MissionScriptableData::XpRewardMission);
    Payout hour;
    for (const MissionPtr& round : rounds ? *rounds : MissionList()) {
        Payout each;
        for (const MissionActionPtr& held : round->MissionActions()) {
            auto* action = dynamic_cast<XpRewardMissionAction*>(held.get());
            const std::optional<double> most =
                action ? PlayBounds::Game().GrowthOf(action->ClassName(), TimeSpan::FromHours(1)) : std::nullopt;
            if (!most) continue;
            action->SetIncreaseValue(std::floor(*most));
            each[ExperienceStatistic] += std::max(action->TotalRewardXp(), 0);
            if (action->Total() <= 0) continue;
            for (const Inventory& reward : action->GetXpActionRewards(0))
                each[reward.itemId] += std::max(reward.count, 0);
        }
        // The game plays one round at a time, of whichever it holds.
        for (const auto& [itemId, amount] : each) hour[itemId] = std::max(hour.ValueOr(itemId, 0), amount);
    }
    return {.perHour = hour, .perDay = Times(hour, EarningsGovernor::HoursOfPlayADay)};
}

/// The wheel's free spins of a day, each drawing whichever segment pays most of an item: a day of the wheel turns at
/// UTC midnight, so an hour, and a day, can hold the free spins of two.
EarningBound SpinWheelBound(const TitleContent& title) {
    const auto wheel = FromJsonTree<SpinWheelTitleData>(title.Data(Constant::TitleSpinWheelData),
                                                        {.onError = [](const JsonError&) {}});
    Payout most;
    for (const std::string& segment : wheel.items) {
        if (!title.FindItem(segment)) continue;
        for (const auto& [itemId, amount] : EarningsGovernor::Unpacked(title, segment))
            most[itemId] = std::max(most.ValueOr(itemId, 0), amount);
    }
    const Payout twoDays = Times(most, 2.0 * wheel.FreeSpinsADay());
    return {.perHour = twoDays, .perDay = twoDays};
}

/// An escape ends a sentence, and a drifter is jailed no faster than he is stopped: each officer's game holds him off
/// for the police career's interaction cooldown after a stop of him, and at most twice as many stops come in that
/// time, from two officers taking turns with no pause between one stop and the next.
EarningBound JailEscapeBound(const TitleContent& title) {
    const GameCareerConfig config = CareerConfigOf(title);
    return AtThePaceOfStops(
        config, {{CareerUtil::KeysOf(CareerType::Drifter)->xpStatistic,
                  std::max(config.drifterCareer.xpMapping.ValueOr(DrifterXpActivityType::GainOpenJailDoor, 0), 0)}});
}

struct Ledger {
    DateTime hourFrom;
    std::int64_t hourPaid = 0;
    DateTime dayFrom;
    std::int64_t dayPaid = 0;
    std::int64_t owed = 0;
};

Ledger ReadLedger(Database& database, const std::string& playerId, Earning way, const std::string& itemId) {
    Ledger ledger;
    Rows row = database.Query(
        "SELECT hour_from, hour_paid, day_from, day_paid, owed FROM earnings "
        "WHERE player = ? AND way = ? AND item = ?",
        playerId, NameOf(way), itemId);
    if (!row.Next()) return ledger;
    ledger = {DateTime(row.Integer(0)), row.Integer(1), DateTime(row.Integer(2)), row.Integer(3), row.Integer(4)};
    return ledger;
}

void WriteLedger(Database& database, const std::string& playerId, Earning way, const std::string& itemId,
                 const Ledger& ledger) {
    database.Run(
        "INSERT OR REPLACE INTO earnings (player, way, item, hour_from, hour_paid, day_from, day_paid, owed) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        playerId, NameOf(way), itemId, ledger.hourFrom.Ticks(), ledger.hourPaid, ledger.dayFrom.Ticks(), ledger.dayPaid,
        ledger.owed);
}

/// How much of `due` the ledger lets pass now, its windows moved on to `now` first. A window never starts after now:
/// one that a clock ahead of time began is over, and a new one starts now, so that nothing waits for a start that the
/// right clock reaches only months later. The clock goes back only on the server's side, and then at most one more
/// bound's worth falls in one stretch, as it can across a window's turn.
std::int64_t Admit(Ledger& ledger, std::int64_t due, std::int64_t perHour, std::int64_t perDay, DateTime now) {
    if (ledger.hourPaid == 0 || now >= ledger.hourFrom.AddHours(1) || ledger.hourFrom > now) {
        ledger.hourFrom = now;
        ledger.hourPaid = 0;
    }
    if (ledger.dayPaid == 0 || now >= ledger.dayFrom.AddDays(1) || ledger.dayFrom > now) {
        ledger.dayFrom = now;
        ledger.dayPaid = 0;
    }
    const std::int64_t room = std::max<std::int64_t>(0, std::min(perHour - ledger.hourPaid, perDay - ledger.dayPaid));
    const std::int64_t paid = std::min(due, room);
    ledger.hourPaid += paid;
    ledger.dayPaid += paid;
    return paid;
}

}  // namespace

EarningBound EarningsGovernor::Bound(const TitleContent& title, Earning way) {
    switch (way) {
        case Earning::Chase:
            return ChaseBound(title);
        case Earning::Jailing:
            return JailingBound(title);
        case Earning::Stop:
            return StopBound(title);
        case Earning::RaceWin:
            return RaceWinBound(title);
        case Earning::Mission:
            return MissionBound(title);
        case Earning::AdWatch:
            return AdWatchBound(title);
        case Earning::DailyLogin:
            return DailyLoginBound(title);
        case Earning::SpeedCamera:
            return SpeedCameraBound(title);
        case Earning::Tutorial:
            return TutorialBound(title);
        case Earning::SeasonPass:
            return SeasonPassBound(title);
        case Earning::RewardEvent:
            return RewardEventBound(title);
        case Earning::CareerPath:
            return CareerPathBound(title);
        case Earning::CarRental:
            return CarRentalBound(title);
        case Earning::PlayRound:
            return PlayRoundBound(title);
        case Earning::SpinWheel:
            return SpinWheelBound(title);
        case Earning::JailEscape:
            return JailEscapeBound(title);
    }
    return {};
}

Earned EarningsGovernor::Pay(const Realm& realm, Player& player, Earning way, const Payout& payout) {
    const EarningBound bound = Bound(realm.title, way);
    // What is owed of items that the way no longer pays stays owed until it pays them again.
    Payout due = Owed(realm, player, way);
    for (const auto& [itemId, amount] : payout) {
        Require(amount >= 0, "An amount cannot be negative");
        due[itemId] += amount;
    }

    Earned earned;
    for (const auto& [itemId, amount] : due) {
        Ledger ledger = ReadLedger(realm.database, player.Id(), way, itemId);
        const std::int64_t paid =
            Admit(ledger, amount, bound.perHour.ValueOr(itemId, 0), bound.perDay.ValueOr(itemId, 0), realm.now);
        ledger.owed = amount - paid;
        if (paid == 0 && ledger.owed == 0) continue;
        WriteLedger(realm.database, player.Id(), way, itemId, ledger);
        if (ledger.owed > 0) earned.owed[itemId] = ledger.owed;
        if (paid == 0) continue;
        const int whole = static_cast<int>(std::min<std::int64_t>(paid, std::numeric_limits<int>::max()));
        if (realm.title.FindItem(itemId)) {
            std::ranges::move(player.Grant(itemId, whole), std::back_inserter(earned.granted));
        } else {
            player.AddStatistic(itemId, whole);
        }
    }
    return earned;
}

std::vector<InventoryItem> EarningsGovernor::PayOwed(const Realm& realm, Player& player) {
    std::vector<InventoryItem> granted;
    for (const Earning way : EnumValues<Earning>()) {
        if (Owed(realm, player, way).empty()) continue;
        std::ranges::move(Pay(realm, player, way, {}).granted, std::back_inserter(granted));
    }
    return granted;
}

Payout EarningsGovernor::Owed(const Realm& realm, const Player& player, Earning way) {
    Payout owed;
    for (Rows row = realm.database.Query(
             "SELECT item, owed FROM earnings WHERE player = ? AND way = ? AND owed > 0 ORDER BY item", player.Id(),
             NameOf(way));
         row.Next();)
        owed[row.Text(0)] = row.Integer(1);
    return owed;
}

Payout EarningsGovernor::Unpacked(const TitleContent& title, const std::string& itemId, std::int64_t amount) {
    Payout contents;
    const CatalogItem& item = title.Item(itemId);
    if (!item.IsBundle()) {
        contents[item.Id] = amount;
        return contents;
    }
    for (const ItemReference& content : item.ItemReferences) {
        for (const auto& [innerId, innerAmount] : Unpacked(title, content.Id, amount * content.Amount.value_or(1)))
            contents[innerId] += innerAmount;
    }
    return contents;
}

EarningsGovernor::OwedByWay EarningsGovernor::OwedNow(const Realm& realm, const Player& player) {
    OwedByWay owed;
    for (Rows row =
             realm.database.Query("SELECT way, item, owed FROM earnings WHERE player = ? AND owed > 0", player.Id());
         row.Next();)
        owed[{row.Text(0), row.Text(1)}] = row.Integer(2);
    return owed;
}

std::vector<InventoryItem> EarningsGovernor::HeldSince(const Realm& realm, const Player& player,
                                                       const OwedByWay& before) {
    Payout held;
    for (const auto& [key, amount] : OwedNow(realm, player)) {
        const auto earlier = before.find(key);
        const std::int64_t grown = amount - (earlier == before.end() ? 0 : earlier->second);
        if (grown > 0) held[key.second] += grown;
    }
    std::vector<InventoryItem> items;
    for (const auto& [itemId, amount] : held) {
        const int whole = static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
        items.push_back({.Id = itemId, .Amount = whole});
    }
    return items;
}

}  // namespace NORV::LocalServices
