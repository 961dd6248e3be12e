// Which event of the chase opens which screen. The manager of play asks for this once, in career play; what it keeps
// lives in a component on the manager's object, and goes with it.

#include <deque>

#include "gameplay/career/data/career_data.h"
#include "online/data/wanted_system_events.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/chase/license_views.h"
#include "ui/screens/hud/chase/most_wanted_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/hud/hud_views.h"

namespace NORV::Velkor {
namespace {

/// The state of the requests: the queues of alerts and announcements, and the notices that must not stack.
class ChaseScreenRequests final : public Component {
public:
    // Must run right after the component is added, since the handlers use `m_Manager`, which is
    // null until then.
    void Listen(VelkorUIManager& manager);

private:
    void OnDestroy() override;

    // The gate of most handlers: while the result of play is up, their events are dropped rather
    // than kept for later. The health updates, the most wanted announcements and the licence
    // popups do not ask it.
    bool IsResultShown() const { return m_Manager->IsShowing<GamePlayResultView>(); }
    void OnPoliceAlertTriggered(const PoliceAlertTriggeredEventArgs& alert);
    void ShowNextAlert();
    void OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update);
    void OnMostWanted(const MostGlobalWantedNotificationEventArgs& notice);
    void ShowNextMostWanted();

    Ref<VelkorUIManager> m_Manager;
    Asset<WantedSystemEventCollection> m_Wanted;
    // Read once in Listen, and decides which events are listened to. A later change of career is
    // not noticed here.
    CareerType m_Career = CareerType::None;
    // Kept so that OnDestroy takes the handlers off the same object that Listen put them on, even
    // if the active career has changed since.
    CareerProgressionPtr m_Progression;
    // Alerts that still wait, oldest first. The one on screen has already left the queue.
    std::deque<PoliceAlertTriggeredEventArgs> m_Alerts;
    // True from the moment an alert is handed to its view until ShowNextAlert runs again. While it
    // is true, new alerts only join the queue.
    bool m_IsAlertShown = false;
    std::deque<MostGlobalWantedNotificationEventArgs> m_MostWanted;
    bool m_IsMostWantedShown = false;
    bool m_IsBustedNoticeShown = false;
    bool m_IsEscapeNoticeShown = false;
    // Keeps the warning to one for each spell of being wanted: set when RunFromPoliceView opens,
    // cleared when the stars fall to 0.
    bool m_HasWarnedOfChase = false;
};

// Subscribes in three groups: events that every career hears, then those of the police, then those
// of the drifter. The last two also hook the delegates of the progression, which OnDestroy must
// undo.
void ChaseScreenRequests::Listen(VelkorUIManager& manager) {
    m_Manager = &manager;
    const Asset<CareerData> career;
    m_Career = career->GetActiveCareerType();
    m_Progression = career->Value().playerCareerConfig.playerCareerProgression;
    WantedSystemEventCollection& wanted = *m_Wanted;
    wanted.OnWantedHealthStatusUpdate.AddListener(this, &ChaseScreenRequests::OnWantedHealthStatusUpdate);
    wanted.OnMostGlobalWantedNotification.AddListener(this, &ChaseScreenRequests::OnMostWanted);
    wanted.OnShowDrifterBustedNotification.AddListener(this, [this](const ShowDrifterBustedNotificationArgs& notice) {
        // The order of the two tests matters. `std::exchange` sets the flag and gives its old
        // value, so the first notice sees false and opens, and a second sees true and is dropped.
        // Were it asked before IsResultShown, a notice dropped under the result would leave the
        // flag set with no view to clear it, and no notice would open again.
        if (IsResultShown() || std::exchange(m_IsBustedNoticeShown, true)) return;
        m_Manager->ShowView<BustedNotificationView>(
            BustedNotificationViewData{.bustedPlayerName = notice.drifterName,
                                       .starsAtTimeOfBusted = notice.starsAtTimeOfCompletion,
                                       .onHideView = {this, [this] { m_IsBustedNoticeShown = false; }}});
    });
    // The same pattern with a flag of its own, so a bust on screen does not keep an escape from
    // being told.
    wanted.OnDrifterEscapeFromPolice.AddListener(this, [this](const DrifterEscapeFromPoliceArgs& notice) {
        if (IsResultShown() || std::exchange(m_IsEscapeNoticeShown, true)) return;
        m_Manager->ShowView<DrifterEscapeNotificationView>(DrifterEscapeNotificationViewData{
            .bustedPlayerName = notice.drifterName, .onHideView = {this, [this] { m_IsEscapeNoticeShown = false; }}});
    });

    // Both must hold: the progression is of the police's kind and the active career is the
    // police's. The cast gives null for another kind, and for no progression at all.
    if (auto* police = dynamic_cast<PoliceCareerProgression*>(m_Progression.get());
        police && m_Career == CareerType::Police) {
        wanted.OnPoliceAlertTriggered.AddListener(this, &ChaseScreenRequests::OnPoliceAlertTriggered);
        // Takes out every waiting alert for this drifter and keeps the order of the rest: with
        // drifters 3, 7, 3 in the queue, removing 3 leaves 7. An alert already on screen is not in
        // the queue and stays.
        wanted.OnRemoveDrifterAlertFromPolice.AddListener(this, [this](uint8_t drifter) {
            std::erase_if(m_Alerts, [drifter](const auto& alert) { return alert.drifterActorId == drifter; });
        });
        // The alerts wait while this officer chases, and come again once the chase is over.
        wanted.InvolvedDrifterArrestedOrEscapedByPolice.AddListener(this, &ChaseScreenRequests::ShowNextAlert);
        // Hands on the server's window together with the round trip, since the view needs both to
        // tell how long a tap can still count.
        wanted.OnDrifterCapturedByPolice.AddListener(this, [this](const DrifterCapturedByPoliceArgs& capture) {
            if (IsResultShown()) return;
            m_Manager->ShowView<DrifterCapturedView>(
                DrifterCapturedViewData{.drifterProfile = capture.drifterProfile,
                                        .arrestWindowSeconds = capture.acceptTimeWindow,
                                        .wantedActorId = capture.wantedActorId,
                                        .roundTripSeconds = capture.roundTripSeconds});
        });
        wanted.OnShowPoliceCaughtDrifterView.AddListener(this, [this](const ShowPoliceCaughtDrifterArgs& caught) {
            if (IsResultShown()) return;
            m_Manager->ShowView<PoliceCaughtDrifterView>(
                PoliceCaughtDrifterViewData{.policeProfile = caught.policeProfile,
                                            .drifterProfile = caught.drifterProfile,
                                            .starsAtTimeOfCompletion = caught.starsAtTimeOfCompletion,
                                            .gainedRewards = caught.gainedRewards,
                                            .updatedXp = caught.updatedXp,
                                            .end = caught.end});
        });
        // Not held back by the result, because the progression waits for an answer through
        // `response`. The view gets that action itself, so the answer does not pass through this
        // component again.
        police->checkIdPopupAction.Add(this, [this](const LicenseIdData& license, const Action<bool, bool>& response,
                                                    const Action<>& showAnimationOver) {
            m_Manager->ShowView<PoliceLicenseView>(
                showAnimationOver, {}, PoliceLicenseViewData{.licenseIdData = license, .onCheckIDResponse = response});
        });
    }

    if (auto* drifter = dynamic_cast<DrifterCareerProgression*>(m_Progression.get());
        drifter && m_Career == CareerType::Drifter) {
        wanted.OnWantedPlayerChasing.AddListener(this, [this](const OnWantedPlayerChasingArgs& chasing) {
            // An update with nobody in pursuit must not use up the one warning. A single agent or
            // a single real officer is enough to go on.
            if (chasing.chasingAgentCount == 0 && chasing.chasingRealPoliceCount == 0) return;
            // As with the notices, the result is asked first, so a chase that begins under it does
            // not count as warned.
            if (IsResultShown() || std::exchange(m_HasWarnedOfChase, true)) return;
            m_Manager->ShowView<RunFromPoliceView>();
        });
        // Opens the panel only for a rise: from 2 to 3 stars gives 1 and opens it, while 3 to 3
        // gives 0 and 3 to 2 gives -1, and both return.
        wanted.OnDrifterWantedLevelChanged.AddListener(this, [this](const DrifterWantedLevelChangedEventArgs& level) {
            // Stands before the early return below. A fall from 3 to 0 gives -3 and returns there,
            // so after it the warning would never be armed again.
            if (level.currentWantedStars == 0) m_HasWarnedOfChase = false;
            // A shown panel follows the level by itself.
            if (level.currentWantedStars - level.lastWantedStars < 1 || IsResultShown() ||
                m_Manager->IsShowing<DrifterWantedRankUpView>())
                return;
            m_Manager->ShowView<DrifterWantedRankUpView>(
                DrifterWantedRankUpViewData{.lastWantedStars = level.lastWantedStars,
                                            .currentWantedStars = level.currentWantedStars,
                                            .currentHitPoints = level.currentHitPoints,
                                            .maxHitPoints = level.maxHitPoints});
        });
        wanted.OnShowDrifterBustedView.AddListener(this, [this](const ShowDrifterBustedArgs& busted) {
            if (IsResultShown()) return;
            m_Manager->ShowView<DrifterBustedView>(
                DrifterBustedViewData{.policeProfile = busted.policeProfile,
                                      .drifterProfile = busted.drifterProfile,
                                      .drifterHitPointData = busted.drifterHitPointData});
        });
        // The view answers the progression directly through `response`, as the officer's licence
        // view does.
        drifter->showIdPopupAction.Add(this, [this](const Action<bool>& response) {
            m_Manager->ShowView<DrifterLicenseView>(DrifterLicenseViewData{.onShowIDResponse = response});
        });
        drifter->onDrifterArrested.Add(this, [this] { m_Manager->ShowView<PoliceArrestView>(); });
        // It says that an officer is taking him to the station: in his cell, that is over.
        drifter->onPlayerArreseted.Add(
            this, [this](const DrifterArrestRecord&, int) { m_Manager->HideView<PoliceArrestView>(); });
    }
}

// The progression comes from the career's data and may outlive this component, while its handlers
// hold a pointer to it. Each `Add` on a progression in Listen needs its `RemoveAll` here.
void ChaseScreenRequests::OnDestroy() {
    if (auto* police = dynamic_cast<PoliceCareerProgression*>(m_Progression.get()))
        police->checkIdPopupAction.RemoveAll(this);
    if (auto* drifter = dynamic_cast<DrifterCareerProgression*>(m_Progression.get())) {
        drifter->showIdPopupAction.RemoveAll(this);
        drifter->onDrifterArrested.RemoveAll(this);
        drifter->onPlayerArreseted.RemoveAll(this);
    }
}

// An alert that comes while the result is shown is lost, not queued.
void ChaseScreenRequests::OnPoliceAlertTriggered(const PoliceAlertTriggeredEventArgs& alert) {
    if (IsResultShown()) return;
    // Even a lone alert goes through the queue, so that older ones left waiting are shown before
    // it.
    m_Alerts.push_back(alert);
    if (!m_IsAlertShown) ShowNextAlert();
}

// Runs from three places: a new alert when none is shown, the alert view when it is done, and the
// end of a chase that involved this officer. Each call counts the former alert as finished.
void ChaseScreenRequests::ShowNextAlert() {
    m_IsAlertShown = false;
    // Under the result the queue is left as it is with the flag down, so the next call after it
    // goes on with the oldest.
    if (m_Alerts.empty() || IsResultShown()) return;
    // A copy, because `pop_front` destroys the element that a reference would point to.
    const PoliceAlertTriggeredEventArgs alert = m_Alerts.front();
    m_Alerts.pop_front();
    // Set before the view opens. Were the view to ask for the next alert at once, setting it
    // afterwards would overwrite what that call left.
    m_IsAlertShown = true;
    // An alert may come without a profile; the view then gets an empty one, and the drifter's
    // actor id still tells who is meant.
    m_Manager->ShowView<PoliceWantedAlertView>(
        PoliceWantedAlertViewData{.drifterProfile = alert.drifterProfile.value_or(OnlineUserModel{}),
                                  .drifterActorId = alert.drifterActorId,
                                  .realChasingPlayer = alert.chasingRealPlayers,
                                  .maxRealChasingPlayer = alert.maxChasingRealPlayers,
                                  .executeNextRequest = {this, &ChaseScreenRequests::ShowNextAlert},
                                  .drifterHitPointData = alert.drifterHitPointData});
}

// The same update serves both careers: the police get the panel of the chased drifter, the drifter
// gets the bar of hits taken. With any other career nothing is shown.
void ChaseScreenRequests::OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update) {
    if (m_Career == CareerType::Police) {
        if (update.isHideView) return m_Manager->HideView<DrifterChaseView>();
        // Updates keep coming during a chase. Only the first opens the view, and the later ones
        // must not open it again.
        if (m_Manager->IsShowing<DrifterChaseView>()) return;
        m_Manager->ShowView<DrifterChaseView>(
            DrifterChaseViewData{.drifterProfile = update.drifterProfile,
                                 .wantedPlayerName = update.drifterProfile.playerName,
                                 .wantedStars = update.drifterWantedStars,
                                 .requiredTotalPoliceHits = update.requiredTotalPoliceHits,
                                 .currentTotalPoliceHits = update.currentTotalPoliceHits});
    } else if (m_Career == CareerType::Drifter) {
        if (update.isHideView) return m_Manager->HideView<DrifterHitDataView>();
        // With a total of 0 there is nothing to measure the hits against, so the bar waits for an
        // update that has one. The hide request is handled before this, so it works whatever the
        // total is.
        if (update.requiredTotalPoliceHits == 0 || m_Manager->IsShowing<DrifterHitDataView>()) return;
        m_Manager->ShowView<DrifterHitDataView>(DrifterHitDataViewData{
            .currentHitPoints = update.currentTotalPoliceHits, .totalHitPoints = update.requiredTotalPoliceHits});
    }
}

// Unlike the police alerts, these are queued and shown even while the result is up.
void ChaseScreenRequests::OnMostWanted(const MostGlobalWantedNotificationEventArgs& notice) {
    m_MostWanted.push_back(notice);
    if (!m_IsMostWantedShown) ShowNextMostWanted();
}

// Works through the queue one view at a time. If B and C arrive while A is shown, they wait; the
// end of A opens B, the end of B opens C, and the end of C finds the queue empty and leaves the
// flag down, so that the next notice opens at once.
void ChaseScreenRequests::ShowNextMostWanted() {
    m_IsMostWantedShown = false;
    if (m_MostWanted.empty()) return;
    const MostGlobalWantedNotificationEventArgs notice = m_MostWanted.front();
    m_MostWanted.pop_front();
    m_IsMostWantedShown = true;
    m_Manager->ShowView<MostWantedNotificationView>(
        MostWantedNotificationViewData{.wantedPlayerName = notice.playerName,
                                       .wantedStars = notice.wantedStars,
                                       .executeNextRequest = {this, &ChaseScreenRequests::ShowNextMostWanted}});
}

}  // namespace

// Ties each view type to the function that builds its layout. The handlers above name only the
// type in ShowView, so a new chase view needs its line here too.
void RegisterChaseViews() {
    RegisterView<PoliceWantedAlertView>({ViewLayer::Gameplay}, BuildPoliceWantedAlertView);
    RegisterView<DrifterChaseView>({ViewLayer::Gameplay}, BuildDrifterChaseView);
    RegisterView<DrifterCapturedView>({ViewLayer::Gameplay}, BuildDrifterCapturedView);
    RegisterView<PoliceLicenseView>({ViewLayer::Gameplay}, BuildPoliceLicenseView);
    RegisterView<PoliceCaughtDrifterView>({ViewLayer::Gameplay}, BuildPoliceCaughtDrifterView);
    RegisterView<RunFromPoliceView>({ViewLayer::Gameplay}, BuildRunFromPoliceView);
    RegisterView<DrifterHitDataView>({ViewLayer::Gameplay}, BuildDrifterHitDataView);
    RegisterView<DrifterWantedRankUpView>({ViewLayer::Gameplay}, BuildDrifterWantedRankUpView);
    RegisterView<DrifterLicenseView>({ViewLayer::Gameplay}, BuildDrifterLicenseView);
    RegisterView<PoliceArrestView>({ViewLayer::Gameplay}, BuildPoliceArrestView);
    RegisterView<DrifterBustedView>({ViewLayer::Gameplay}, BuildDrifterBustedView);
    RegisterView<BustedNotificationView>({ViewLayer::Gameplay}, BuildBustedNotificationView);
    RegisterView<DrifterEscapeNotificationView>({ViewLayer::Gameplay}, BuildDrifterEscapeNotificationView);
    RegisterView<MostWantedPlayersView>({ViewLayer::Gameplay}, BuildMostWantedPlayersView);
    RegisterView<MostWantedNotificationView>({ViewLayer::Gameplay}, BuildMostWantedNotificationView);
}

// The component is added and set listening in one step. A second call for the same manager would
// subscribe everything twice.
void ListenForChaseScreens(VelkorUIManager& manager) {
    manager.Object().AddComponent<ChaseScreenRequests>()->Listen(manager);
}

}  // namespace NORV::Velkor
