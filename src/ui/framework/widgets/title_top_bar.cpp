/*
 * Writes the number of purchased cars into a text. It counts once when the listeners are added,
 * and again on each purchase response or UpdateOwnedCarsText event.
 */
#include "ui/framework/widgets/title_top_bar.h"

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_events.h"
#include "platform/canvas/text.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

void TitleTopBar::AddListeners() {
    SetOwnedCarDetails();
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &TitleTopBar::SetOwnedCarDetails);
    Asset(Events::UpdateOwnedCarsText)->AddListener(this, &TitleTopBar::SetOwnedCarDetails);
}

// Mirrors AddListeners; a listener added there needs its removal here.
void TitleTopBar::RemoveListeners() {
    Asset<PurchaseCarResponseScriptableEvent>()->RemoveListener(this, &TitleTopBar::SetOwnedCarDetails);
    Asset(Events::UpdateOwnedCarsText)->RemoveListener(this, &TitleTopBar::SetOwnedCarDetails);
}

void TitleTopBar::SetOwnedCarDetails() {
    const auto isOwned = [](const Ref<CarConfiguration>& car) { return car->isCarPurchased; };
    // Counted afresh from the container instead of adjusted by one, so repeated events cannot make
    // the number drift.
    ownCarCount->SetText(std::to_string(std::ranges::count_if(Asset<CarContainer>()->CarConfigurations(), isOwned)));
    Log::Info("Setting Own Cars : " + ownCarCount->GetText());
}

}  // namespace NORV::Velkor
