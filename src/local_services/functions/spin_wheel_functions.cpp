// The daily prize wheel: a ticket pays for a spin, else the day's ladder of prices does, up to the day's maximum.
// Days are UTC days. The day's tally is the server's own; the game reads a copy in its user data. What a free spin
// wins is earned, and passes the bound of the wheel's free spins; a spin paid with a ticket or with currency is the
// player's own spending, and pays its prize whole.

#include <algorithm>

#include "economy/data/reward_event_data.h"
#include "economy/data/spin_wheel_functions.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* TicketContentType = "SpinWheel";

/// Beside the wheel's title data, the odds of its segments: one weight for each of `items`. Without them, or with a
/// count that does not match, every segment is as likely as the next.
struct SpinWheelOdds {
    std::vector<double> weights;
};
DEFINE_JSON(SpinWheelOdds, (), (weights));

std::optional<InventoryItem> HeldTicket(const FunctionCall& call) {
    for (const InventoryItem& stack : call.player.Items()) {
        const CatalogItem* item = call.title.FindItem(stack.Id);
        if (item && item->ContentType == TicketContentType && stack.Amount.value_or(0) > 0) return stack;
    }
    return std::nullopt;
}

int DrawSegment(const FunctionCall& call, const std::vector<std::string>& items) {
    const auto odds = TryFromJson<SpinWheelOdds>(JsonText(call.title.Data(Constant::TitleSpinWheelData)));
    std::vector<double> weights = odds ? odds->weights : std::vector<double>();
    if (weights.size() != items.size() || std::ranges::any_of(weights, [](double w) { return w < 0; }))
        weights.assign(items.size(), 1);
    double total = 0;
    for (const double weight : weights) total += weight;
    if (total <= 0) return call.RandomRange(0, static_cast<int>(items.size()));

    double roll = call.RandomFraction() * total;
    for (int index = 0; index < std::ssize(weights); ++index) {
        if (roll < weights[index]) return index;
        roll -= weights[index];
    }
    return static_cast<int>(items.size()) - 1;
}

/// The day's tally, as it is kept for the server and for the game to read.
void WriteTally(FunctionCall& call, const SpinWheelDayTally& tally) {
    call.player.Write(DataKind::Server, Constant::UserDataSpinWheel, tally);
    call.player.Write(DataKind::User, Constant::UserDataSpinWheel, tally);
}

enum class LadderSpin {
    /// Past the day's maximum: no spin.
    Refused,
    /// Paid at the ladder's price.
    Priced,
    /// One of the day's spins that cost nothing.
    Free,
};

/// Charges the ladder's price of the day's next spin and counts it.
LadderSpin PayFromLadder(FunctionCall& call, const SpinWheelTitleData& wheel) {
    const std::string today = call.now.ToString(Constant::SpinWheelDatePattern);
    auto tally = call.player.Read<SpinWheelDayTally>(DataKind::Server, Constant::UserDataSpinWheel);
    // A day tallied on a clock ahead of time (the services once started on a wrong clock) is today's, and is kept
    // as today's even by a refused spin, so that the next day starts the ladder afresh.
    const std::optional<DateTime> tallied = DateTime::ParseExact(tally.Date, Constant::SpinWheelDatePattern);
    if (tallied && *tallied > call.now) {
        tally.Date = today;
        WriteTally(call, tally);
    }
    if (tally.Date != today) tally = {.Spin = 0, .Date = today};
    if (tally.Spin >= wheel.maxSpinPerDay) return LadderSpin::Refused;

    // A spin beyond the ladder's end costs nothing, as the game counts it.
    const bool isFree = wheel.IsFreeSpin(tally.Spin);
    if (!isFree) {
        const SpinPrice& price = wheel.spins[tally.Spin];
        const CatalogItem* currency = call.title.FindItemOrCurrency(price.currencyItemId);
        Require(currency && currency->ContentType == Constant::CurrencyContentType, "The wheel's price is no currency");
        call.player.Take(currency->Id, price.currencyValue);
    }
    ++tally.Spin;
    WriteTally(call, tally);
    return isFree ? LadderSpin::Free : LadderSpin::Priced;
}

SpinWheelResult SpinWheel(FunctionCall& call) {
    const auto wheel = call.title.Read<SpinWheelTitleData>(Constant::TitleSpinWheelData);
    Require(!wheel.items.empty(), "The wheel has no segments");

    SpinWheelResult result;
    const std::optional<InventoryItem> ticket = HeldTicket(call);
    if (ticket) call.player.Take(ticket->Id, 1);
    // A ticket is the player's own, earned, bought or given: its spin is spent as a priced one is.
    const LadderSpin spin = ticket ? LadderSpin::Priced : PayFromLadder(call, wheel);
    if (spin == LadderSpin::Refused) {
        result.errorCode = NorvFunctionErrorCode::NotValidArgumentParameter;
        result.errorMessage = "Your Daily Max Spin Reached";
        return result;
    }

    result.RewardItemId = wheel.items[DrawSegment(call, wheel.items)];
    if (spin == LadderSpin::Free) {
        // Past the bound, the prize is owed: it comes with the next free spin or sign-in that has room for it.
        const Payout prize = EarningsGovernor::Unpacked(call.title, result.RewardItemId);
        result.grantedItems = EarningsGovernor::Pay(call.realm, call.player, Earning::SpinWheel, prize).granted;
    } else {
        result.grantedItems = call.player.Grant(result.RewardItemId);
    }
    result.updatedCurrency = call.Balances();
    return result;
}

}  // namespace

void RegisterSpinWheelFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionSpinWheel, SpinWheel);
}

}  // namespace NORV::LocalServices
