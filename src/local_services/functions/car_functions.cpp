/*
 * Handles what a player does with cars: buying them, their parts and characters, upgrading
 * engines, renting by stages, and fitting plates. Handlers check the request against the
 * catalogue, title data and the player's stored items, stop through Require or Fail, then change
 * the player and answer with the new state. Rentals keep two records: the round in server data
 * decides which stage is next, and the read-only progress shows it to the game together with the
 * post-rental offers. PurchaseCar, AdvanceRound and OfferReturnedRentalCars all change that
 * progress, so each reads it again before writing.
 */
#include "car/garage/data/car_functions.h"

#include "car/garage/data/license_plates.h"
#include "car/garage/data/visual_parts.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/engine_lesson_functions.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr char FailStackItemId[] = "engine-failed-stack";
/// Server data: the highest engine level by segment, the present round of rental stages, and the end of the last
/// rental of each car that has had its offer.
constexpr char HighestEngineLevelsKey[] = "HighestEngineLevels";
constexpr char RentalRoundKey[] = "CarRentalRound";
constexpr char RentalOffersKey[] = "CarRentalOffers";
/// Server data: what the skip of the engine lessons has cost.
constexpr char EngineLessonsChargedKey[] = "EngineLessonsCharged";
/// A failed, uninsured upgrade from this level on takes a level away.
constexpr int FirstLevelAtRisk = 4;
/// Time zones reach this far to either side of UTC.
constexpr int WidestTimeZoneHours = 14;

using LevelsBySegment = std::map<std::string, int>;
using TicksByName = std::map<std::string, int64_t>;

// A missing property reads as T{}, so a car without "unlockTime" waits 0 seconds and an engine
// without "insurancePrice" adds nothing for insurance. Display properties that are not an object
// read the same way.
template <class T>
T Property(const CatalogItem& item, const char* key) {
    return item.DisplayProperties.is_object() ? item.DisplayProperties.value(key, T{}) : T{};
}

// Missing data and text that does not parse both give a default progress, so callers need no case
// for a player who has never rented.
PlayerCarRentalProgress StoredRentalProgress(const Player& player) {
    const std::string stored = player.Data(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress).value_or("{}");
    return TryFromJson<PlayerCarRentalProgress>(stored).value_or(PlayerCarRentalProgress{});
}

// Ids come from requests, so the kind is checked before the item is used: a rim's id sent to
// PurchaseCar stops here.
const CatalogItem& ItemOfType(const FunctionCall& call, const std::string& itemId, const char* contentType) {
    const CatalogItem& item = call.title.Item(itemId);
    Require(item.ContentType == contentType, "That item is of another kind");
    return item;
}

int PriceIn(const CatalogItem& item, const std::string& currencyId) {
    for (const CatalogPrice& price : item.PriceOptions) {
        // An option that asks for two currencies together is passed over, since charging one of
        // them would sell the item short. The first single-currency match wins.
        if (price.Amounts.size() == 1 && price.Amounts.front().ItemId == currencyId)
            return price.Amounts.front().Amount;
    }
    Fail(NorvFunctionErrorCode::NotValidArgumentParameter, "The item is not sold for that currency");
}

// Cars

/// A gift that has not been claimed is a stack of the car, but not the car.
std::optional<InventoryItem> CarStack(const Player& player, const std::string& carId) {
    // A player who has just an unclaimed gift of the car gets nothing back here, and so can still
    // buy or rent it.
    for (const InventoryItem& stack : player.Stacks(carId)) {
        if (!stack.StackId.starts_with("gift_donation")) return stack;
    }
    return std::nullopt;
}

/// The car's stack, with no property; a car that has been held before keeps its character.
InventoryItem FreshCarStack(const Player& player, const std::string& carId) {
    // Keeping the stack id makes a purchase or a new rental replace the stack already held. The
    // old display properties are left behind on purpose: a rental end carried over would keep a
    // bought car counted as rented.
    const std::optional<InventoryItem> held = CarStack(player, carId);
    return {.Id = carId, .StackId = held ? held->StackId : NewCarStack, .Amount = 1};
}

// The percentage holds from the moment the rental ends up to, but not including, validDays later.
// With 3 days and an end on Monday at 10:00, it is gone on Thursday at 10:00. A car not held,
// bought outright or still on rental gives 0.
int PostRentalDiscount(const FunctionCall& call, const std::optional<InventoryItem>& stack) {
    const std::optional<DateTime> end = stack ? RentalEndOf(*stack) : std::nullopt;
    const PostRental offer = call.title.Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig).postRental;
    return end && *end <= call.now && call.now < end->AddDays(offer.validDays) ? offer.discountPercent : 0;
}

// A car with an engine level above 0 depends on that level alone, and keys do not get round it. A
// car with engine level 0 passes the first check and is held to the player's level unless paid for
// with keys.
void RequireUnlocked(const FunctionCall& call, const CatalogItem& car, CurrencyType currency) {
    const int engineLevel = Property<int>(car, "engineLevel");
    auto reached = call.player.Read<LevelsBySegment>(DataKind::Server, HighestEngineLevelsKey);
    // A segment with no record reads as 0. The entry that the lookup adds stays in this local
    // copy, which is not written back.
    Require(reached[Property<std::string>(car, "segmentType")] >= engineLevel, "The car needs a higher engine level");
    // Keys open a car ahead of its level.
    Require(engineLevel > 0 || currency == CurrencyType::Key ||
                call.player.Statistic("Level") >= Property<int>(car, "level"),
            "The car needs a higher level");
}

PurchaseCarFunctionResult PurchaseCar(FunctionCall& call, const PurchaseCarV2Request& request) {
    const CatalogItem& car = ItemOfType(call, request.itemId, CarContentType);
    const std::optional<InventoryItem> held = CarStack(call.player, car.Id);
    PurchaseCarFunctionResult result;
    // A held car without a rental end is owned outright. The repeat is answered with that stack
    // and the present balances instead of failing, and nothing is charged.
    if (held && !RentalEndOf(*held)) {
        result.errorCode = NorvFunctionErrorCode::DuplicateApiRequest;
        result.errorMessage = "The car has been bought already";
        result.inventoryItem = *held;
    } else {
        const int discount = request.discountPercentage;
        // The game names the percentage, but it counts just when it equals what PostRentalDiscount
        // works out here. A discounted purchase skips the unlock check; at 0 the full price and
        // the check both apply.
        Require(discount == 0 || discount == PostRentalDiscount(call, held), "The discount is not on offer");
        if (discount == 0) RequireUnlocked(call, car, request.purchaseCurrencyType);
        const std::string currencyId = CurrencyItemId(request.purchaseCurrencyType);
        call.player.Take(currencyId, DiscountedPrice(PriceIn(car, currencyId), discount));

        InventoryItem stack = FreshCarStack(call.player, car.Id);
        // A car bought with coins gets an arrival time, "unlockTime" seconds from now. For other
        // currencies the property is left out, so there is no wait.
        if (request.purchaseCurrencyType == CurrencyType::Coin) {
            stack.DisplayProperties[CarUnlockTimeProperty] =
                call.now.AddSeconds(Property<int>(car, "unlockTime")).Ticks();
        }
        result.inventoryItem = call.player.PutItem(stack);
        // Buying the car uses up its post-rental offer. Without an entry to erase, the progress is
        // left unwritten.
        PlayerCarRentalProgress progress = StoredRentalProgress(call.player);
        if (progress.postRentalExpiryTicks.erase(car.Id) > 0)
            call.player.Write(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress, progress);
    }
    result.updatedCurrency = call.Balances();
    return result;
}

GrantCarCharacterResult GrantCarCharacter(FunctionCall& call, const GrantCarCharacterRequest& request) {
    return {.carInventoryItem = call.player.GiveCarCharacter(request.carInventoryId)};
}

// Parts, rims and characters

bool BelongsIn(const FunctionCall& call, const CatalogItem& item, const std::string& collection) {
    if (item.ContentType == "CarRim") return collection == RimCollectionId;
    if (item.ContentType == "Character") return collection == CharacterCollectionId;
    // A part fits if something the player holds names the collection as its "partCollectionId".
    // The test for an empty id matters because items without that property read as empty and would
    // otherwise match it.
    return item.ContentType == "CarPart" && std::ranges::any_of(call.player.Items(), [&](const InventoryItem& stack) {
               return Property<std::string>(call.title.Item(stack.Id), "partCollectionId") == collection &&
                      !collection.empty();
           });
}

PurchaseInventoryItemResult PurchaseInventoryItems(FunctionCall& call, const PurchaseInventoryRequest& request) {
    const CatalogItem& item = call.title.Item(request.itemId);
    Require(request.itemsToGrant == 1, "These items are sold one at a time");
    Require(BelongsIn(call, item, request.collectionId), "The item does not go into that collection");
    // The catalogue sets the price. The amount in the request has to equal it, so a player is not
    // charged a price other than the one the game sent.
    Require(request.currencyAmount == PriceIn(item, request.currencyId), "The price has changed");
    // Ownership is looked up within the collection, so the same part can be bought again for a
    // different one.
    if (call.player.FindItem(item.Id, request.collectionId)) {
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The item has been bought already");
    }

    call.player.Take(request.currencyId, request.currencyAmount);
    PurchaseInventoryItemResult result;
    result.purchasedInventoryItem = call.player.Grant(item.Id, 1, request.collectionId).front();
    result.updatedCurrency = call.Balances();
    return result;
}

// Engines

std::string SegmentOf(const CatalogItem& engine) {
    return Property<std::string>(engine, "segmentType");
}

int LevelOf(const CatalogItem& engine) {
    return Property<int>(engine, "engineLevel");
}

// Finds an engine by segment and level, which a lost level needs because the request names just
// the current and the next engine. The first match in the catalogue is taken, and the reference
// points into the catalogue.
const CatalogItem& EngineAtLevel(const FunctionCall& call, const std::string& segment, int level) {
    const auto engine = std::ranges::find_if(call.title.Catalog(), [&](const CatalogItem& item) {
        return item.ContentType == CarEngineContentType && SegmentOf(item) == segment && LevelOf(item) == level;
    });
    Require(engine != call.title.Catalog().end(), "There is no engine of that level");
    return *engine;
}

/// Charges for the attempt and rolls it. Fail stacks are spent whatever the outcome; a failure earns one.
bool RollUpgrade(FunctionCall& call, const UpgradeCarEngineRequest& request, const CatalogItem& next,
                 int& answeredStacks) {
    // Insurance is paid in engine tokens together with the attempt: a price of 100 and insurance
    // of 30 take 130.
    const int insurance = request.isInsurance ? Property<int>(next, "insurancePrice") : 0;
    call.player.Take(Constant::EngineTokenId, PriceIn(next, Constant::EngineTokenId) + insurance);

    // Asking to use fail stacks spends all that the player holds; there is no way to spend some of
    // them.
    const int spent = request.failedStackRequest ? call.player.Amount(FailStackItemId) : 0;
    call.player.Take(FailStackItemId, spent);
    auto ratios = call.title.Read<FailedStackRatios>(Constant::TitleDataFailedStack);
    // The chance is in percent. A base of 40 with 3 stacks at 5 each gives 55, so the roll
    // succeeds when the random fraction is below 0.55.
    const float chance =
        Property<float>(next, "upgradeSuccessRatio") + spent * ratios[LevelOf(next)]["failedStackRatio"];
    // A failure on request costs only the one who asks; the engine lessons show one.
    const bool isForcedToFail = request.isEngineFailure && (call.IsDeveloper() || IsLearningTheGame(call));
    if (!isForcedToFail && call.RandomFraction() * 100 < chance) return true;

    // This is the stack earned by the failure, not the player's total. It is granted after the old
    // ones were taken, so it counts from the next attempt on.
    answeredStacks = 1;
    call.player.Grant(FailStackItemId);
    return false;
}

// A forced upgrade skips both the charge and the roll, and may jump to any level of the same
// segment. All others must go up by exactly one level and pass through RollUpgrade, which takes
// the tokens before it rolls.
UpgradeCarEngineFunctionResult UpgradeCarEngine(FunctionCall& call, const UpgradeCarEngineRequest& request) {
    const CatalogItem& current = ItemOfType(call, request.currentEngineItemId, CarEngineContentType);
    const CatalogItem& next = ItemOfType(call, request.carEngine.itemId, CarEngineContentType);
    const std::optional<InventoryItem> held = call.player.FindItem(current.Id);
    const std::string segment = SegmentOf(current);
    // The first upgrade never fails, so the tutorial needs no such right.
    const bool isForced = request.isDebugging && !request.isEngineFailure && call.IsDeveloper();
    Require(held.has_value(), "The player does not have that engine");
    Require(SegmentOf(next) == segment && (isForced || LevelOf(next) == LevelOf(current) + 1),
            "That is not the next engine");

    UpgradeCarEngineFunctionResult result;
    // Counted before the outcome is known, so failed attempts count as well.
    call.player.Tally(EngineUpgradeTally);
    result.isUpgradeSuccess = isForced || RollUpgrade(call, request, next, result.failedStackCount);
    const bool losesLevel = !request.isInsurance && LevelOf(current) >= FirstLevelAtRisk;
    // An uninsured failure at level 4 leaves level 3; at level 3 it leaves level 3, and with
    // insurance level 4 stays 4.
    const int level = result.isUpgradeSuccess ? LevelOf(next) : LevelOf(current) - (losesLevel ? 1 : 0);
    result.currentEngine = *held;
    // The engine is exchanged just when the level changes. After a failure that costs no level,
    // the held stack stays as it is and previousEngine stays unset.
    if (level != LevelOf(current)) {
        call.player.RemoveItem(*held);
        result.previousEngine = held;
        result.currentEngine = call.player.Grant(EngineAtLevel(call, segment, level).Id).front();
    }

    auto reached = call.player.Read<LevelsBySegment>(DataKind::Server, HighestEngineLevelsKey);
    // The record does not go down: falling from 4 to 3 keeps 4, so cars that RequireUnlocked
    // opened stay open. Counting the current level also covers a player whose record is missing or
    // lower than the engine held.
    reached[segment] = std::max({reached[segment], level, LevelOf(current)});
    call.player.Write(DataKind::Server, HighestEngineLevelsKey, reached);
    result.updatedCurrency = call.Balances();
    return result;
}

// Rentals

/// The stages reached in the present round, which begins with its first stage and lasts a day of the server's clock,
/// so that no stage pays twice within 24 hours.
struct RentalRound {
    // The number of stages passed, which is also the index of the next one: at 2, stages[0] and
    // stages[1] are done and stages[2] is due.
    int stage = 0;
    int64_t startedAt = 0;
};
DEFINE_JSON(RentalRound, (), (stage, startedAt));

// A round that is over reads as an empty one at stage 0. Nothing is written here; the old round
// stays stored until AdvanceRound replaces it.
RentalRound PresentRound(const FunctionCall& call) {
    const auto round = call.player.Read<RentalRound>(DataKind::Server, RentalRoundKey);
    // A round never starts after now: one that a clock ahead of time began is over.
    const DateTime startedAt(round.startedAt);
    return round.stage > 0 && startedAt <= call.now && call.now < startedAt.AddDays(1) ? round : RentalRound();
}

/// Moves the round on by one stage, and shows the game where it stands.
PlayerCarRentalProgress AdvanceRound(FunctionCall& call, RentalRound round) {
    // The value before the increment is tested, so just the first stage sets the start. A round
    // begun at 09:00 ends at 09:00 the next day, even if its third stage is passed at 20:00.
    if (round.stage++ == 0) round.startedAt = call.now.Ticks();
    call.player.Write(DataKind::Server, RentalRoundKey, round);
    // Read again so that the post-rental offers kept in the same record survive the write.
    PlayerCarRentalProgress progress = StoredRentalProgress(call.player);
    progress.currentStage = round.stage;
    progress.roundEndTicks = DateTime(round.startedAt).AddDays(1).Ticks();
    call.player.Write(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress, progress);
    return progress;
}

/// The present stage, which must be of the kind asked for.
const CarRentStage& NextStage(const FunctionCall& call, const CarRentingSystem& rentals, const RentalRound& round,
                              bool isAd) {
    // The stage returned is a reference into rentals, so the caller has to keep that object alive
    // for as long as it uses the stage.
    const std::vector<CarRentStage>& stages = rentals.rentalProgression.stages;
    Require(round.stage < std::ssize(stages), "There is no stage left today");
    const CarRentStage& stage = stages[round.stage];
    // Reward stages and ad stages are passed through different functions. Without this check, one
    // could be passed through the function meant for the other.
    Require(stage.requiresAd == isAd, isAd ? "This stage pays a reward" : "This stage is an ad");
    return stage;
}

std::optional<InventoryItem> RentCar(FunctionCall& call, const CarRentingSystem& rentals, DateTime day) {
    const auto* entry = rentals.carRotation.EntryFor(day);
    Require(entry, "No car is for rent today");
    const std::optional<InventoryItem> held = CarStack(call.player, entry->first);
    // A car owned outright must not become a rental. The caller then adds no car, but still pays
    // the stage's other rewards and moves the round on.
    if (held && !RentalEndOf(*held)) return std::nullopt;

    InventoryItem stack = FreshCarStack(call.player, entry->first);
    // The end is stored as text, whereas the unlock time is stored as a number. HoldCarsToNow
    // writes both in the same forms.
    stack.DisplayProperties[CarRentalEndProperty] =
        std::to_string(call.now.AddHours(rentals.rentalDurationHours).Ticks());
    return call.player.PutItem(stack);
}

GrantCarRentRewardsResult GrantCarRentRewards(FunctionCall& call, const GrantCarRentRewardsRequest& request) {
    const auto rentals = call.title.Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig);
    const RentalRound round = PresentRound(call);
    const CarRentStage& stage = NextStage(call, rentals, round, false);
    // The player's own date chooses the car from the rotation, so it is held to days that exist
    // somewhere now. At 20:00 UTC on the 5th the range runs from 06:00 on the 5th to 10:00 on the
    // 6th, and both days pass.
    const DateTime day = request.localDate.Date();
    Require(
        day >= call.now.AddHours(-WidestTimeZoneHours).Date() && day <= call.now.AddHours(WidestTimeZoneHours).Date(),
        "It is not that day anywhere");

    GrantCarRentRewardsResult result;
    Payout payout;
    // Rewards that name the same item are added up, and a negative count adds 0.
    for (const Inventory& reward : stage.rewards) payout[reward.itemId] += std::max(reward.count, 0);
    result.grantedRewards = EarningsGovernor::Pay(call.realm, call.player, Earning::CarRental, payout).granted;
    if (const auto car = stage.unlock ? RentCar(call, rentals, request.localDate) : std::nullopt)
        result.grantedRewards.push_back(*car);

    result.playerCarRentalProgress = AdvanceRound(call, round);
    return result;
}

CompleteCarRentalAdStageResult CompleteCarRentalAdStage(FunctionCall& call,
                                                        const CompleteCarRentalAdStageRequest& request) {
    const auto rentals = call.title.Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig);
    const RentalRound round = PresentRound(call);
    // With 2 stages passed, a request for stage 1 is a repeat, 2 goes on and 3 is refused. Naming
    // the stage keeps a request sent twice from passing two stages.
    if (request.stage < round.stage) Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The stage has been passed");
    Require(request.stage == round.stage, "That is not the next stage");
    // Called for its checks alone: there must be a stage left, and it must be an ad.
    NextStage(call, rentals, round, true);
    return {.playerCarRentalProgress = AdvanceRound(call, round)};
}

// Plates

InventoryItem PutPlateOn(Player& player, InventoryItem plate, const std::string& carFriendlyId) {
    // Starting from an empty object drops the car the plate was on. An empty friendly id therefore
    // leaves the plate on no car.
    plate.DisplayProperties = Json::object();
    if (!carFriendlyId.empty()) plate.DisplayProperties[PlateCarProperty] = carFriendlyId;
    return player.PutItem(std::move(plate), LicensePlateCollectionId);
}

ApplyLicensePlateResult ApplyLicensePlate(FunctionCall& call, const ApplyLicensePlateRequest& request) {
    const CatalogItem& item = ItemOfType(call, request.plateId, "LicensePlate");
    // Cars are matched by the catalogue item's Name(), not by item id, because the request gives
    // the friendly id that is also stored on the plate.
    const bool ownsCar = std::ranges::any_of(call.player.Items(), [&](const InventoryItem& stack) {
        const CatalogItem& owned = call.title.Item(stack.Id);
        return owned.ContentType == CarContentType && owned.Name() == request.carFriendlyId;
    });
    Require(ownsCar, "The player does not own that car");

    std::optional<InventoryItem> plate = call.player.FindItem(item.Id, LicensePlateCollectionId);
    if (!plate) {
        // A plate the player lacks is bought on the spot, provided it is on the list of available
        // plates. A request to remove a plate does not lead to a purchase.
        const auto onSale = call.title.Read<LicensePlateTitleConfig>(Constant::TitleDataLicensePlates).availablePlates;
        Require(!request.removePlate && std::ranges::count(onSale, item.Id) > 0, "The player does not own that plate");
        const std::string currencyId = CurrencyItemId(request.currencyType);
        // A plate with no price options is free. One that has them must be sold for the requested
        // currency, or PriceIn fails before the plate is granted.
        if (!item.PriceOptions.empty()) call.player.Take(currencyId, PriceIn(item, currencyId));
        plate = call.player.Grant(item.Id, 1, LicensePlateCollectionId).front();
    }

    // Our own records say which plate the car carries, whatever the request lists.
    ApplyLicensePlateResult result;
    // A car carries one plate, so other plates that name this car are taken off and returned as
    // affected. A removal leaves them alone, as does the plate being fitted, which is written
    // last.
    for (const InventoryItem& other : call.player.Items(LicensePlateCollectionId)) {
        if (request.removePlate || other.Id == item.Id || CarOfPlate(other) != request.carFriendlyId) continue;
        result.affectedPlateItems.push_back(PutPlateOn(call.player, other, ""));
    }
    result.plateItem = PutPlateOn(call.player, *plate, request.removePlate ? "" : request.carFriendlyId);
    result.updatedCurrency = call.Balances();
    return result;
}

}  // namespace

// No stored progress, or progress that does not parse, counts as still learning, so a new player
// qualifies. RollUpgrade relies on this to allow a failure on request, and PayEngineLessonSkip to
// allow the skip.
bool IsLearningTheGame(const FunctionCall& call) {
    const std::optional<std::string> stored = call.player.Data(DataKind::User, TutorialProgress::Key);
    const auto progress = stored ? TryFromJson<TutorialProgress>(*stored) : std::nullopt;
    return !progress || !progress->isCompleted;
}

UpdatedCurrencyResult PayEngineLessonSkip(FunctionCall& call, const SubtractCurrentRequest& request) {
    Require(IsLearningTheGame(call), "The engine lessons are over");
    // The amount has to be above 0 for a second reason: it is stored below as the mark that the
    // skip was paid, and a stored 0 would not count as paid.
    Require(request.itemId == Constant::EngineTokenId && request.amount > 0, "The lessons charge engine tokens");
    // A skip pays for the failed attempt at the second engine that the lessons show. The sure upgrade to the first,
    // which a skip still performs, pays its own price, so that skipping never costs more than playing.
    bool isLessonPrice = false;
    for (const CatalogItem& second : call.title.Catalog()) {
        // The request names no segment, so the price of any level 2 engine is accepted. Each of
        // those engines needs a price in engine tokens, because PriceIn fails the whole call
        // without one.
        if (second.ContentType != CarEngineContentType || LevelOf(second) != 2) continue;
        isLessonPrice |= request.amount == PriceIn(second, Constant::EngineTokenId);
    }
    Require(isLessonPrice, "That is not what the lessons cost");
    // The lessons are skipped once: a game cut off before it saved the skip asks again, and pays nothing more.
    if (call.player.Read<int>(DataKind::Server, EngineLessonsChargedKey) > 0) return {{}, call.Balances()};
    call.player.Take(Constant::EngineTokenId, request.amount);
    call.player.Write(DataKind::Server, EngineLessonsChargedKey, request.amount);
    return {{}, call.Balances()};
}

void HoldCarsToNow(const Realm& realm, Player& player) {
    // Filled at the first rented car, so the rental configuration is read at most once, and not at
    // all for a player without rentals.
    std::optional<int> rentalHours;
    for (InventoryItem stack : player.Items()) {
        // A car is never on its way for longer than its own wait from now: one bought on a clock ahead of time
        // arrives as one bought now.
        const std::optional<DateTime> arrival = UnlockTimeOf(stack);
        // A stack with no arrival time, or whose item is not in the catalogue, skips this step,
        // since there is no wait to measure it by.
        if (const CatalogItem* car = arrival ? realm.title.FindItem(stack.Id) : nullptr) {
            const DateTime latest = realm.now.AddSeconds(Property<int>(*car, "unlockTime"));
            // With a wait of 600 seconds at 12:00, an arrival at 12:05 stays, and one a year ahead
            // becomes 12:10. Times are brought nearer here, not pushed back.
            if (*arrival > latest) {
                stack.DisplayProperties[CarUnlockTimeProperty] = latest.Ticks();
                player.PutItem(stack);
            }
        }
        // Nor rented for longer than a rental from now: one rented on that clock goes back, and its discount is
        // offered, a rental's length from now where it was a year on.
        const std::optional<DateTime> end = RentalEndOf(stack);
        if (!end) continue;
        if (!rentalHours)
            rentalHours = realm.title.Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig).rentalDurationHours;
        const DateTime latest = realm.now.AddHours(*rentalHours);
        if (*end <= latest) continue;
        stack.DisplayProperties[CarRentalEndProperty] = std::to_string(latest.Ticks());
        player.PutItem(stack);
    }
}

void OfferReturnedRentalCars(const Realm& realm, Player player) {
    // Offers past their expiry are dropped first. Without stored progress there is nothing to
    // drop, and an empty record is not created.
    if (player.Data(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress)) {
        PlayerCarRentalProgress progress = StoredRentalProgress(player);
        auto& offers = progress.postRentalExpiryTicks;
        const size_t count = offers.size();
        for (const std::string& carId : offers.Keys()) {
            if (offers.at(carId).expiryTicks < realm.now.Ticks()) offers.erase(carId);
        }
        if (offers.size() != count) player.Write(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress, progress);
    }
    for (const InventoryItem& stack : player.Items()) {
        const std::optional<DateTime> end = RentalEndOf(stack);
        if (!end || *end > realm.now) continue;
        auto offered = player.Read<TicksByName>(DataKind::Server, RentalOffersKey);
        // The exchange stores this rental's end and returns the one noted before. Equal values
        // mean this rental has had its offer; a later rental of the same car ends at another time
        // and gets a new one.
        if (std::exchange(offered[stack.Id], end->Ticks()) == end->Ticks()) continue;
        // Noted before the pool is searched, so a car that has left the pool is passed over once
        // for this end and not looked up again.
        player.Write(DataKind::Server, RentalOffersKey, offered);

        const auto rentals = realm.title.Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig);
        const RentalRenderUrls* pictures = rentals.carRotation.pool.Find(stack.Id);
        if (!pictures) continue;
        // Read anew for each car, so an offer added earlier in this loop is kept when the next one
        // is written.
        PlayerCarRentalProgress progress = StoredRentalProgress(player);
        // The offer expires validDays after the rental's end, not after this call, which matches
        // the window in which PostRentalDiscount grants the percentage.
        progress.postRentalExpiryTicks[stack.Id] = {end->AddDays(rentals.postRental.validDays).Ticks(),
                                                    pictures->offerCarouselUrl, pictures->offerEnglishUrl,
                                                    pictures->offerArabicUrl};
        player.Write(DataKind::ReadOnly, Constant::ReadOnlyCarRentalProgress, progress);
    }
}

void RegisterCarFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionPurchaseCarV2, PurchaseCar);
    functions.AddWrapped(Constant::FunctionGrantCarCharacter, GrantCarCharacter);
    functions.AddWrapped(Constant::FunctionPurchaseInventoryItems, PurchaseInventoryItems);
    functions.AddWrapped(Constant::FunctionUpgradeCarEngine, UpgradeCarEngine);
    functions.AddWrapped(Constant::FunctionGrantCarRentRewards, GrantCarRentRewards);
    functions.AddWrapped(Constant::FunctionCompleteCarRentalAdStage, CompleteCarRentalAdStage);
    functions.AddPlain(Constant::FunctionApplyLicensePlate, ApplyLicensePlate);
}

}  // namespace NORV::LocalServices
