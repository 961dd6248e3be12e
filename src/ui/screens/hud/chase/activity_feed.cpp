/*
 * Shows activity records from the network as short-lived cards. The controller gives each record
 * to a free slot, makes a new slot while it may, or else queues the record. A slot picks the card
 * for the record's type, and the card fills itself and runs a timed bar. The bar's end travels
 * back from card to slot to controller, which then gives the freed slot the oldest queued record
 * after a short delay.
 */
#include "ui/screens/hud/chase/activity_feed.h"

#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/canvas/text/markup.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/network_data_helper.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/widgets/shown_player_name.h"

namespace NORV::Velkor {
namespace {

/// Seconds between a slot freeing and it taking the oldest waiting record.
constexpr double QueueDelaySeconds = 0.2;

// Without a network client there is nobody to ask for the name, so "NA" stands in for it.
std::string PlayerName(uint8_t actorId) {
    const auto client = RealtimeMultiplayer::NetworkClientController::Instance();
    return client ? client->GetNetworkDataHelper().GetPlayerName(actorId) : "NA";
}

// Used only for the log message about a type without a card.
const char* ActivityTypeName(GamePlayActivityType type) {
    switch (type) {
        case GamePlayActivityType::GamePlayDuoIconActivity:
            return "GamePlayDuoIconActivity";
        case GamePlayActivityType::GamePlaySinglePlayerActivity:
            return "GamePlaySinglePlayerActivity";
        default:
            return "None";
    }
}

}  // namespace

// The id is an index into the table: 3 gives "local_police". Valid ids run from 1 to 9; 0,
// negative and larger ids give null, which the callers take as a sign to hide the image. New names
// must keep the existing order, since ids come in with the records.
SpritePtr ActivityIcon(int iconId) {
    static constexpr const char* Names[] = {nullptr, "account_circle", "person",    "local_police",   "directions_car",
                                            "gavel", "front_hand",     "lock_open", "no_photography", "photo_camera"};
    if (iconId <= 0 || iconId >= std::ssize(Names)) return nullptr;
    return Kit::IconSprite(Names[iconId]);
}

// A card

void GamePlayActivityUiItem::SetItemData(const GamePlayActivityBase& activity) {
    Object().SetActive(true);
    if (Fill(activity)) {
        // A card is reused, so a bar still running from an earlier record is stopped; otherwise
        // two routines would write to the same image.
        m_Timer.Stop();
        m_Timer = StartRoutine(FillBar());
    }
}

void GamePlayActivityUiItem::ShowCareerIcon(Image& icon, int careerType) const {
    // The career arrives as a plain number. Anything but the two careers with an icon hides the
    // image, so a reused card does not keep the former player's icon.
    const auto career = static_cast<CareerType>(careerType);
    const bool isKnown = career == CareerType::Police || career == CareerType::Drifter;
    icon.Object().SetActive(isKnown);
    if (!isKnown) return;
    icon.SetSprite(ActivityIcon(int(career == CareerType::Police ? IconCollectionType::ActivityIconPolice
                                                                 : IconCollectionType::ActivityIconDrifter)));
    // A career without an entry keeps whatever colour the icon has.
    if (const auto color = careerTypeColors.find(career); color != careerTypeColors.end()) icon.SetColor(color->second);
}

// Fills the bar from 0 to 1 over `animationWaitTimeInSeconds`, then reports the end. With a wait
// of 2 seconds and frames of 0.5, it shows 0.25, 0.5, 0.75 and 1. A wait of 0 skips the loop, so
// nothing is divided by it and the card ends at once.
Routine GamePlayActivityUiItem::FillBar() {
    float elapsed = 0;
    backgroundImage->SetFillAmount(0);
    while (elapsed < animationWaitTimeInSeconds) {
        co_await NextFrame();
        elapsed += Time::Delta();
        // The last frame usually overshoots the wait, hence the clamp.
        backgroundImage->SetFillAmount(Clamp01(elapsed / animationWaitTimeInSeconds));
    }
    OnItemAnimationComplete();
}

void GamePlayActivityUiItem::OnItemAnimationComplete() {
    if (onAnimationComplete) onAnimationComplete();
}

bool DuoIconActivityUiItem::Fill(const GamePlayActivityBase& activity) {
    // The card was chosen by the record's type number; the cast checks that the object really is
    // of that class before its fields are read.
    const auto* duo = dynamic_cast<const GamePlayDuoIconActivity*>(&activity);
    if (!duo) return false;
    // Set as plain text, so markup characters in a player's name are shown and not interpreted.
    sourcePlayerText->SetPlainText(ShownPlayerName(PlayerName(duo->sourcePlayer.actorId)));
    targetPlayerText->SetPlainText(ShownPlayerName(PlayerName(duo->targetPlayer.targetId)));
    ShowCareerIcon(*sourceIcon, duo->sourcePlayer.careerType);
    ShowCareerIcon(*targetIcon, duo->targetPlayer.careerType);
    const SpritePtr action = ActivityIcon(duo->iconId);
    actionIcon->SetSprite(action);
    actionIcon->Object().SetActive(action != nullptr);
    return true;
}

bool PlayerTextActivityUiItem::Fill(const GamePlayActivityBase& activity) {
    const auto* single = dynamic_cast<const GamePlaySinglePlayerActivity*>(&activity);
    if (!single) return false;
    ShowCareerIcon(*playerIcon, single->careerType);
    const SpritePtr icon = ActivityIcon(single->iconId);
    activityIcon->SetSprite(icon);
    activityIcon->Object().SetActive(icon != nullptr);
    // The translated sentence may carry markup of its own, so it is set as rich text and only the
    // name put into it is escaped.
    playerText->SetText(
        LocalizedDynamic(single->localizedTextKey, EscapeMarkup(ShownPlayerName(PlayerName(single->actorId)))));
    return true;
}

// A slot

void GamePlayUiActivityBinder::OnCreate() {
    for (const auto& [type, item] : activityUiItems)
        item->onAnimationComplete = {this, &GamePlayUiActivityBinder::OnAnimationComplete};
}

void GamePlayUiActivityBinder::SetActivityItem(const GamePlayActivityBase& activity) {
    const auto type = static_cast<GamePlayActivityType>(activity.activityType);
    // Checked before anything changes, so a slot that has no card for the type stays free and as
    // it was.
    const auto found = activityUiItems.find(type);
    if (found == activityUiItems.end() || !found->second) {
        return Log::Error("No UI item found for activity type: {0}", ActivityTypeName(type));
    }
    m_ItemInUse = true;
    Object().SetActive(true);
    // A slot holds one card for each type and is reused across types, so the others must be
    // hidden.
    for (const auto& [other, item] : activityUiItems) item->Object().SetActive(other == type);
    m_CurrentActivityUiItem = found->second;
    found->second->SetItemData(activity);
    // Moves the slot behind its siblings in order, so the newest record comes last whichever slot
    // was free.
    Object().SetAsLastSibling();
}

void GamePlayUiActivityBinder::OnAnimationComplete() {
    // The slot is marked free and hidden before the controller hears of it, since the controller
    // hands out only slots that are not in use.
    m_ItemInUse = false;
    if (m_CurrentActivityUiItem) m_CurrentActivityUiItem->Object().SetActive(false);
    Object().SetActive(false);
    if (onItemNotInUse) onItemNotInUse(this);
}

// The feed

void GamePlayUiActivityController::OnCreate() {
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.AddListener(
        this, &GamePlayUiActivityController::OnReceiveGamePlayActivity);
}

void GamePlayUiActivityController::OnDestroy() {
    // The listener goes first, so no record can arrive while the slots are being destroyed.
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.RemoveListeners(this);
    for (const Ref<GamePlayUiActivityBinder>& slot : m_ActivityBinders) {
        if (slot) slot->Object().Destroy();
    }
    m_ActivityBinders.clear();
    m_ActivityInQueue.clear();
}

void GamePlayUiActivityController::OnReceiveGamePlayActivity(GamePlayActivityPtr activity) {
    if (!activity) return;
    if (m_ActivityBinders.empty()) return MakeSlot(*activity);
    // A free slot is preferred to a new one. With a maximum of 3, the first three records showing
    // together each get a slot, and a fourth waits in the queue until one ends.
    for (const Ref<GamePlayUiActivityBinder>& slot : m_ActivityBinders) {
        if (slot && !slot->ItemInUse()) return slot->SetActivityItem(*activity);
    }
    if (std::ssize(m_ActivityBinders) < maxActivityUiItems) return MakeSlot(*activity);
    Log::Info("All activity UI items are in use. Adding activity to queue.");
    m_ActivityInQueue.push_back(std::move(activity));
    // Records come from other players' games; a burst of them must not grow the queue for ever.
    while (m_ActivityInQueue.size() > maxQueuedActivities) m_ActivityInQueue.pop_front();
}

void GamePlayUiActivityController::MakeSlot(const GamePlayActivityBase& activity) {
    // The copy goes under the template's own parent, so it joins the same list.
    const Ref<SceneObject> copy = Copy(*activityBinder, Placement(activityBinder->Parent()));
    const Ref<GamePlayUiActivityBinder> slot = copy->GetComponent<GamePlayUiActivityBinder>();
    // Connected before the slot gets its record, because that starts the bar whose end is reported
    // here.
    slot->onItemNotInUse = {this, &GamePlayUiActivityController::OnItemNotInUse};
    m_ActivityBinders.push_back(slot);
    slot->SetActivityItem(activity);
}

void GamePlayUiActivityController::OnItemNotInUse(Ref<GamePlayUiActivityBinder> slot) {
    if (m_ActivityInQueue.empty()) return;
    // The routine runs on the controller, as the slot has just been made inactive.
    StartRoutine(TakeFromQueue(std::move(slot)));
}

Routine GamePlayUiActivityController::TakeFromQueue(Ref<GamePlayUiActivityBinder> slot) {
    co_await Seconds(QueueDelaySeconds);
    // A record that arrived meanwhile may have taken the slot; it keeps it, and the queue waits for the next one.
    if (m_ActivityInQueue.empty() || !slot || slot->ItemInUse()) co_return;
    // The pointer is copied before the pop, which keeps the record alive while the card reads it.
    const GamePlayActivityPtr oldest = m_ActivityInQueue.front();
    m_ActivityInQueue.pop_front();
    slot->SetActivityItem(*oldest);
}

}  // namespace NORV::Velkor
