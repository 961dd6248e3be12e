#pragma once

/// The career part of the HUD, shown in career play. It holds no rules: the role controllers run the stop, the ID
/// check, the arrest, the escort and the jail on the game server, call it through the hooks of the player's career
/// progression, and hear its answers through the request hooks of the same record.
///
/// For the police it offers the stop of a drifter whose counter of hits is full, the ask for the ID while on foot near
/// a player, and the seating of an arrested drifter. Each step with a deadline shows the interaction timer: a panel
/// with the step's message, whole seconds left ("15S") and a draining bar, next to a server timer named
/// "CareerInteractionTimer" that it disposes when it stops, completes or goes away with the HUD.
///
/// For the drifter it answers being stopped, busted, seated and escorted, offers the bribe from the police car, and
/// counts down the jail time.

#include <map>
#include <string>
#include <vector>

#include "core/data/scriptable_timer.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/doors/data/door_events.h"
#include "platform/backend_client/items.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"
#include "ui/data/career_hud_events.h"
#include "ui/screens/hud/career/processing_hold.h"

namespace NORV {
class Button;
class CanvasGroup;
class Image;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class AskForIdCameraUiItem;
class ThreeDButtonAnimator;
class CurrencyScriptableData;
class GamePlayView;
class WantedSystemEventCollection;

/// The stop that the group offers, worked out from the allowance left and the price of a forced stop.
struct StopOffer {
    enum class Kind {
        /// A stop from the allowance.
        Free,
        /// None left and no price to pay: shown, not pressable, with no countdown.
        Unpriced,
        /// Paid in a known currency.
        Priced,
        /// Paid in a currency that has no icon here: the last icon and price stay.
        OtherCurrency
    };
    Kind kind = Kind::Free;
    CurrencyType currency = CurrencyType::Key;
    int price = 0;

    bool IsForced() const { return kind == Kind::Priced || kind == Kind::OtherCurrency; }
    bool IsPressable() const { return kind != Kind::Unpriced; }
};
StopOffer OfferStop(int allowedStops, const std::string& currencyId, int currencyAmount);

/// Where the countdown bar moves in one frame: a tenth of a second's share of the way to the time left, so that it
/// drains smoothly between whole seconds.
float DrainTowards(float value, float secondsLeft, float duration, float frameSeconds);
/// Counts a step's seconds down on a text ("15S", whole seconds left) and a bar that drains smoothly. It counts real
/// time, as the server does, whatever the frames' lengths and the time scale. A countdown that comes back after it was
/// out of sight counts the `secondsLeft` of its step, with the bar at their share of the whole.
Routine CountDownSeconds(Ref<Text> secondsText, Ref<Image> bar, float durationSeconds, float secondsLeft);
inline Routine CountDownSeconds(Ref<Text> secondsText, Ref<Image> bar, float durationSeconds) {
    return CountDownSeconds(std::move(secondsText), std::move(bar), durationSeconds, durationSeconds);
}

class GamePlayCareerGroup final : public Component {
public:
    static constexpr char InteractionTimerId[] = "CareerInteractionTimer";
    static constexpr char JailTimerId[] = "DrifterInJailTimerId";

    Ref<GamePlayView> gamePlayView;

    // The interaction timer.
    Ref<CanvasGroup> timerCanvasGroup;
    Ref<SceneObject> timerParent;
    Ref<Text> timerText, timerMessage;
    Ref<UITweenPreset> timerUITweenPreset;
    Ref<Image> timerSlider;

    // The police side.
    Ref<Button> careerInteractionButton;
    Ref<Image> careerInteractionHighlightedImage;
    SpritePtr stopDrifterSprite;
    Ref<Text> abilityCounterText;
    Ref<SceneObject> askForIdObject;
    Ref<AskForIdCameraUiItem> askForIdCameraUiItem;
    Ref<SceneObject> makeDrifterSitInCarObject;
    std::map<CurrencyType, SpritePtr> currencyIcons;

    // The drifter side.
    /// Says why the driving controls are gone while the police hold the car frozen, until he is let go, seated or
    /// jailed.
    Ref<SceneObject> frozenNotice;
    Ref<SceneObject> jailTimerParent;
    Ref<Text> jailTimerText;
    Ref<SceneObject> bribeButton;
    Ref<Image> bribeCurrencyImage;
    Ref<Text> bribeAmount;
    /// Pinned to the lock game in the jail, and to the door of the cell.
    Ref<ThreeDButtonAnimator> playMiniGameAnimator, prisonCellWatchAdAnimator;
    Ref<Text> playMiniGameText;
    Ref<Image> currencyIconImage;

    // Buttons.
    void OnCareerInteractionBtnClick();
    void OnAskForId();
    void MakeDrifterSitInCar();
    void OnBribe();
    void OnJailTimerClick();
    void OpenCellDoor();
    void PlayMiniGame();

    void InvokeDrifterSitInCarAction();
    void StartInteractionTimer(float durationSeconds, std::string message);
    /// Stops the panel's countdown; `disableTimerUI` also closes the panel.
    void StopTimer(bool disableTimerUI);
    /// Disposes the running interaction timer, then calls back; without a running one nothing happens.
    void StopInteractionTimer(Action<> afterDisposal = {});
    void ManageCareerInteractionButtonState(bool status, bool isInteractable, bool showAbilityCounter);

    bool IsInteractionTimerRunning() const { return m_InteractionTimer && m_InteractionTimer->IsRunning(); }
    bool IsTimerPanelCounting() const { return m_TimerRoutine.IsRunning(); }
    /// The busted panel is up: the jail's pinned buttons wait until it is gone, rather than show between its cards.
    bool IsBustedPanelUp() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Police
    void AddPoliceHooks();
    void RemovePoliceHooks();
    void NotifyPoliceAboutCanStopDrifter(const std::string& drifterName, uint16_t durationSeconds);
    void StopDrifter();
    void OnStopDrifterAnswer(bool isSent, uint16_t durationSeconds);
    void OnNearbyDetectedPlayers(const std::vector<NearbyPlayerData>& players);
    void OnDrifterArrested();
    void OnDrifterSitInCarAnswer(bool isSent, int durationSeconds);
    void OnStopTimer();
    void OnBribeSuccess();
    void OnPoliceReachAtPoliceStation();
    void OnInvestigationOverForPolice();
    void OnInteractionTimerExpire(InteractionTimerType type);
    /// Starts the next step's countdown once the one before is disposed.
    void FollowWithTimer(float durationSeconds, std::string message, const char* logWithoutTimer);

    // The interaction timer
    Routine TimerPanel(float durationSeconds, float secondsLeft, std::string message);
    void OpenTimerPanel();
    void CloseTimerPanel();
    void OnLocalInteractionTimerExpire();
    void OnOtherPlayerChallengeViewOpen(bool isOpen);

    // Drifter
    void AddDrifterHooks();
    void RemoveDrifterHooks();
    void OnDrifterStopped();
    void OnWantedDrifterBusted();
    /// Nobody arrested the frozen drifter: his controls come back.
    void OnWantedDrifterReleased();
    void OnUnfreezeDrifter();
    void OnEscortDrifterToJail(bool isEscorted);
    void DrifterSitInCar();
    void PayBribe();
    void SetPlayerInJail();
    Routine JailCountdown();
    void OnJailTimerComplete();
    void OnReleaseFromJail();
    void OnDoorInteraction(const OnTriggerDoorArg& door);
    void OnCellDoorAd(bool isShown, bool isRewarded);
    void PrepareMiniGameButton();
    void ShowMiniGamePrice(const InventoryItem& price);
    void OnMiniGameUiResult(bool isWon);

    PoliceCareerProgression* Police() const;
    DrifterCareerProgression* Drifter() const;

    Asset<CareerData> m_CareerData;
    Asset<CurrencyScriptableData> m_Currencies;
    Asset<ScriptableTimerManager> m_Timers;
    Asset<WantedSystemEventCollection> m_Wanted;
    /// Raised true when the countdown panel opens and false when it closes.
    Asset<BoolScriptableEvent> onCareerTimerOpen{Events::CareerTimerOpen};

    /// The career the group was made for, and a hold on its progression, which the career data can replace.
    CareerType m_Career = CareerType::None;
    CareerProgressionPtr m_Progression;

    std::vector<NearbyPlayerData> m_NearbyDetectedPlayers;
    ScriptableTimer* m_InteractionTimer = nullptr;
    std::string m_CachedInteractionMessage;
    /// The panel's whole step, and when it ends in unscaled real time: the panel comes back to them when the HUD does.
    float m_TimerPanelSeconds = 0;
    double m_TimerPanelEndsAt = 0;
    RoutineHandle m_TimerRoutine;
    /// Counts the countdowns that wait for the one before them to go, and the stops that cancel them.
    int m_TimerFollows = 0;
    bool m_ShouldUseForceStopDrifter = false;
    CurrencyType m_ForceStopDrifterCurrencyType = CurrencyType::Key;
    int m_ForceStopDrifterCurrencyAmount = 0;
    ProcessingHold m_StopSpinner, m_BribeSpinner;

    ScriptableTimer* m_JailTimer = nullptr;
    RoutineHandle m_JailReleaseTimerRoutine;
    bool m_AlreadySetTriggerDoorEvent = false;
    /// The drifter-only door whose trigger the player stands in.
    std::optional<DoorIdentity> m_CachedDoor;
    Ref<SceneObject> m_PlayMiniGameTransform;
    ProcessingHold m_MiniGameSpinner;
};

/// The time left in jail as the panel writes it: hours (of the day), minutes and seconds, "01 H : 05 M : 09 S" with
/// the letters smaller, as the jail screen beside it writes its own.
std::string JailClock(TimeSpan left);

}  // namespace NORV::Velkor
