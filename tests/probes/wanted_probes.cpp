// The wanted chase. The lines stand in for the alert, capture and busted screens, which raise the same requests.
#include <mutex>
#include <optional>

#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/data/wanted_system_events.h"
#include "online/wanted/game_server_wanted_system_manager.h"
#include "platform/canvas/text.h"
#include "probes/probes.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "world/data/minimap_items.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// What the chase has shown this player so far.
struct Seen : Owner {
    std::optional<PoliceAlertTriggeredEventArgs> alert;
    std::optional<DrifterCapturedByPoliceArgs> capture;
    std::optional<ShowPoliceCaughtDrifterArgs> reward;
    std::optional<bool> chaseAnswer, bustAnswer;
    bool isHideOutShown = false;
    bool isFrozen = false;
    int jailCell = 0;
    int64_t releaseAtTicks = 0;
    int cannotExit = 0;
    /// The hits on the drifter of this officer's chase, as the server last counted them.
    int hits = 0;
};

/// The first error that the wanted chase logged, from any thread.
struct ChaseErrors {
    std::mutex mutex;
    std::string first;
    Log::Sink sink{[this](const LogLine& line) {
        const bool isChase = line.text.find("[WantedSystemManager]") != std::string::npos ||
                             line.text.find("busted reward") != std::string::npos;
        const std::lock_guard lock(mutex);
        if (line.type == LogType::Error && isChase && first.empty()) first = line.text;
    }};
};

ChaseErrors& Errors() {
    static ChaseErrors errors;
    return errors;
}

Seen& Shown() {
    static Seen seen;
    return seen;
}

GameServerWantedSystemManager& Manager() {
    const Ref<GameServerWantedSystemManager> manager = GetManager<GameServerWantedSystemManager>();
    if (!manager) throw ScenarioFailure("there is no wanted system in this scene");
    return *manager;
}

void Listen() {
    Seen& seen = Shown();
    seen = {};
    WantedSystemEventCollection& events = *Asset<WantedSystemEventCollection>();
    events.OnPoliceAlertTriggered.AddListener(
        &seen, [&seen](const PoliceAlertTriggeredEventArgs& alert) { seen.alert = alert; });
    events.OnDrifterCapturedByPolice.AddListener(
        &seen, [&seen](const DrifterCapturedByPoliceArgs& capture) { seen.capture = capture; });
    events.OnShowPoliceCaughtDrifterView.AddListener(
        &seen, [&seen](const ShowPoliceCaughtDrifterArgs& reward) { seen.reward = reward; });
    events.OnWantedDrifterBusted.AddListener(&seen, [&seen] { seen.isFrozen = true; });
    events.OnWantedDrifterReleased.AddListener(&seen, [&seen] { seen.isFrozen = false; });
    events.OnWantedHealthStatusUpdate.AddListener(&seen, [&seen](const WantedHealthStatusUpdateArgs& update) {
        if (!update.isHideView) seen.hits = update.currentTotalPoliceHits;
    });
    events.OnShowCannotExitCarNotification.AddListener(&seen, [&seen] { ++seen.cannotExit; });
    Asset<MiniMapEventCollection>()->OnHideMiniMapItem.AddListener(&seen,
                                                                   [&seen](const HideMiniMapStaticItemArgs& args) {
                                                                       if (args.miniMapItemId == "HideOutDrifter")
                                                                           seen.isHideOutShown = !args.isHideItem;
                                                                   });
}

/// Hooks the jail hand-off of the drifter's career, which the prison takes when it is there.
void ListenToJail() {
    Seen& seen = Shown();
    if (auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>()) {
        drifter->onPlayerArreseted.RemoveAll(&seen);
        drifter->onPlayerArreseted.Add(&seen, [&seen](const DrifterArrestRecord& record, int cell) {
            seen.jailCell = cell;
            seen.releaseAtTicks = record.releaseAtTicks;
        });
    }
}

}  // namespace

void AddWantedProbes(Driver& driver) {
    Listen();
    const Asset<WantedSystemData> wanted;
    driver.AddProbe("wanted.stars", [wanted] { return wanted->Value().drifterConfig.currentHitPoint.stars; });
    driver.AddProbe("wanted.points", [wanted] { return wanted->Value().drifterConfig.currentHitPoint.totalHitPoints; });
    driver.AddProbe("wanted.players", [wanted] { return wanted->Value().wantedPlayers.size(); });
    driver.AddProbe("wanted.chasing", [wanted] { return wanted->Value().policeConfig.isPoliceAlreadyChasing; });
    driver.AddProbe("wanted.hideouts", [] { return Shown().isHideOutShown; });
    // Read as the game holds it: the player is told of a refusal only when he tries to leave.
    driver.AddProbe("wanted.can_exit", [] { return !Manager().IsHeldAtTheWheel(); });
    // How often this player has been told that he can't leave the car while he is wanted.
    driver.AddProbe("wanted.exit_refusals", [] { return Shown().cannotExit; });
    driver.AddProbe("wanted.alert", [] { return Shown().alert ? Shown().alert->drifterHitPointData.stars : 0; });
    driver.AddProbe("wanted.chase_answer", [] { return Shown().chaseAnswer.value_or(false); });
    driver.AddProbe("wanted.capture", [] { return Shown().capture.has_value(); });
    driver.AddProbe("wanted.bust_answer", [] { return Shown().bustAnswer.value_or(false); });
    driver.AddProbe("wanted.frozen", [] { return Shown().isFrozen; });
    driver.AddProbe("wanted.jail_cell", [] { return Shown().jailCell; });
    driver.AddProbe("wanted.reward", [] { return Shown().reward ? Shown().reward->gainedRewards.size() : 0; });
    // Whom the busted-reward screen shows as caught: the drifter's player id, which a guest has without a name.
    driver.AddProbe("wanted.reward_drifter",
                    [] { return Shown().reward ? Shown().reward->drifterProfile.userId : std::string(); });
    driver.AddProbe("wanted.hits", [] { return Shown().hits; });
    // The icon between the two players on the officer's summary of the chase, blank while it is closed.
    driver.AddProbe("wanted.summary_icon", [] {
        const Ref<PoliceCaughtDrifterView> summary =
            ViewManagerOf(ViewLayer::Gameplay)->GetView<PoliceCaughtDrifterView>();
        return summary && summary->IsOpen() ? summary->outcomeIcon->Name() : std::string();
    });
    // Honest play logs no error of the chase.
    Errors();
    driver.AddProbe("wanted.error", [] {
        const std::lock_guard lock(Errors().mutex);
        return Errors().first;
    });

    // "TYPE": points from that source, claimed as a collision with it claims them; the game server pays them only for
    // what it saw the car do.
    driver.AddCommand("wanted gain", [&driver](const Words& words) {
        ListenToJail();
        if (!Manager().OnGainDrifterHitPoints(words.Text(0))) throw ScenarioFailure("no points were claimed");
        driver.Step();
    });
    // Accepts the last alert, as the alert screen does.
    driver.AddCommand("wanted accept", [&driver](const Words&) {
        const auto& alert = Shown().alert;
        if (!alert) throw ScenarioFailure("no alert has come");
        Asset<WantedSystemEventCollection>()->OnPoliceAcceptToChaseDrifter.Raise(
            {alert->drifterActorId, alert->drifterHitPointData.stars, {&Shown(), [](bool isAccepted) {
                                                                           Shown().chaseAnswer = isAccepted;
                                                                       }}});
        driver.Step();
    });
    // Accepts the arrest of the captured drifter, as the capture screen does.
    driver.AddCommand("wanted bust", [&driver](const Words&) {
        const auto& capture = Shown().capture;
        if (!capture) throw ScenarioFailure("no drifter has been captured");
        Asset<WantedSystemEventCollection>()->OnAcceptBustDrifterByPolice.Raise(
            {capture->wantedActorId, false, {&Shown(), [](BustAnswer answer) {
                                                 Shown().bustAnswer = answer == BustAnswer::Made;
                                             }}});
        driver.Step();
    });
}

}  // namespace NORV::Testing
