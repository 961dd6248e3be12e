/*
 * Drives three popups that celebrate sent gifts, a new level and a new rank. Each fills its rows,
 * cards or badges first, then lays out its animation as tweens and delayed calls whose delays
 * count from one starting moment. They are kept in lists that are killed before a new run, so that
 * a step of an earlier run cannot fire into a later one. The gift popup hides itself; the other
 * two bring in a tap button.
 */
#include "ui/screens/store/celebration_views.h"

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/transform_tweens.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/store/reward_view.h"

namespace NORV::Velkor {
namespace {

/// When the first gift drops out of the opened box.
constexpr float GiftDropAt = 1.5f;
constexpr float GiftInterval = 0.25f;
constexpr float SnapshotTail = 0.5f;

// Empties the caller's list before killing, so the list is not walked while something changes it.
void KillAll(std::vector<Tween>& tweens) {
    for (const Tween& tween : std::exchange(tweens, {})) tween.Kill();
}

// Falls back to itemName when the entry has no titles or the lookup gives an empty text.
std::string TitleOf(const Inventory& entry) {
    const std::string title =
        entry.title.empty() ? std::string() : CatalogTitle(entry.title, Localization::LanguageCode());
    return title.empty() ? entry.itemName : title;
}

}  // namespace

// A row may be filled again, so the earlier picture is released before its handle is replaced. The
// row stays transparent until ShowItem fades it in.
void GiftFeedbackItem::Initialize(const Inventory& item) {
    if (m_InventoryInformation) m_InventoryInformation->ReleaseInventoryImage();
    m_RewardInventoryItem = item;
    rewardCount->SetText("X " + std::to_string(item.count));
    rewardName->SetText(TitleOf(item));
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(item.itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) { rewardIcon->SetSprite(sprite); }});
    tweenCanvasGroup->SetAlpha(0);
}

void GiftFeedbackItem::KillTweens() {
    KillAll(m_GiftItemTweens);
}

// Sets the start pose at once and brings the row in after the delay. The falling rect lies inside
// the turning one, so at 90 degrees its offset of 1500 points sideways, and the row swings into
// place as both reach zero.
void GiftFeedbackItem::ShowItem(float delay) {
    Object().SetActive(true);
    tweenCanvasGroup->SetAlpha(0);
    tweenRectTransform->SetAnchoredPosition({0, 1500});
    tweenRectParentTransform->SetRotation(90);
    KillTweens();
    // Later rows sound higher: a delay of 1.5 gives 1.15, and 1.75 gives 1.175.
    const float pitch = 1 + 0.1f * delay;
    m_GiftItemTweens = {
        Tweens::DelayedCall(
            delay,
            {this, [this, pitch] { SoundEvent(InterfaceSounds::Slam).PlayOneShot(Object().Position(), 1, pitch); }}),
        Tweens::Fade(tweenCanvasGroup, 1, 0.5f).SetDelay(delay).SetEase(Ease::OutSine),
        Tweens::AnchoredMove(tweenRectTransform, {}, 0.5f).SetDelay(delay).SetEase(Ease::OutSine),
        Tweens::Rotate(tweenRectParentTransform, 0, 0.5f).SetDelay(delay).SetEase(Ease::OutQuad),
    };
}

void GiftFeedbackItem::OnDisable() {
    KillTweens();
    LetGoOfPicture(m_InventoryInformation);
}

void GiftFeedbackView::OnViewShown() {
    RefuseWithoutRewards(*this);
}

// Equal items are not merged here, so each reward gets its own row. Rows are only added, which
// fits a view that BuildGiftFeedbackView marks destroyOnHide.
void GiftFeedbackView::OnDataShown(const GiftFeedbackViewData& data) {
    m_LowPassSnapshot.Play(&Object());
    SoundEvent(InterfaceSounds::Popup).PlayOneShot(Object().Position());
    for (const Inventory& reward : data.rewardClaimedArg.rewards) {
        const Ref<SceneObject> row = Copy(*giftItem, itemParent);
        m_GiftItems.push_back(row->GetComponent<GiftFeedbackItem>());
        m_GiftItems.back()->Initialize(reward);
    }
    ShowItems();
}

// With three gifts the rows start at 1.5, 1.75 and 2 seconds, the lid closes at 3 and the box
// leaves at 4.
void GiftFeedbackView::ShowItems() {
    KillAll(m_GiftItemTweens);
    for (size_t i = 0; i < m_GiftItems.size(); ++i) m_GiftItems[i]->ShowItem(GiftDropAt + GiftInterval * i);
    m_GiftItemTweens.push_back(Tweens::Rotate(giftCapRect, 53, 0.5f).SetDelay(GiftDropAt).SetEase(Ease::OutBack));

    // Half a second after the last row lands: for three gifts 4 * 0.25 + 0.5 + 1.5 = 3, where the
    // last row lands at 2 + 0.5.
    const float closeAt = (m_GiftItems.size() + 1) * GiftInterval + 0.5f + GiftDropAt;
    const Ref<RectTransform> rows = &RectTransform::Of(*itemParent);
    m_GiftItemTweens.push_back(Tweens::AnchoredMove(rows, rows->AnchoredPosition() + Vector2(0, -100), 0.3f)
                                   .SetDelay(closeAt)
                                   .SetEase(Ease::OutSine));
    m_GiftItemTweens.push_back(Tweens::Rotate(giftCapRect, 0, 0.5f).SetDelay(closeAt).SetEase(Ease::OutExpo));

    const float leaveAt = closeAt + 1;
    const Vector2 target = boxEndPointTargetRect->WorldPosition();
    m_GiftItemTweens.push_back(
        Tweens::WorldMove(giftBoxAnimationRect, target, 0.35f).SetDelay(leaveAt).SetEase(Ease::InSine));
    m_GiftItemTweens.push_back(
        Tweens::Rotate(giftBoxAnimationRect, -360, 0.35f).SetDelay(leaveAt).SetEase(Ease::InSine));
    m_GiftItemTweens.push_back(
        Tweens::Scale(&giftBoxAnimationRect->Object(), 0.2f, 0.5f).SetDelay(leaveAt).SetEase(Ease::OutSine));
    m_GiftItemTweens.push_back(Tweens::Fade(giftBoxCanvasGroup, 0, 0.5f).SetDelay(leaveAt).SetEase(Ease::OutSine));
    m_GiftItemTweens.push_back(
        Tweens::DelayedCall(leaveAt - 0.2f, {this, [] { SoundEvent(InterfaceSounds::SlideOut).PlayOneShot(); }}));
    // Hiding starts as the box takes off, so the flight plays on meanwhile. The tweens are
    // therefore killed in OnViewHideOver and not already in OnViewHidden.
    m_GiftItemTweens.push_back(Tweens::DelayedCall(leaveAt, {this, [this] { Hide(false, false); }}));
}

void GiftFeedbackView::OnViewHidden() {
    CallAfter(SnapshotTail, {this, [this] { m_LowPassSnapshot.Stop(true); }}, TimeKind::Real);
}

void GiftFeedbackView::OnViewHideOver() {
    KillAll(m_GiftItemTweens);
}

// Keeps the order of first appearance. The sum is in the pair's second, while the entry's own
// count stays that of its first appearance: 2 of A, 1 of B and 3 of A give A with 5 and B with 1.
std::vector<std::pair<Inventory, int>> MergeRewards(const std::vector<Inventory>& rewards) {
    std::vector<std::pair<Inventory, int>> merged;
    for (const Inventory& reward : rewards) {
        const auto same =
            std::ranges::find(merged, reward.itemId, [](const auto& entry) { return entry.first.itemId; });
        if (same == merged.end()) {
            merged.emplace_back(reward, reward.count);
        } else {
            same->second += reward.count;
        }
    }
    return merged;
}

// Gives nullopt when there are cars but none has a title to show. OnDataShown passes the unmerged
// rewards, so a car listed twice is named twice.
std::optional<std::string> LevelUpTitle(const std::vector<Inventory>& rewards) {
    const auto isCar = [](const Inventory& reward) { return reward.contentType == "Car"; };
    if (std::ranges::none_of(rewards, isCar)) return Localized("Level Up congratulation Message");
    // The names follow the sentence on its line, however many cars the level brings: a line for each would push the
    // cards and the tap down over the home screen's buttons. The cards name each car again.
    std::string names;
    for (const Inventory& reward : rewards) {
        // In the language of the cards below, which name each car in it.
        const std::string name = isCar(reward) ? CatalogTitle(reward.title, Localization::LanguageCode()) : "";
        if (name.empty()) continue;
        if (!names.empty()) names += Localized("List Separator");
        names += name;
    }
    if (names.empty()) return std::nullopt;
    return Localized("New cars are available in car gallery") + " <color=yellow><b>" + names + "</b></color>";
}

void LevelUpView::OnDataShown(const LevelUpViewData& data) {
    m_LowPassSnapshot.Play(&Object());
    SoundEvent(InterfaceSounds::LevelUp).PlayOneShot(Object().Position());
    m_HideCallBack = HideCallback();
    oldLevelText->SetText(data.oldLevel);
    newLevelText->SetText(data.newLevel);
    if (topBarView) topBarView->Show(TopBarViewData{.baseView = this, .isViewNotStackable = true});
    // Put out of sight first, so that ShowRewardItems can slide it in after the cards.
    tapButton->SetStateOut();
    if (data.rewards.empty()) return;

    for (const Inventory& reward : data.rewards) {
        Log::Info("inventory name is {0} and count is {1}", reward.itemId, reward.count);
    }
    if (const std::optional<std::string> title = LevelUpTitle(data.rewards)) rewardTitleText->SetText(*title);
    CreateAndUpdateItems(MergeRewards(data.rewards));
}

// Reuses the cards of an earlier showing and adds or destroys at the end until both lists are
// equally long, which the last loop relies on. Going from 2 to 4 adds Reward2 and Reward3.
void LevelUpView::CreateAndUpdateItems(const std::vector<std::pair<Inventory, int>>& rewards) {
    while (m_RewardItems.size() < rewards.size()) {
        const Ref<SceneObject> card = Copy(*levelRewardItem, levelRewardParent);
        card->SetName("Reward" + std::to_string(m_RewardItems.size()));
        m_RewardItems.push_back(card->GetComponent<RewardItem>());
    }
    while (m_RewardItems.size() > rewards.size()) {
        m_RewardItems.back()->Object().Destroy();
        m_RewardItems.pop_back();
    }
    for (size_t i = 0; i < rewards.size(); ++i) m_RewardItems[i]->Initialize(rewards[i].first, rewards[i].second);
}

// The popup may have been closed during its entrance; then the cards are not played.
void LevelUpView::OnViewShowOver() {
    if (IsOpen()) ShowRewardItems();
}

void LevelUpView::ShowRewardItems() {
    KillAll(m_Tweens);
    const int count = static_cast<int>(m_RewardItems.size());
    for (int i = 0; i < count; ++i) m_RewardItems[i]->ShowItem(i);
    itemScrollRect->SetHorizontalNormalizedPosition(1);
    tapButton->Object().SetActive(true);
    tapButton->PlayTweenIn(count * RewardCardInterval);
    const Ref<ScrollView> scroll = itemScrollRect;
    // Waits 2 seconds, then scrolls until the tap button starts to come in. If the interval were
    // 0.5, six cards would put that at 3 seconds and the scroll would last 1. The maximum keeps
    // the length from going negative for few cards.
    m_Tweens.push_back(Tweens::Value(this, 1.0f, 0.0f, std::max(count * RewardCardInterval - 2, 0.0f),
                                     [scroll](float position) { scroll->SetHorizontalNormalizedPosition(position); })
                           .SetDelay(2)
                           .SetEase(Ease::InOutSine));
}

void LevelUpView::OnViewHiding() {
    // A popup that is not open goes without its exit.
    m_IsLeaving = IsOpen();
    if (m_IsLeaving) KillAll(m_Tweens);
}

void LevelUpView::OnViewHidden() {
    // The flag is cleared as it is read, so one OnViewHiding allows one exit.
    if (!std::exchange(m_IsLeaving, false)) return;
    SoundEvent(InterfaceSounds::SlideOut).PlayOneShot(Object().Position());
    CallAfter(SnapshotTail, {this, [this] { m_LowPassSnapshot.Stop(true); }}, TimeKind::Real);
    for (size_t i = 0; i < m_RewardItems.size(); ++i) m_RewardItems[i]->HideItem(i * 0.25f);
    tapButton->PlayTweenOut();
    // The member is emptied before the call, so the callback cannot run twice, and one stored
    // during the call is not wiped.
    std::exchange(m_HideCallBack, {})();
}

void RankUpView::OnViewShown() {
    tapToContinueBtn->Object().SetActive(false);
    const Asset<CareerData> careers;
    const int rank = careers->Progression().currentRank;
    const Career* career = careers->ActiveCareer();
    const std::vector<CareerRank> noRanks;
    // Without an active career the empty list makes place hide the four badges.
    const std::vector<CareerRank>& ranks = career ? career->ranks : noRanks;
    const auto place = [&](const Ref<Image>& image, int index) {
        const bool exists = index >= 0 && index < std::ssize(ranks);
        image->Object().SetActive(exists);
        if (!exists) return;
        if (auto badge =
                Asset<CareerBadgeData>()->GetBadgeImage(careers->GetActiveCareerType(), ranks[index].rankLevel)) {
            image->SetSprite(std::move(badge));
        }
    };
    // With currentRank 3 the four badges show indexes 1 to 4, with index 2, the rank just reached,
    // in the middle. Indexes count from zero and the texts from one, so the new rank reads 3. At
    // currentRank 1 the leftmost asks for index -1 and is hidden.
    place(currentRankImage, rank);
    place(nextRankImage, rank + 1);
    place(previousRankImage, rank - 1);
    place(priorPreviousRankImage, rank - 2);
    oldRankText->SetText(std::to_string(rank - 1));
    newRankText->SetText(std::to_string(rank));
    rankUpVfxObject->SetActive(true);
    rankUpBackUpObject->SetActive(false);
    loadingEngineAnimationObject->SetActive(false);
    PlayTimeline();
}

// The badge grows from 0.4 to full size between 0.3 and 0.9 seconds. The tap button comes at 1.5,
// after the badge has come to rest.
void RankUpView::PlayTimeline() {
    KillAll(m_Timeline);
    const Ref<SceneObject> badge = &previousRankImage->Object();
    badge->SetLocalScale(Vector3(0.4f));
    m_Timeline.push_back(Tweens::Scale(badge, 1.0f, 0.6f).SetDelay(0.3f).SetEase(Ease::OutBack));
    m_Timeline.push_back(Tweens::DelayedCall(0.3f, {this, [] { SoundEvent(InterfaceSounds::LevelUp).PlayOneShot(); }}));
    m_Timeline.push_back(Tweens::DelayedCall(1.5f, {this, [this] { tapToContinueBtn->Object().SetActive(true); }}));
}

}  // namespace NORV::Velkor
