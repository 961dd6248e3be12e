/*
 * Fills the track of rental stages and carries a claim from the tap to its answer. The handler
 * makes one copy of the template per configured stage, and each copy works out from its own index
 * and the current stage whether it is done, current or locked. A claim goes out through the
 * request hook of the shared rental data and comes back to OnClaimed. On success the handler is
 * told the next stage, and it updates the view's message and every item.
 */
#include "ui/screens/garage/car_rent_stages.h"

#include "car/garage/data/car_configuration.h"
#include "economy/data/inventory_information.h"
#include "economy/data/item_count.h"
#include "platform/localization/localization.h"
#include "platform/tween/tween.h"
#include "ui/screens/garage/car_rent_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// A stage may first play a whole rewarded ad, and then ask the back end.
constexpr double AdAndAnswerSeconds = 60;

// Spreads the items evenly from 0 to 1: with 5 stages, index 2 gives 2 / 4 = 0.5. Once all are
// done the index equals the count, and 5 / 4 is clamped to 1. Fewer than two items would mean a
// division by zero or less, so they give 1.
float GetNormalizedPositionForIndex(int index, int totalItems) {
    return totalItems < 2 ? 1 : Clamp01(static_cast<float>(index) / (totalItems - 1));
}

}  // namespace

const std::vector<CarRentStage>& RentalStages() {
    return Asset<CarRentalConfigData>()->Value().carRentingSystem.rentalProgression.stages;
}

int CurrentRentalStage() {
    return Asset<CarRentalConfigData>()->Value().playerCarRentalProgress.currentStage;
}

// Index and stage must be stored before ReInitializeItem, which decides the state from them.
void CarRentStageItem::SetItem(int index, const CarRentStage& stage, Ref<CarRentStageHandler> handler) {
    m_Index = index;
    m_CarRentStage = stage;
    m_CarRentStageHandler = handler;
    Object().SetName(FormatText("Stage{0}", index + 1));
    Object().SetActive(true);
    progressCountText->SetText(std::to_string(index + 1));
    // The last stage has nothing to lead on to: with 5 stages, indices 0 to 3 show the line and
    // index 4 hides it.
    fillProgressBackground->SetAlpha(index + 1 < std::ssize(RentalStages()) ? 1 : 0);
    ReInitializeItem(CurrentRentalStage());

    // A stage with an ad shows the ad's picture and text in place of its reward, even if it has
    // one.
    if (!stage.requiresAd) return SetRewardData();
    ShowPicture(watchAdSprite);
    rewardText->SetText(Localized("Watch Ad"));
}

void CarRentStageItem::ReInitializeItem(int currentStage) {
    // With current stage 2, stages 0 and 1 are done, 2 is current and 3 is locked. A stage that
    // unlocks a car the player owns counts as done wherever it stands, and so can't be current.
    const bool isDone = m_Index < currentStage || CheckForExistingCar();
    const bool isCurrent = m_Index == currentStage && !isDone;
    button->SetInteractable(isCurrent);
    indicatorObject->SetActive(isCurrent);
    currentStageObject->SetActive(isCurrent);
    lockObject->SetActive(!isDone && !isCurrent);
    tickObject->SetActive(isDone);
    disableObject->SetActive(isDone);
    // Goes by the index alone, so an owned car ticks its stage without filling the line.
    fillProgressImage->SetFillAmount(m_Index < currentStage ? 1 : 0);
}

// Shows the last of the stage's rewards, under its catalogue title if the inventory knows the item
// and under the reward's own name if not. Without rewards, a stage that unlocks the car shows
// today's car.
void CarRentStageItem::SetRewardData() {
    if (!m_CarRentStage.rewards.empty()) {
        const Inventory& reward = m_CarRentStage.rewards.back();
        const Inventory* entry = Asset<GameInventoryData>()->GetInventory(reward.itemId, false);
        const std::string title = entry ? CatalogTitle(entry->title, Localization::LanguageCode()) : reward.itemName;
        return ShowReward(reward.itemId, ItemCount(reward.itemId, reward.count, title));
    }
    const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(m_Rentals->GetCurrentRentCar());
    if (m_CarRentStage.unlock && car) ShowReward(car->carId, car->ShownCarName());
}

void CarRentStageItem::ShowReward(const std::string& itemId, const std::string& text) {
    rewardText->SetText(text);
    // Held in a member so that it outlives this call while the picture is on its way.
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, &CarRentStageItem::ShowPicture});
}

void CarRentStageItem::ShowPicture(SpritePtr sprite) {
    rewardImage->SetSprite(sprite);
    loadingEngineAnimation->SetActive(false);
}

bool CarRentStageItem::CheckForExistingCar() const {
    return m_CarRentStage.unlock && m_Rentals->CheckIfCarIsAlreadyPurchased();
}

void CarRentStageItem::OnClaimReward() {
    if (CheckForExistingCar()) return GlobalUI()->ShowToastMessageView("You already own this car");
    if (m_Index < CurrentRentalStage())
        return GlobalUI()->ShowToastMessageView("YOU HAVE ALREADY COMPLETED THIS STAGE", MessageType::Error);

    // Taken before the request, so that even an immediate answer finds a hold to release. A
    // request hook that isn't set also ends in OnClaimed, which releases it.
    m_Spinner.Hold(AdAndAnswerSeconds);
    if (!m_Rentals->requestToUpdateStage) return OnClaimed(false, "Something went wrong");
    m_Rentals->requestToUpdateStage.Invoke(m_Index, {this, &CarRentStageItem::OnClaimed});
}

void CarRentStageItem::OnClaimed(bool isClaimed, const std::string& reason) {
    m_Spinner.Release();
    // Claiming stage 2 makes 3 the current one; after the last stage this equals the number of
    // stages.
    if (isClaimed) return m_CarRentStageHandler->ReinitializeData(m_Index + 1);
    GlobalUI()->ShowToastMessageView(reason,
                                     reason == "Ad Closed Early" ? MessageType::Information : MessageType::Error);
}

void CarRentStageHandler::InitData(Ref<CarRentView> view) {
    m_CarRentView = view;
    // The list is emptied before the copies are destroyed, so a repeated call starts again at
    // index 0.
    for (const Ref<CarRentStageItem>& item : std::exchange(m_Items, {})) item->Object().DestroyNow();
    for (const CarRentStage& stage : RentalStages()) {
        const auto item = Copy(*stageItemTemplate, stageItemTemplate->Parent())->GetComponent<CarRentStageItem>();
        // The list's size before the push is the new item's index.
        item->SetItem(std::ssize(m_Items), stage, this);
        m_Items.push_back(item);
    }
    // Has to follow the loop, since the target position depends on the number of items.
    ScrollToItemFromEnd();
}

void CarRentStageHandler::ScrollToItemFromEnd() {
    // Positions count from the side on which reading begins, so they serve both languages.
    scrollRect->SetHorizontalNormalizedPosition(1);
    SmoothScrollToPosition(GetNormalizedPositionForIndex(CurrentRentalStage(), std::ssize(m_Items)));
}

void CarRentStageHandler::SmoothScrollToPosition(float position) {
    // An earlier glide would otherwise go on setting the position against the new one.
    Tweens::KillAll(this);
    Tweens::Value(this, scrollRect->NormalizedPosition().x, position, scrollDuration, [this](float next) {
        scrollRect->SetHorizontalNormalizedPosition(next);
    }).SetEase(Ease::Linear);
}

void CarRentStageHandler::ReinitializeData(int currentStage) {
    m_CarRentView->CheckForCompletion(currentStage);
    for (const Ref<CarRentStageItem>& item : m_Items) item->ReInitializeItem(currentStage);
}

}  // namespace NORV::Velkor
