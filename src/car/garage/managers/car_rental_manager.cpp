/*
 * Runs the daily rental ladder and takes rented cars back. Sign-in data fills the shared rental
 * config, a stage request then either shows an ad or claims the rewards, and the back-end's answer
 * replaces the stored progress. Granted items go into the inventory, and a car among them is
 * unlocked and requested as the selected one. Rented cars are settled when the store data is
 * initialized, and the selected one is checked again whenever the game enters the garage.
 */
#include "car/garage/managers/car_rental_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "services/data/ad_events.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "CarRentalManager";
/// Lets the garage settle before the car in it is exchanged.
constexpr float ReturnDelaySeconds = 1;

// Empty when the player has no stack of the car, and also when RentalEndOf finds no end on it, so
// callers leave both kinds of car alone.
std::optional<DateTime> RentalEnd(const std::string& carId) {
    const InventoryItem* stack = Asset<BackendPlayerInventoryData>()->GetInventoryItem(carId);
    return stack ? RentalEndOf(*stack) : std::nullopt;
}

// Works on its own copy, so the caller has to assign the result. An offer goes only when its end
// lies before now: with now at 1000 ticks, an offer ending at 999 is dropped and one ending at
// 1000 stays.
PlayerCarRentalProgress WithoutExpiredOffers(PlayerCarRentalProgress progress, DateTime now) {
    auto& offers = progress.postRentalExpiryTicks;
    for (const std::string& carId : offers.Keys()) {
        if (offers.at(carId).expiryTicks < now.Ticks()) offers.erase(carId);
    }
    return progress;
}

}  // namespace

void CarRentalManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CarRentalManager::OnBackendLogin);
    Asset(Events::DayComplete)->AddListener(this, &CarRentalManager::OnDayComplete);
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &CarRentalManager::OnCarPurchased);
    Asset<GameStateScriptableEvent>()->AddListener(this, &CarRentalManager::OnGameStateChange);
    // TakeRewards and OnRewardsAdded raise this event themselves, so a car won on the ladder loses
    // its post-rental offer by this route too.
    Asset<UnlockCarsScriptableEvent>()->AddListener(this, &CarRentalManager::DropPostRentals);
    m_Rentals->requestToUpdateStage.Add(this, &CarRentalManager::OnStageRequest);
    // SettleRentedCars looks up the player's stacks to find rental ends, so it waits for the
    // store's signal instead of running at sign-in.
    Asset<StoreData>()->Value().storeDataInitializedAction.Add(this, &CarRentalManager::SettleRentedCars);
}

void CarRentalManager::Tidy() {
    PlayerCarRentalProgress& progress = m_Rentals->Value().playerCarRentalProgress;
    progress = WithoutExpiredOffers(progress, m_Now->Value());
    // A round lasts a day, as the back-end keeps it: one that ends later than a day from now began on a clock ahead of
    // time, and is over there too.
    const DateTime end(progress.roundEndTicks), now = m_Now->Value();
    // At 10:00 on the 5th, a round ending at 09:00 on the 5th or at 11:00 on the 6th sets the
    // stage back to 0, while one ending at 10:00 on the 6th is kept.
    if (end <= now || end > now.AddDays(1)) progress.currentStage = 0;
}

void CarRentalManager::OnBackendLogin(const LoginResult& login) {
    CarRentalWrapper& rentals = m_Rentals->Value();
    if (const std::string* config = login.TitleData.Find(Constant::TitleDataCarRentalConfig)) {
        // The assignment happens only after the parse has returned, so a config that throws while
        // it is read leaves the earlier one in place.
        Log::Guarded(Location, [&] { rentals.carRentingSystem = FromJson<CarRentingSystem>(*config); });
    }
    if (const DataRecord* progress = login.ReadOnlyData.Find(Constant::ReadOnlyCarRentalProgress)) {
        // Progress that cannot be parsed is replaced by an empty one, whereas a sign-in without
        // the record leaves the present progress as it is.
        rentals.playerCarRentalProgress =
            TryFromJson<PlayerCarRentalProgress>(progress->Value).value_or(PlayerCarRentalProgress{});
        Tidy();
    }
}

void CarRentalManager::OnDayComplete() {
    // It may be raised by another listener of the sign-in, before the stored progress has been read here.
    CallAfter(0, {this, [this] { Tidy(); }});
}

void CarRentalManager::OnCarPurchased(const CarPurchaseResponse& purchase) {
    DropPostRentals({purchase.carConfiguration->carId});
}

void CarRentalManager::DropPostRentals(const std::vector<std::string>& carIds) {
    for (const std::string& carId : carIds)
        m_Rentals->Value().playerCarRentalProgress.postRentalExpiryTicks.erase(carId);
}

void CarRentalManager::OnStageRequest(int index, const StageAnswer& respond) {
    // Must come before the comparison below. If the round ran out while the screen was open, a
    // stored stage of 3 becomes 0 here, and a request for stage 0 is let through instead of being
    // refused as already passed.
    Tidy();
    if (index < Progress().currentStage) {
        Log::Error(
            "Current stage is less than player's current progress stage. Current Stage: {}, Player Progress Stage: {}",
            index, Progress().currentStage);
        return respond(false, "Something went wrong");
    }
    const CarRentStage* stage = m_Rentals->GetCarRentStage(index);
    if (!stage) return respond(false, "Something went wrong");
    // GrantRewards gets no index because it sends the whole progress along with the local date.
    stage->requiresAd ? CompleteAdStage(index, respond) : GrantRewards(respond);
}

// The steps run from the bottom up: the ad is shown first, onAdEnded calls the back-end only for a
// rewarded ad, and onAnswer stores the new progress. The callbacks run after this method has
// returned, so respond is taken and captured by value. Each path through them ends in one call of
// respond.
void CarRentalManager::CompleteAdStage(int index, StageAnswer respond) {
    const auto onAnswer = [=, this](const FunctionAnswer<CompleteCarRentalAdStageResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Error in completing the car rental ad stage: {}", answer.Message());
            return respond(false, "Something went wrong");
        }
        if (answer.result.playerCarRentalProgress)
            m_Rentals->Value().playerCarRentalProgress = *answer.result.playerCarRentalProgress;
        // Stages count from 0 in requests but from 1 in the log, so finishing stage 0 is logged as
        // step 1.
        LogStage(index + 1, {});
        respond(true, {});
    };
    const auto onAdEnded = [=, this](bool isShown, bool isRewarded, const std::string&) {
        // An ad left before its end earns nothing, which is no fault.
        if (!isShown || !isRewarded) return respond(false, isShown ? "Ad Closed Early" : "Something went wrong");
        CallWrapped<CompleteCarRentalAdStageResult>(Constant::FunctionCompleteCarRentalAdStage,
                                                    CompleteCarRentalAdStageRequest{.stage = index}, {this, onAnswer});
    };
    Asset<ShowRewardedAdsEvent>()->Raise({.adResponse = {this, onAdEnded},
                                          .placement = "car_rental_stage_" + std::to_string(index),
                                          .forceShowAd = true});
}

void CarRentalManager::GrantRewards(StageAnswer respond) {
    const auto onAnswer = [=, this](const FunctionAnswer<GrantCarRentRewardsResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Error in granting car rent rewards: {}", answer.Message());
            return respond(false, "Something went wrong");
        }
        if (answer.result.playerCarRentalProgress)
            m_Rentals->Value().playerCarRentalProgress = *answer.result.playerCarRentalProgress;
        // Comes after the progress has been replaced, because OnRewardsAdded logs the stage it
        // finds there.
        TakeRewards(answer.result.grantedRewards);
        respond(true, {});
    };
    const GrantCarRentRewardsRequest request{.playerCarRentalProgress = Progress(),
                                             .localDate = m_Now->Value().ToLocalTime().Date()};
    CallWrapped<GrantCarRentRewardsResult>(Constant::FunctionGrantCarRentRewards, request, {this, onAnswer});
}

// Splits the grant in two. A car that is found in the inventory already has its old stack deleted
// before the new one is written, and everything else is simply added. For a grant of a held car
// and some coins, the car takes the first way and the coins the second.
void CarRentalManager::TakeRewards(const std::vector<InventoryItem>& granted) {
    std::vector<InventoryItem> returningCars;
    std::vector<std::string> returningIds;
    std::vector<InventoryItem> others;
    for (const InventoryItem& stack : granted) {
        const Inventory* held = Asset<GameInventoryData>()->GetInventory(stack.Id, true);
        const bool isReturningCar = held && held->contentType == CarContentType;
        (isReturningCar ? returningCars : others).push_back(stack);
        if (isReturningCar) returningIds.push_back(stack.Id);
    }

    // The inventory answers while it applies an operation.
    std::vector<Inventory> rewards;
    // The reference capture depends on this: the callback has to run before the method returns, or
    // it would write to a local that is gone. The check of rewards at the end needs the list
    // filled by then as well.
    const InventoriesAction onAdded{this, [&](const std::vector<Inventory>& added) {
                                        rewards.insert(rewards.end(), added.begin(), added.end());
                                        OnRewardsAdded(added);
                                    }};
    const Asset<ExecuteGameInventoryOperationEvent> inventory;
    if (!returningCars.empty()) {
        inventory->Raise({.deleteIds = returningIds, .location = Location});
        inventory->Overwrite(returningCars, Location, onAdded);
        Asset<UnlockCarsScriptableEvent>()->Raise(returningIds);
    }
    if (!others.empty()) inventory->Add(others, Location, onAdded);
    // Both operations collect into one list, so a mixed grant is shown to the player as a single
    // claim.
    if (!rewards.empty()) Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = rewards});
}

// Called for each inventory operation that answers. When the batch holds no car it only logs, and
// the selection stays as it is.
void CarRentalManager::OnRewardsAdded(const std::vector<Inventory>& rewards) {
    LogStage(Progress().currentStage, rewards);
    std::vector<std::string> carIds;
    for (const Inventory& reward : rewards) {
        if (reward.contentType == CarContentType) carIds.push_back(reward.itemId);
    }
    if (carIds.empty()) return;
    Asset<UnlockCarsScriptableEvent>()->Raise(carIds);
    Asset(Events::GrantCarCharacterIfRequired)->Raise();
    // The car won is the one the player drives on with, at home and in play, as after a purchase.
    Asset(Events::CarSelectionRequest)->Raise(carIds.back());
}

void CarRentalManager::LogStage(int stage, const std::vector<Inventory>& rewards) {
    const Ref<CarConfiguration> car = m_CarContainer->GetCar(m_Rentals->GetCurrentRentCar());
    // The event names today's rental car, so without one nothing is logged.
    if (!car) return Log::Error("Error in Rental Analytic Log Event: today has no rental car.");

    const DateTime now = m_Now->Value().ToLocalTime();
    // Counts to 23:59:59 local time: at 22:29:59 the remaining time is 90 minutes.
    const TimeSpan restOfDay = now.Date().AddDays(1).AddSeconds(-1) - now;
    const size_t stageCount = m_Rentals->Value().carRentingSystem.rentalProgression.stages.size();
    // The float factor keeps the fraction in the progress: step 1 of 4 stages gives 25, and step 1
    // of 3 gives about 33.3. With several rewards only the first is reported.
    Asset<AnalyticsLogEvent>()->Log("car_rental", {{"rental_step", stage},
                                                   {"rental_progress", stage * 100.f / stageCount},
                                                   {"remaining_time", static_cast<float>(restOfDay.TotalMinutes())},
                                                   {"car_name", car->friendlyId},
                                                   {"rental_reward", rewards.empty() ? "" : rewards.front().itemName},
                                                   {"value", rewards.empty() ? 0 : rewards.front().count}});
}

void CarRentalManager::OnGameStateChange(GameState state) {
    const std::string carId = m_SelectedCarId->Value();
    const std::optional<DateTime> end = RentalEnd(carId);
    // Runs on every change of state, but acts only in the garage and only when the selected car
    // has a rental end.
    if (state != GameState::Garage || !end) return;

    Log::Info("found selected rental car {}", carId);
    // A rental is over at its end time, not just after it: with an end of 12:00 the car is taken
    // back at 12:00 exactly. SettleRentedCars compares in the same way.
    if (m_Now->Value() < *end) return Log::Info("Player has a rental car that has not expired yet.");

    m_CarContainer->GetCar(carId)->SetPurchase("");
    SelectCar(m_SelectedCarId->defaultPreferenceValue);
    // The id is read when the delay has passed, not now, so a car picked in between is the one
    // requested.
    CallAfter(ReturnDelaySeconds,
              {this, [this] { Asset(Events::CarSelectionRequest)->Raise(m_SelectedCarId->Value()); }});
    Log::Info("Player has a rental car that expired now so resetting to default car.");
}

// Cars without a rental end are skipped, which leaves the purchase state of cars owned for good
// untouched.
void CarRentalManager::SettleRentedCars() {
    for (const Ref<CarConfiguration>& car : m_CarContainer->CarConfigurations()) {
        const std::optional<DateTime> end = RentalEnd(car->carId);
        if (!end) continue;
        car->SetPurchase(m_Now->Value() < *end ? car->carId : "");
        // Reads the state that SetPurchase has just changed, so the order matters. A running
        // rental keeps its place as the selected car, and an expired one gives way to the default.
        if (!car->isCarPurchased && car->carId == m_SelectedCarId->Value())
            SelectCar(m_SelectedCarId->defaultPreferenceValue);
    }
}

}  // namespace NORV::Velkor
