/*
 * Shows today's rental car on a full screen and on a small card, both fed by the same rental
 * configuration. When the screen is shown it requests the picture, picks the message, lets the
 * stage handler build its track and starts the countdown. The card refreshes its progress, picture
 * and countdown each time it is enabled.
 */
#include "ui/screens/garage/car_rent_view.h"

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_rental.h"
#include "core/data/variables.h"
#include "economy/data/inventory_information.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/garage/car_rent_stages.h"

namespace NORV::Velkor {
namespace {

DateTime LocalNow() {
    return Asset<DateTimeVariable>()->Value().ToLocalTime();
}

/// Counts down to the last second of the player's day.
Routine UpdateTimer(Ref<Text> timerText) {
    // The end is fixed once, at 23:59:59 local time: started at 22:58:57, the text begins with 1
    // hour, 1 minute and 2 seconds.
    const DateTime expiry = LocalNow().Date().AddDays(1).AddSeconds(-1);
    // The rest is taken from the clock on each pass, so late wake-ups don't add up.
    for (TimeSpan left = expiry - LocalNow(); left >= TimeSpan::Zero(); left = expiry - LocalNow()) {
        timerText->SetText(LocalizedDynamic("Rental Day Left", left.Hours(), left.Minutes(), left.Seconds()));
        co_await Seconds(1);
    }
    timerText->SetText("00:00:00");
}

}  // namespace

void CarRentView::OnViewShown() {
    const Asset<CarRentalConfigData> rentals;
    DownloadBackgroundImage();
    if (rentals->CheckIfCarIsAlreadyPurchased()) {
        rentMessageText->SetText(Localized("You already own this car"));
    } else {
        const int hours = rentals->Value().carRentingSystem.rentalDurationHours;
        rentMessageText->SetText(LocalizedDynamic("Car Rent Message", LocalizedCount(hours, "Count Hour")));
        // Has to follow the rent message, which it replaces once all stages are done.
        CheckForCompletion(CurrentRentalStage());
    }
    carRentStageHandler->InitData(this);
    // Without this, showing the view again would leave two countdowns writing to one text.
    m_Timer.Stop();
    m_Timer = StartRoutine(UpdateTimer(timerText));
}

void CarRentView::DownloadBackgroundImage() {
    const Asset<CarRentalConfigData> rentals;
    const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(rentals->GetCurrentRentCar());
    if (!car) return;
    carText->SetText(car->ShownCarName());
    // The loader goes away only if the picture came.
    backgroundImage->Load("Rental_" + car->carId, rentals->GetCurrentRentRender(),
                          {this, [this](bool hasCome) { loader->SetActive(!hasCome); }});
}

void CarRentView::CheckForCompletion(int stageIndex) {
    // Indices start at 0, so with 5 stages only index 5 means that all are done; any other leaves
    // the message alone.
    if (stageIndex == std::ssize(RentalStages())) rentMessageText->SetText(Localized("All Stages Completed"));
}

void CarRentInformationRectHandler::OnEnable() {
    UpdateProgressBar();
    UpdateCarImage();
    StartRoutine(UpdateTimer(timerText));
}

void CarRentInformationRectHandler::UpdateProgressBar() {
    const int stageCount = std::ssize(RentalStages());
    // Keeps a zero count out of the division below.
    if (stageCount == 0) {
        Log::Warning("Stages list is empty.");
        return progressSlider->SetFillAmount(0);
    }
    // Two of 5 stages done fill 0.4 of the bar, and the text reads "2/5".
    progressSlider->SetFillAmount(static_cast<float>(CurrentRentalStage()) / stageCount);
    progressText->SetText(FormatText("{0}/{1}", CurrentRentalStage(), stageCount));
}

void CarRentInformationRectHandler::UpdateCarImage() {
    const std::string carId = Asset<CarRentalConfigData>()->GetCurrentRentCar();
    if (carId.empty()) return;
    const auto show = [this](SpritePtr sprite) {
        carImage->SetSprite(sprite);
        loadingEngineAnimation->SetActive(false);
    };
    // Kept while the card is enabled; OnDisable drops it, and the next OnEnable asks again.
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(carId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage({this, show});
}

}  // namespace NORV::Velkor
