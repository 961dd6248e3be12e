/*
 * Loads the player's missions from the title data and the saved states, starts them, and sends
 * their progress to the server by category. Loading follows the career event; starting waits until
 * both the career and the finished tutorials are known, whichever comes last. From then on the
 * missions call back here: progress starts a timer that looks for changes, and a completion saves
 * at once. Both ways end in UpdateUserData, which has one save per category under way and puts a
 * refused one in the phone's preferences. SavedStates merges that held copy back in at the next
 * load.
 */
#include "gameplay/missions/mission_manager.h"

#include <algorithm>
#include <cmath>

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "backend/data/remote_settings.h"
#include "car/data/drift_data.h"
#include "car/garage/data/car_events.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/mission_selection.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "services/data/notification_badge_data.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

/// The result screen shows the play time to the second, so a short play does not read as none.
constexpr int PlayTimeStepSeconds = 1;
constexpr int SecondsPerMinute = 60;
/// The change timer runs at least this many cycles before an idle one ends it.
constexpr int ChangeTimerCycles = 6;

using Categories = MissionScriptableData;

/// Where a category's progress that the server did not keep waits on the phone, by player, until the server keeps it.
std::string HeldProgressKey(const std::string& playerId, const std::string& category) {
    return "MissionProgressHeld." + playerId + "." + category;
}

}  // namespace

void MissionManager::AddListeners() {
    SetListening(Listening::Start);
    m_Career->onPlayerCareerInitialized.Add(this, &MissionManager::OnPlayerCareerInitialized);
    Asset<TutorialEvents>()->AllTutorialCompleted.Add(this, &MissionManager::AllTutorialCompleted);
}

void MissionManager::RemoveListeners() {
    SetListening(Listening::Stop);
    m_Career->onPlayerCareerInitialized.RemoveAll(this);
    Asset<TutorialEvents>()->AllTutorialCompleted.RemoveAll(this);
    // The missions belong to the m_Missions asset and not to this manager, so the callbacks that
    // InitializeMissions attached are taken off here; otherwise a mission could still call a
    // manager that has stopped listening.
    for (const MissionPtr& mission : m_Missions->AllMissions()) {
        mission->missionComplete.RemoveAll(this);
        mission->missionProgress.RemoveAll(this);
        if (auto* navigable = dynamic_cast<VelkorMission*>(mission.get())) navigable->goToMissionAction.RemoveAll(this);
    }
}

// One list serves both directions, so an event added to it is also unsubscribed. The lambda is
// generic because the events differ in type and in what their handlers take.
void MissionManager::SetListening(Listening listening) {
    const auto set = [&](auto event, auto handler) {
        listening == Listening::Start ? event->AddListener(this, handler) : event->RemoveListener(this, handler);
    };
    set(Asset(Events::DayComplete), &MissionManager::OnDayComplete);
    set(Asset(Events::DriftLost), &MissionManager::OnDriftEnd);
    set(Asset(Events::ClaimMission), &MissionManager::ClaimDailyMission);
    set(Asset(Events::ReturnToGarage), &MissionManager::ReturnToGarage);
    set(Asset<GameStateScriptableEvent>(), &MissionManager::OnGameStateChanged);
    set(Asset<EngineUpgradedScriptableEvent>(), &MissionManager::EngineUpgraded);
}

void MissionManager::OnManagerDestroy() {
    m_Missions->ResetData();
}

// The first call with a real career loads the missions, and later calls go to OnCareerChanged. A
// call with None loads too but leaves the flag unset, so the next call loads again, this time with
// the career known.
void MissionManager::OnPlayerCareerInitialized(CareerType career) {
    if (m_PlayerCareerInitialized) return OnCareerChanged();

    LoadMissions();
    m_PlayerCareerInitialized = career != CareerType::None;
    if (m_PlayerCareerInitialized) return StartMissionsWhenReady();

    // With no tutorial to lead to the career choice, a player may drive first, and that drive must still pay.
    const Ref<VelkorTutorialManager> tutorials = GetManager<VelkorTutorialManager>();
    if (tutorials && !tutorials->GetActiveTutorial()) LoadXpRewardMissionData();
}

void MissionManager::AllTutorialCompleted() {
    Asset<TutorialEvents>()->AllTutorialCompleted.RemoveAll(this);
    m_AllTutorialCompleted = true;
    // The flags choose only the log line here. Whether missions are drawn is decided in
    // StartMissionsWhenReady, which reads the same flags.
    if (m_PlayerCareerInitialized && m_IsDayComplete) {
        Log::Info("<color=white>User Completed Tutorial In First Session :: Setting Daily Missions</color>");
    } else if (m_PlayerCareerInitialized && m_ShouldGiveNewRandomMissions) {
        Log::Info("<color=white>User Completed Tutorial But Not In First Session :: Setting Random Missions</color>");
    }
    StartMissionsWhenReady();
}

// Parses the title data on each call and gives an empty catalogue when the key is missing, which
// the callers treat as having nothing to draw from.
MissionCatalogue MissionManager::ReadTitleCatalogue() const {
    const std::string* json = m_BackendPlayer->TitleData().Find(Constant::TitleDataMissionKey);
    return json ? Mission::DeserializeMission(*json) : MissionCatalogue();
}

void MissionManager::LoadMissions() {
    MissionCatalogue catalogue = ReadTitleCatalogue();
    // The pool holds the career missions to choose from, not the player's own. It leaves the
    // catalogue before Initialize, and the player's few go in under the key of their career
    // instead.
    const MissionList pool = catalogue.ValueOr(Categories::CareerMission, {});
    catalogue.erase(Categories::CareerMission);
    // SavedStates fills this list again below, and a load may run twice when the first career was
    // None.
    m_HeldCategories.clear();
    // The returned list is ignored on purpose: progress is set on the shared mission objects
    // themselves, and a mission without a saved state has to stay in the catalogue.
    for (const auto& [category, missions] : catalogue)
        MissionSelection::RestoreProgress(missions, SavedStates(category));

    m_LoadedCareer = m_Career->GetActiveCareerType();
    const MissionList own = RestoreCareerMissions(pool, m_LoadedCareer);
    // No restored career mission means that there is nothing to go on with, so
    // StartMissionsWhenReady draws new ones even when no day has ended.
    m_ShouldGiveNewRandomMissions = own.empty();
    if (own.empty()) {
        Log::Info("No Random Career Missions Found on Backend Login");
    } else {
        catalogue[Categories::CareerKey(m_LoadedCareer)] = own;
    }
    m_Missions->Initialize(std::move(catalogue));
    m_Missions->UpdateDefaultDictionary();
    for (const MissionPtr& mission : m_Missions->AllMissions()) ShowBadgeIfClaimable(*mission);

    // The other career's missions are kept beside the catalogue, ready for OnCareerChanged to swap
    // in.
    const MissionList opposite = RestoreCareerMissions(pool, m_Career->GetOppositeCareer());
    if (opposite.empty()) {
        Log::Info("Could not find opposite missions.");
    } else {
        m_Missions->SetOppositeMissions(Categories::CareerKey(m_Career->GetOppositeCareer()), opposite);
    }
    // Comes last because UpdateUserData takes what it sends from m_Missions, which must first hold
    // both the catalogue and the opposite missions.
    SendHeldProgress();
}

// Starts from the server's list and falls back to it when the phone holds nothing or holds text
// that does not parse. A category whose held copy is ahead is also noted in m_HeldCategories, so
// calling this has an effect beyond its result.
std::vector<MissionState> MissionManager::SavedStates(const std::string& category) {
    std::vector<MissionState> kept =
        ReadPlayerData<std::vector<MissionState>>(m_BackendPlayer->Login().UserData, category)
            .value_or(std::vector<MissionState>());
    const std::string key = HeldProgressKey(m_BackendPlayer->BackendId(), category);
    const std::string held = Preferences::GetString(key);
    const auto states = held.empty() ? std::nullopt : TryFromJson<std::vector<MissionState>>(held);
    if (!states) return kept;

    // The same account may have played on another phone since, and the server kept that: the held copy takes only
    // what goes further, and is let go of where it holds nothing more.
    MissionSelection::HeldProgress merged =
        MissionSelection::MergeHeldProgress(*states, kept, category.ends_with(Categories::CareerMission));
    if (!merged.isAhead) {
        Log::Info("The server keeps all the progress of {} that the phone held", category);
        if (!Preferences::Apply({{key}})) Log::Error("The progress of {} that the phone held stays held", category);
        return kept;
    }
    if (std::ranges::count(m_HeldCategories, category) == 0) m_HeldCategories.push_back(category);
    return std::move(merged.states);
}

void MissionManager::SendHeldProgress() {
    for (const std::string& category : m_HeldCategories) {
        Log::Info("Sending the progress of {} that the phone held", category);
        // Unsaved until the server keeps it, so that the change timer sends it again.
        m_Missions->MarkSaved(category, "");
        UpdateUserData(category);
    }
}

MissionList MissionManager::RestoreCareerMissions(const MissionList& pool, CareerType career) {
    // Copies, because a mission of both careers has its own progress in each.
    MissionList copies;
    for (const MissionPtr& mission : pool) copies.push_back(mission->CloneMission());
    // RestoreProgress drops each mission without an accepted state, so this narrows the pool to
    // the saved missions: with 20 in the pool and 3 saved, the result has 3. An empty result tells
    // LoadMissions that none were saved.
    return MissionSelection::RestoreProgress(copies, SavedStates(Categories::CareerKey(career)));
}

// Both the career event and the end of the tutorials call this. The earlier call returns at the
// first line, and the later one goes through.
void MissionManager::StartMissionsWhenReady() {
    if (!m_PlayerCareerInitialized || !m_AllTutorialCompleted) return;

    // Without a catalogue a new day would overwrite the saved progress with nothing.
    const bool isNewDay = (m_IsDayComplete || m_ShouldGiveNewRandomMissions) && !m_Missions->Value().empty();
    // The draw comes before InitializeMissions, so that the newly drawn missions are the ones that
    // get listeners.
    if (isNewDay) SetDailyMissions();
    InitializeMissions(m_Missions->AllMissions());
    LoadXpRewardMissionData();
    if (!isNewDay) return;

    // The login is reported only after the missions listen, or it would reach none of them. The
    // save then follows at once, without waiting for the change timer.
    ReportMissionActions<DailyLoginMissionAction>();
    SaveChanges();
}

void MissionManager::SetDailyMissions() {
    Log::Info("<color=white>Setting Daily Missions</color>");
    // A player whose career missions were merely missing keeps the day's progress.
    if (m_IsDayComplete) ResetMissions(m_Missions->Missions(Categories::DailyMission));

    // The title data is read again because LoadMissions took the pool out of the catalogue that
    // m_Missions holds.
    const MissionCatalogue catalogue = ReadTitleCatalogue();
    const MissionList* pool = catalogue.Find(Categories::CareerMission);
    if (!pool) return;
    const auto draw = [&](CareerType career) {
        const auto& counts = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.missionRarityMapping;
        return MissionSelection::GetRandomCareerMissions(*pool, career, m_BackendPlayer->Value(), counts);
    };

    // The old missions are reset while they are still in the catalogue, since ClearBadge finds a
    // mission's badge through its category there. Only then does the new draw replace them.
    const std::string ownKey = Categories::CareerKey(m_LoadedCareer);
    ResetMissions(m_Missions->Missions(ownKey));
    m_Missions->Value()[ownKey] = draw(m_LoadedCareer);

    const CareerType opposite = CareerUtil::Opposite(m_LoadedCareer);
    m_Missions->SetOppositeMissions(Categories::CareerKey(opposite), draw(opposite));
    // Sent directly, because SaveChanges would not pick up the career that is not active.
    UpdateUserData(Categories::CareerKey(opposite));
}

void MissionManager::ResetMissions(const MissionList& missions) {
    for (const MissionPtr& mission : missions) {
        ClearBadge(*mission);
        mission->ResetMission();
    }
}

// Swaps the two careers' missions: the active ones are cloned and set aside, the opposite ones
// take their place in the catalogue, and the clones become the new opposite. Nothing happens for
// None or for the career already loaded.
void MissionManager::OnCareerChanged() {
    const CareerType newCareer = m_Career->GetActiveCareerType();
    if (newCareer == m_LoadedCareer || newCareer == CareerType::None) return;

    // The exchange stores the new career and yields the old one in a single step, so oldKey still
    // names the career being left.
    const std::string oldKey = Categories::CareerKey(std::exchange(m_LoadedCareer, newCareer));
    const std::string newKey = Categories::CareerKey(newCareer);
    MissionList setAside;
    for (const MissionPtr& mission : m_Missions->Missions(oldKey)) {
        // Cloned before the reset below; afterwards only a mission already reset would be left to
        // set aside.
        setAside.push_back(mission->CloneMission());
        Log::Info("Reseting mission :: {}", mission->ClassName());
        ClearBadge(*mission);
        mission->ResetMission();
    }
    m_Missions->Value().erase(oldKey);
    m_Missions->Value()[newKey] = m_Missions->GetOppositeMissions();
    // Counts the missions swapped in as saved in their present form, so that the change check does
    // not report them until they progress.
    m_Missions->MarkSaved(newKey, m_Missions->SavedForm(newKey));
    m_Missions->ResetData();
    m_Missions->SetOppositeMissions(oldKey, setAside);
    // The change timer looks only at the active career.
    if (!setAside.empty()) UpdateUserData(oldKey);

    // Before the tutorials end the missions stay unattached; StartMissionsWhenReady attaches the
    // whole catalogue later.
    if (m_AllTutorialCompleted) InitializeMissions(m_Missions->Missions(newKey));
    for (const MissionPtr& mission : m_Missions->Missions(newKey)) ShowBadgeIfClaimable(*mission);
}

void MissionManager::InitializeMissions(const MissionList& missions) {
    // Removing this manager's callback before adding it keeps a single one per mission, however
    // often InitializeMissions runs. Twice attached, one completion would raise its event twice.
    const auto attach = [this](Multicast<Mission&>& callbacks, void (MissionManager::*handler)(Mission&)) {
        callbacks.RemoveAll(this);
        callbacks.Add(this, handler);
    };
    for (const MissionPtr& mission : missions) {
        // A completed mission has nothing left to report, so it is neither started nor attached.
        if (mission->IsMissionComplete()) continue;
        if (!mission->IsListening()) mission->InitializeMission();
        attach(mission->missionComplete, &MissionManager::OnMissionComplete);
        attach(mission->missionProgress, &MissionManager::MissionProgress);
        if (auto* navigable = dynamic_cast<VelkorMission*>(mission.get())) {
            attach(navigable->goToMissionAction, &MissionManager::OnGoMissionListener);
        }
    }
}

// Restores the reward mission from the phone's preferences, where MissionProgress writes it, then
// attaches it and starts its time count. It does nothing when the catalogue has no such mission.
void MissionManager::LoadXpRewardMissionData() {
    XpRewardMission* mission = m_Missions->GetMission<XpRewardMission>();
    if (!mission) return;

    if (const auto state = TryFromJson<MissionState>(Preferences::GetString(XpRewardMission::ProgressPreference))) {
        mission->SetByMissionState(*state);
    }
    InitializeMissions({mission->shared_from_this()});
    m_IsPlayRewarded = true;

    // Stopped before the checks below, so that loading again does not leave an earlier count
    // running, even if the mission has no time action. A threshold of 0 starts no routine, which
    // would otherwise report without waiting.
    m_GameTimeRoutine.Stop();
    const auto* timeAction = mission->GetMissionAction<SpendTimeXpRewardMissionAction>();
    if (timeAction && timeAction->ThresholdValue() > 0)
        m_GameTimeRoutine = StartRoutine(OnGameXpRewardMission(timeAction->ThresholdValue()));
}

/// A kept drift counts its whole points, as the HUD shows them, towards every mission and the play's reward alike. A
/// cancelled drift's points were taken back, so it counts towards nothing.
void MissionManager::OnDriftEnd() {
    // Rounded down, so 1234.9 points count as 1234, and the same number goes to all three kinds of
    // action.
    const float points = std::floor(Asset<DriftDataVariable>()->Value().driftSessionPoints);
    ReportMissionActions<DriftMissionAction, ReachDriftPointMissionAction, DriftExpRewardMissionAction>(points);
}

void MissionManager::EngineUpgraded(const EngineUpgradedEventEventArg& upgrade) {
    if (IsBlank(upgrade.errorMessage)) ReportMissionActions<EngineUpgradeMissionAction>();
}

void MissionManager::OnGameStateChanged(GameState state) {
    // The reward mission is loaded before the minutes start to count, so that it already listens
    // when the play begins.
    if (state == GameState::Gameplay && IsFreePlayBeforeLessons()) LoadXpRewardMissionData();
    SetGamePlayMissionStart(state == GameState::Gameplay);
    // The garage state alone is not enough: the ReturnToGarage event must have set the flag before
    // the state changes.
    if (state == GameState::Garage && m_IsReturnedToGarage) OnBackInGarage();
}

/// The missions wait for the tutorials to end, but a play of the player's own while the tutorial waits to teach the
/// engine is no lesson: its drifts are paid in coins back in the garage, as any play's are.
bool MissionManager::IsFreePlayBeforeLessons() const {
    // Once the reward mission is loaded, m_IsPlayRewarded answers first, so a later Gameplay state
    // does not load it again and restart its time count.
    if (m_IsPlayRewarded || !m_PlayerCareerInitialized || m_AllTutorialCompleted) return false;
    const Ref<VelkorTutorialManager> tutorials = GetManager<VelkorTutorialManager>();
    return tutorials && dynamic_cast<const WaitTimeToExecuteUpgradeEngine*>(tutorials->GetActiveTutorialStep());
}

// The running routine is itself the state, so a repeated call with the same value changes nothing
// and does not restart the count.
void MissionManager::SetGamePlayMissionStart(bool isPlaying) {
    if (isPlaying == IsGamePlayMissionStart()) return;
    if (isPlaying) {
        Log::Info("<color=green>Gameplay Mission Starting</color>");
        m_PlayTimeRoutine = StartRoutine(SpendGamePlayTime());
    } else {
        Log::Info("<color=red>Gameplay Mission Stopping</color>");
        m_PlayTimeRoutine.Stop();
    }
}

Routine MissionManager::SpendGamePlayTime() {
    // Cleared when a play starts and not when it stops, so the time of the last play can still be
    // read after the routine has ended.
    m_Player->Value().timeSpendInGamePlay = 0;
    while (true) {
        // The time grows each second, but the missions hear of it only after a full minute. A play
        // of 150 seconds gives two reports, and the remaining 30 seconds count for no mission
        // because the next play starts a new minute.
        for (int seconds = 0; seconds < SecondsPerMinute; seconds += PlayTimeStepSeconds) {
            co_await Seconds(PlayTimeStepSeconds);
            m_Player->Value().timeSpendInGamePlay += PlayTimeStepSeconds;
        }
        // The map is looked up at the end of the minute, so the whole minute counts for the map
        // selected then.
        if (Asset<SelectedMapTypeData>()->SelectedMap() == GameplayMapType::CityMap) {
            ReportMissionActions<SpendTimeInGameMissionAction, SpendTimeInCityMapMissionAction>();
        } else {
            ReportMissionActions<SpendTimeInGameMissionAction, SpendTimeInDesertMapMissionAction>();
        }
    }
}

// Reports the minutes in steps as large as the threshold: with 5 it waits 300 seconds and then
// reports 5. Time short of a full step is not reported.
Routine MissionManager::OnGameXpRewardMission(int minutesPerStep) {
    while (true) {
        co_await Seconds(static_cast<double>(minutesPerStep) * SecondsPerMinute);
        ReportMissionActions<SpendTimeXpRewardMissionAction>(minutesPerStep);
    }
}

// The reward mission is written to the phone on each progress. Progress of the others only makes
// sure that the change timer runs, which gathers several steps into one save.
void MissionManager::MissionProgress(Mission& mission) {
    if (!dynamic_cast<XpRewardMission*>(&mission)) return EnsureChangeTimer();
    Preferences::SetString(XpRewardMission::ProgressPreference, ToJson(mission.GetMissionState()));
}

void MissionManager::OnMissionComplete(Mission& mission) {
    if (mission.IsMissionComplete()) {
        Log::Info("Mission completed :: {}", mission.ClassName());
        Asset(Events::MissionCompleted)->Raise({.mission = mission.shared_from_this()});
    }
    // The reward mission has no badge and is not saved to the server here, so only the event above
    // concerns it.
    if (dynamic_cast<XpRewardMission*>(&mission)) return;

    ShowBadgeIfClaimable(mission);
    // This may complete the last daily mission and so enter OnMissionComplete a second time. It
    // goes no deeper, because the check for a completed last mission then returns.
    CompleteLastDailyMissionIfDue();
    SaveChanges();
}

void MissionManager::CompleteLastDailyMissionIfDue() {
    const LastDailyMission* last = m_Missions->GetMission<LastDailyMission>();
    if (!last || last->IsMissionComplete()) return;

    // The last mission is left out of the test, since it is still unfinished at this point and
    // would keep the condition from ever holding. With four daily missions it is due once the
    // other three are complete.
    const auto isOutOfTheWay = [last](const MissionPtr& mission) {
        return mission.get() == last || mission->IsMissionComplete();
    };
    if (std::ranges::all_of(m_Missions->Missions(Categories::DailyMission), isOutOfTheWay))
        ReportMissionActions<LastDailyMissionAction>();
}

void MissionManager::OnGoMissionListener(Mission& mission) {
    // The cast needs no check because InitializeMissions attaches this handler only to a
    // VelkorMission.
    if (static_cast<VelkorMission&>(mission).NavigationGamePlayType() == "GamePlay") Asset(Events::PlayGame)->Raise();
    Asset(Events::GoToMission)->Raise({.mission = mission.shared_from_this()});
}

void MissionManager::EnsureChangeTimer() {
    if (!m_ChangeTimer) m_ChangeTimer = StartRoutine(StartMissionTimer());
}

// Looks for changes every 40 seconds by default. With nothing to save it ends at the sixth look,
// after 240 seconds; if that look finds a change, it goes on until a later one finds none.
// SaveChanges stands first in the condition so that it runs in each cycle.
Routine MissionManager::StartMissionTimer() {
    for (int cycle = 1;; ++cycle) {
        co_await Seconds(waitTimeToCheckMissionChanges);
        if (!SaveChanges() && cycle >= ChangeTimerCycles) co_return;
    }
}

bool MissionManager::SaveChanges() {
    std::vector<std::string> changed;
    m_Missions->IsAnyChanges(changed);
    // That mission's progress stays on the phone until it is claimed.
    std::erase(changed, Categories::XpRewardMission);
    for (const std::string& category : changed) UpdateUserData(category);
    // Tells whether changes were found, not whether they reached the server. A category still on
    // its way counts as well, which keeps the change timer going.
    return !changed.empty();
}

void MissionManager::UpdateUserData(const std::string& category) {
    // A category already on its way is not sent again here; its answer compares the forms and
    // sends whatever has changed since.
    if (std::ranges::count(m_CategoriesBeingSaved, category) > 0) return;
    m_CategoriesBeingSaved.push_back(category);

    // The text is copied into the callback, because the missions may progress before the answer
    // comes and only what was sent may be marked as saved.
    const std::string sent = m_Missions->SavedForm(category);
    const auto onAnswer = [this, category, sent](const UpdateUserDataResult*, const BackendError* error) {
        // Taken off the list before anything else, or the repeated save further down would return
        // at once as still under way.
        std::erase(m_CategoriesBeingSaved, category);
        if (error) {
            Log::Error(":: Error On Update {}::", category);
            HoldOnThePhone(category, sent, *error);
            return EnsureChangeTimer();
        }
        m_Missions->MarkSaved(category, sent);
        m_ToldRefusal.clear();
        // Let go of on the disk before the game goes on, not at the store's next checkpoint: held again after a power
        // cut, it would be sent at the next start over what the server keeps of the category from now on.
        if (const std::string held = HeldProgressKey(m_BackendPlayer->BackendId(), category);
            Preferences::HasKey(held) && !Preferences::Apply({{held}}))
            Log::Error("The progress of {} that the phone held stays held, and is sent again", category);
        // If a mission stood at 3 when sent and at 5 when the answer came, only the 3 is marked as
        // saved, the two forms differ, and the category is sent again.
        if (m_Missions->SavedForm(category) != sent) UpdateUserData(category);
        // The opposite career's missions are saved through here too but are not in the catalogue,
        // so their answer raises no event.
        if (m_Missions->Value().contains(category)) Asset(Events::ClaimedMissionResponse)->Raise();
    };
    // A refusal for want of room is told here, naming the missions.
    Asset<BackendUpdatePlayerDataEvent>()->Raise({{{category, sent}}, {this, onAnswer}, true});
}

// A newer refusal overwrites the held text of the same category. Errors other than a lack of room
// are held in the same way but not told to the player.
void MissionManager::HoldOnThePhone(const std::string& category, const std::string& sent, const BackendError& error) {
    const bool isHeld = Preferences::Apply({{HeldProgressKey(m_BackendPlayer->BackendId(), category), sent}});
    if (!isHeld) Log::Error("The progress of {} could not be held on the phone either", category);
    if (error.Code != BackendErrorCode::OutOfSpace) return;
    // Once for each refusal of the same kind until a save goes, since the change timer sends it again and again.
    const char* words = isHeld ? "Mission Progress Held Out Of Space" : "Mission Progress Not Kept Out Of Space";
    // The toast shows again only when the words change, as when progress that could be held before
    // no longer can, or after a successful save has cleared them.
    if (std::exchange(m_ToldRefusal, words) == words) return;
    Asset<ShowToastMessageEvent>()->Raise({words, MessageType::Error});
}

// Only daily and career missions have a badge. The suffix test matches the key of either career,
// and for other categories the empty result makes both callers do nothing.
std::optional<std::string> MissionManager::BadgeKey(const Mission& mission) const {
    const std::string category = m_Missions->CategoryOf(mission);
    if (category == Categories::DailyMission) return Constant::DailyMissionRewardNotification + mission.ClassName();
    if (category.ends_with(Categories::CareerMission))
        return Constant::CareerMissionRewardNotification + mission.ClassName();
    return std::nullopt;
}

void MissionManager::ShowBadgeIfClaimable(const Mission& mission) {
    if (const auto key = BadgeKey(mission); key && mission.IsClaimable())
        m_Badges->setNotificationData(*key, {.showCount = true});
}

void MissionManager::ClearBadge(const Mission& mission) {
    if (const auto key = BadgeKey(mission)) m_Badges->requestToVisitNotificationBadge(*key, false);
}

}  // namespace NORV::Velkor
