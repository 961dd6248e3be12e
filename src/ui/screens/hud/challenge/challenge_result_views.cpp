/*
 * Shows how a challenge ended: a win banner that leads on to a details screen, or a loss banner
 * that leads to a resting result. The banners start slow-motion sequences and move on when one of
 * these reports its end. Payment of a win's rewards may be reported during either winning screen,
 * so the banner hands its paid flag to the details, which listen for the event only if it is still
 * due. The participants' data is shared through the challenge, so it is cleared only by the last
 * screen that reads it, the details or the loss. Those same two screens ask for the room
 * completion check once they are gone.
 */
#include "ui/screens/hud/challenge/challenge_result_views.h"

#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/animation_widgets.h"

#include "core/data/sound_assets.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"

namespace NORV::Velkor {
namespace {

void PlaySound(const char* path, const Component& at) {
    SoundEvent{path}.PlayOneShot(at.Object().Position());
}

// Resets the data on the shared challenge object, so every holder of it loses the participants,
// not just the calling view. Call it only after the names and the time have been read. A null
// challenge is accepted.
void ClearParticipants(const Ref<ChallengeMode>& challenge) {
    if (challenge) challenge->challengeParticipantsData.reset();
}

/// The banner's slow passes begin with the screen; `done` runs when the first of them has ended, once.
void PlaySlowMo(const std::vector<Ref<UITweenSlowMoSequence>>& sequences, Action<> done) {
    for (const Ref<UITweenSlowMoSequence>& sequence : sequences) {
        if (!sequence) continue;
        // The handler is attached before the tween starts, so an early end is not missed. Each
        // sequence gets its own copy, so with three sequences it can be called three times unless
        // the view detaches it or guards against repeats.
        sequence->completed.Add(done);
        if (const Ref<UITweenPreset> preset = sequence->Object().GetComponent<UITweenPreset>()) preset->PlayTweenIn();
    }
}

// Detaches the owner's handlers and leaves the tweens themselves alone. Without this, showing the
// view again would add a second handler to each sequence, and a late end could call into a view
// that is already closing.
void StopSlowMo(const std::vector<Ref<UITweenSlowMoSequence>>& sequences, const Owner& owner) {
    for (const Ref<UITweenSlowMoSequence>& sequence : sequences) {
        if (sequence) sequence->completed.RemoveAll(&owner);
    }
}

/// A win's rewards are shown only once the back-end has paid them; until then the pending line says why not.
void ShowWonRewards(ChallengeModeType type, bool isPaid, const SceneObject& tile, const Ref<SceneObject>& parent,
                    const Ref<Text>& pending) {
    if (pending) pending->Object().SetActive(!isPaid);
    if (isPaid) AddChallengeRewardTiles(type, tile, parent);
}

}  // namespace

// Fractions are cut off, not rounded, and negative times count as zero: 125.9 gives 02:05 and -3
// gives 00:00. Minutes do not roll over into hours, so 3725 seconds reads 62:05.
std::string ChallengeTimeText(double seconds) {
    const long whole = static_cast<long>(std::max(seconds, 0.0));
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

// Reward tiles

void ChallengeRewardItem::Init(const Inventory* item, bool isXp, int xp) {
    // A missing item is treated like experience, so the other branch can rely on a valid pointer.
    // Such a tile shows the xp argument as its count.
    if (isXp || !item) {
        Object().SetActive(true);
        if (rewardItemName) rewardItemName->SetText(Localized("Xp"));
        rewardCount->SetText(std::to_string(xp));
        rewardImage->Object().SetActive(false);
        if (xpIcon) xpIcon->SetActive(true);
    } else {
        // A tile can be initialised again, so the image held for the earlier item is released
        // before the member is overwritten.
        if (m_InventoryInformation) m_InventoryInformation->ReleaseInventoryImage();
        Object().SetActive(true);
        if (xpIcon) xpIcon->SetActive(false);
        const GameInventoryData& inventory = *Asset<GameInventoryData>();
        // The catalogue entry supplies only the name. If it is not found, the error is logged and
        // the count and image are still set from the reward itself.
        if (const Inventory* entry = inventory.GetInventory(item->itemId, false)) {
            ShowEntry(*entry);
        } else {
            Log::Error("inventory with title was not found");
        }
        rewardCount->SetText(std::to_string(item->count));
        m_ItemRewardId = item->itemId;
        m_InventoryInformation =
            Asset<GameInventoryData>()->GetInventoryInformation(item->itemId, ImageType::Thumbnail);
        // The picture may arrive later than the text, so the image object is switched on only when
        // there is a sprite to show.
        m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                       rewardImage->SetSprite(std::move(sprite));
                                                       rewardImage->Object().SetActive(true);
                                                   }});
    }
    SoundEvent{InterfaceSounds::Reward}.PlayOneShotWithParameter(Object().Position(), {{"Enum Value", 0}});
}

// The localised title is preferred, with the item name standing in when the title is empty. If the
// result is empty too, the label keeps its text.
void ChallengeRewardItem::ShowEntry(const Inventory& entry) {
    if (!rewardItemName) return;
    const std::string name =
        entry.title.empty() ? entry.itemName : CatalogTitle(entry.title, Localization::LanguageCode());
    if (!name.empty()) rewardItemName->SetText(name);
}

// Pairs with the image request made in Init. An experience tile never asked for an image, so its
// id stays blank and nothing is released.
void ChallengeRewardItem::OnDestroy() {
    if (!IsBlank(m_ItemRewardId) && m_InventoryInformation) m_InventoryInformation->ReleaseInventoryImage();
}

// Makes one copy of the tile for each inventory reward and, last, one for experience if there is
// any: two rewards and 50 xp give three tiles, two rewards and 0 xp give two. Rewards are looked
// up by the name of the enum value, and a type without an entry gives an empty list. Each call
// adds new copies and removes none, so callers have to see to it that it runs once per payment.
std::vector<Ref<ChallengeRewardItem>> AddChallengeRewardTiles(ChallengeModeType type, const SceneObject& tile,
                                                              const Ref<SceneObject>& parent) {
    std::vector<Ref<ChallengeRewardItem>> tiles;
    const auto& all = Asset<ChallengeRewardsData>()->Value();
    const auto rewards = all.find(EnumName(type));
    if (rewards == all.end()) return tiles;
    const auto add = [&]() -> Ref<ChallengeRewardItem> {
        const Ref<SceneObject> copy = Copy(tile, Placement(parent));
        const Ref<ChallengeRewardItem> item = copy ? copy->GetComponent<ChallengeRewardItem>() : nullptr;
        if (item) tiles.push_back(item);
        return item;
    };
    for (const Inventory& reward : rewards->second.rewards) {
        if (const Ref<ChallengeRewardItem> item = add()) item->Init(&reward, false, 0);
    }
    if (rewards->second.xp > 0) {
        if (const Ref<ChallengeRewardItem> item = add()) item->Init(nullptr, true, rewards->second.xp);
    }
    return tiles;
}

// The winner

void ResultWinnerView::OnDataShown(const ResultWinnerViewData& data) {
    PlaySound(InterfaceSounds::Win, *this);
    m_ChallengeMode = data.challengeMode;
    PlaySlowMo(allSlowMoSequences, {this, &ResultWinnerView::OnSequenceComplete});
    m_IsRewardPaid = false;
    if (!m_ChallengeMode) return;
    challengeNameText->SetText(ChallengeModeTitle(m_ChallengeMode->GetChallengeModeType()));
    // The claim goes out as the challenge ends; its answer comes after this screen.
    ShowWonRewards(m_ChallengeMode->GetChallengeModeType(), false, *challengeRewardItem, challengeRewardItemParent,
                   rewardPendingText);
    Asset<ChallengeRewardsPaidEvent>()->AddListener(this, &ResultWinnerView::OnRewardsPaid);
}

void ResultWinnerView::OnRewardsPaid(ChallengeModeType type) {
    // Payments of other types are not for this screen, and a repeated report would add a second
    // set of tiles.
    if (m_IsRewardPaid || !m_ChallengeMode || m_ChallengeMode->GetChallengeModeType() != type) return;
    m_IsRewardPaid = true;
    ShowWonRewards(type, true, *challengeRewardItem, challengeRewardItemParent, rewardPendingText);
}

// The paid flag travels with the challenge, because a payment already reported here need not be
// reported again. If it is false, the details screen waits for the event itself. Participants are
// left in place, as the completion time is still to be read there.
void ResultWinnerView::OnSequenceComplete() {
    ContextUIManager()->ShowView<ResultDetailsView>(
        ResultDetailsViewData{.challengeMode = m_ChallengeMode, .isRewardPaid = m_IsRewardPaid});
    Hide(false, false);
}

void ResultWinnerView::OnViewHiding() {
    StopSlowMo(allSlowMoSequences, *this);
    Asset<ChallengeRewardsPaidEvent>()->RemoveListener(this, &ResultWinnerView::OnRewardsPaid);
}

// The loser

void ResultLoseView::OnDataShown(const ResultLoseViewData& data) {
    PlaySound(InterfaceSounds::Lose, *this);
    // Hidden on every show, since an earlier loss may have left it on; it appears when the first
    // slow pass ends.
    if (resting) resting->SetActive(false);
    PlaySlowMo(allSlowMoSequences, {this, &ResultLoseView::ShowResting});
    if (!data.challengeMode) return;
    const ChallengeMode& challenge = *data.challengeMode;
    if (challenge.challengeParticipantsData) {
        // Seen from the losing side, the opponent is the winner, so this name goes on both the
        // banner and the resting result.
        const std::string winner = ShownPlayerName(challenge.challengeParticipantsData->opponentUserModel.playerName);
        opponentNameText->SetText(winner);
        if (restingOpponentNameText) restingOpponentNameText->SetText(winner);
    }
    challengeNameText->SetText(ChallengeModeTitle(challenge.GetChallengeModeType()));
    if (restingChallengeNameText) restingChallengeNameText->SetText(challengeNameText->GetText());
    // Comes last because the opponent's name above is read from this data.
    ClearParticipants(data.challengeMode);
}

// Brings in the resting result and starts the delay that closes the view. The running delay
// doubles as the mark that this has been done, so later ends return at the top.
void ResultLoseView::ShowResting() {
    // Every pass reports its end; the first one brings the result.
    if (!IsOpen() || m_AutoHide.IsActive()) return;
    // Without a resting object there is nothing more to show, so the view closes as soon as the
    // first pass ends.
    if (!resting) return Hide(false, false);
    resting->SetActive(true);
    if (const Ref<UITweenPreset> fade = resting->GetComponent<UITweenPreset>()) fade->PlayTweenIn();
    m_AutoHide = Tweens::DelayedCall(delayBeforeHide, {this, [this] { Hide(false, false); }}, true);
}

void ResultLoseView::OnTapToContinue() {
    Hide(false, false);
}

void ResultLoseView::OnViewHiding() {
    m_AutoHide.Kill();
    StopSlowMo(allSlowMoSequences, *this);
}

void ResultLoseView::OnViewHideOver() {
    Asset<CheckForChallengeRoomCompletionEvent>()->Raise();
}

// The details

void ResultDetailsView::OnDataShown(const ResultDetailsViewData& data) {
    PlaySound(InterfaceSounds::SlideIn, *this);
    // Stays hidden until the show animation is over, so the prompt does not appear while the
    // screen is still moving in.
    tapToContinue->SetActive(false);
    if (!data.challengeMode) return;
    const ChallengeMode& challenge = *data.challengeMode;
    if (challenge.challengeParticipantsData)
        completedTimeText->SetText(ChallengeTimeText(challenge.challengeParticipantsData->challengeCompleteTime));
    challengeTypeText->SetText(ChallengeModeTitle(challenge.GetChallengeModeType()));
    // Holds the type whose payment is still awaited and is empty when there is nothing to wait
    // for. The listener below is added only in the first case.
    m_Type = data.isRewardPaid ? std::nullopt : std::optional(challenge.GetChallengeModeType());
    ShowWonRewards(challenge.GetChallengeModeType(), data.isRewardPaid, *challengeRewardItem, challengeRewardItemParent,
                   rewardPendingText);
    if (m_Type) Asset<ChallengeRewardsPaidEvent>()->AddListener(this, &ResultDetailsView::OnRewardsPaid);
    // This is the end of the winning path, and the completion time has been read by now, so the
    // shared data can go.
    ClearParticipants(data.challengeMode);
}

void ResultDetailsView::OnRewardsPaid(ChallengeModeType type) {
    // An empty optional is unequal to every type, so this one test turns away both other types and
    // a payment that was already handled. Resetting the member afterwards keeps the tiles from
    // being added twice.
    if (m_Type != type) return;
    m_Type.reset();
    ShowWonRewards(type, true, *challengeRewardItem, challengeRewardItemParent, rewardPendingText);
}

void ResultDetailsView::OnViewShowOver() {
    tapToContinue->SetActive(true);
    m_AutoHide.Kill();
    m_AutoHide = Tweens::DelayedCall(delayBeforeHide, {this, [this] { Hide(false, false); }}, true);
}

void ResultDetailsView::OnTapToContinue() {
    // Switched off at once, so the prompt is gone while the hide animation plays.
    tapToContinue->SetActive(false);
    Hide(false, false);
}

void ResultDetailsView::OnViewHiding() {
    m_AutoHide.Kill();
    // Runs whether or not a listener was added, so a payment reported after this point no longer
    // touches the closing screen.
    Asset<ChallengeRewardsPaidEvent>()->RemoveListener(this, &ResultDetailsView::OnRewardsPaid);
}

void ResultDetailsView::OnViewHidden() {
    PlaySound(InterfaceSounds::SlideOut, *this);
}

void ResultDetailsView::OnViewHideOver() {
    // Raised here and by the losing screen, but not by the winner's banner, since that one leads
    // on to this screen and the result is not over yet.
    Asset<CheckForChallengeRoomCompletionEvent>()->Raise();
}

}  // namespace NORV::Velkor
