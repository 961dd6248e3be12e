/*
 * Finds the function or script that a request names, runs its body inside one database transaction
 * and turns what the body throws into the answer the game receives. The tables are filled through
 * `Add` and `AddScript` first; both forms of `Execute` only read them. A body works through the
 * `FunctionCall` it is handed, whose helpers draw odds and count stored bytes against an address.
 * Failures travel as exceptions through `Transact`, so the writes are undone before an error
 * answer is built.
 */
#include "local_services/backend/cloud_functions.h"

#include "backend/data/security_utils.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/storage/database.h"
#include "local_services/storage/store_bound.h"

#include <random>

namespace NORV::LocalServices {
namespace {

constexpr std::string_view DeveloperSuffix = " Dev";

/// Odds are drawn apart from the game's own generator, which a player can seed.
std::mt19937_64& Generator() {
    // One generator per thread, seeded at that thread's first draw, so concurrent calls share no
    // state and need no lock.
    thread_local std::mt19937_64 generator{std::random_device()()};
    return generator;
}

// Codes without a case of their own become `BackendError`. `OutOfSpace` does not reach this
// mapping from `Execute`, which rethrows it first.
NorvFunctionErrorCode FunctionCodeOf(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::InsufficientFunds:
            return NorvFunctionErrorCode::NotEnoughCurrency;
        case BackendErrorCode::InvalidParams:
        case BackendErrorCode::ItemNotFound:
        case BackendErrorCode::WrongPrice:
            return NorvFunctionErrorCode::NotValidArgumentParameter;
        default:
            return NorvFunctionErrorCode::BackendError;
    }
}

Json FailureResult(NorvFunctionErrorCode code, const std::string& message) {
    return {{"errorCode", static_cast<int>(code)}, {"errorMessage", message}};
}

Json Unwrap(const Json& parameter, const std::string& securityKey) {
    // Stays outside the `try`: `FunctionFailure` is itself a `std::exception`, so the handler
    // below would turn this answer into `ContextParsingError`.
    if (!parameter.contains("argKey") || !parameter.contains("argData"))
        Fail(NorvFunctionErrorCode::RequireDataParameter, "The argument lacks argKey or argData");
    try {
        return ParseClientJson(
            Velkor::SecurityUtils::DecryptDataWithAes(parameter["argData"], securityKey, parameter["argKey"]));
    } catch (const std::exception&) {
        // One answer for every fault, so that it tells nothing about the padding.
        Fail(NorvFunctionErrorCode::ContextParsingError, "The argument cannot be deciphered");
    }
}

}  // namespace

bool FunctionCall::IsDeveloper() const {
    return title.Lists("DeveloperBackendIDList", player.Id());
}

// Lists each currency type, whether or not the call changed it.
std::vector<Velkor::Currency> FunctionCall::Balances() const {
    std::vector<Velkor::Currency> balances;
    for (const Velkor::CurrencyType type : EnumValues<Velkor::CurrencyType>()) {
        balances.emplace_back(type, player.Amount(Velkor::CurrencyItemId(type)));
    }
    return balances;
}

double FunctionCall::RandomFraction() const {
    return std::uniform_real_distribution<double>()(Generator());
}

int FunctionCall::RandomRange(int min, int max) const {
    // The distribution includes both its ends, hence `max - 1`: a range of 1 to 4 draws 1, 2 or 3.
    // An empty or reversed range yields `min`, because the distribution requires its lower end not
    // to exceed its upper one.
    return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

// Without a store nothing is counted and nothing is refused. Otherwise any verdict but `Taken`
// throws, which ends the function's body and undoes its writes.
void FunctionCall::TakeRoom(std::uint64_t bytes) const {
    if (!store) return;
    if (const StoreVerdict verdict = store->Take(address, bytes); verdict != StoreVerdict::Taken)
        throw Refusal(BackendErrorCode::OutOfSpace, StoreRefusalMessage(verdict));
}

void FunctionCall::GiveRoom(const std::string& ofAddress, std::uint64_t bytes) const {
    if (store) store->GiveBack(ofAddress, bytes);
}

void FunctionCall::CountGrowth(std::int64_t grownBytes) const {
    // The store counts unsigned bytes, so the sign picks the direction: 300 takes 300, -300 gives
    // 300 back, and 0 touches nothing.
    if (grownBytes > 0) {
        TakeRoom(static_cast<std::uint64_t>(grownBytes));
    } else if (grownBytes < 0) {
        GiveRoom(address, static_cast<std::uint64_t>(-grownBytes));
    }
}

// When both addresses are the same the count already stands. Otherwise the bytes leave one address
// and join the other through `Hold`, which, unlike `Take`, has no verdict checked here.
void FunctionCall::TakeOverRoom(const std::string& ofAddress, std::uint64_t bytes) const {
    if (!store || ofAddress == address) return;
    store->GiveBack(ofAddress, bytes);
    store->Hold(address, bytes);
}

void Fail(NorvFunctionErrorCode code, const std::string& message) {
    throw FunctionFailure(code, message);
}

void CloudFunctions::Add(const std::string& name, bool isWrapped, Body body) {
    // `emplace` keeps the first entry, so a repeated name stops registration instead of silently
    // replacing a function.
    if (!m_Functions.emplace(name, Function{isWrapped, std::move(body)}).second)
        throw std::logic_error("The cloud function is registered twice: " + name);
}

// Scripts have a table of their own, so a script may share its name with a function.
void CloudFunctions::AddScript(const std::string& name, Body script) {
    if (!m_Scripts.emplace(name, std::move(script)).second)
        throw std::logic_error("The script is registered twice: " + name);
}

Json CloudFunctions::Execute(FunctionCall& call, const ExecuteFunctionRequest& request,
                             const std::string& securityKey) const {
    std::string name = request.FunctionName;
    // Cuts one suffix, space included: "Consume Inventory Dev" finds "Consume Inventory".
    if (name.ends_with(DeveloperSuffix)) name.resize(name.size() - DeveloperSuffix.size());
    const auto found = m_Functions.find(name);
    if (found == m_Functions.end()) throw Refusal(BackendErrorCode::FunctionNotFound, "No such function: " + name);

    const Function& function = found->second;
    try {
        if (function.isWrapped && !request.Parameter.is_object())
            Fail(NorvFunctionErrorCode::RequireFunctionArgument, "The function needs an argument");
        // Deciphered before the transaction opens, so an unreadable argument fails without
        // touching the database.
        const Json argument = function.isWrapped ? Unwrap(request.Parameter, securityKey) : request.Parameter;
        Json result;
        call.realm.database.Transact([&] {
            // Read before the body runs and inside the same transaction, so that `HeldSince` can
            // tell what this call added from what was owed already.
            const auto owedBefore = EarningsGovernor::OwedNow(call.realm, call.player);
            result = function.body(call, argument);
            // Whatever a call earned past its bounds is listed in its answer, so the game can say that the rest
            // comes later; a function that lists it itself keeps its own list.
            if (!result.is_object() || result.contains(Velkor::Constant::FunctionResultHeldItems)) return;
            const auto held = EarningsGovernor::HeldSince(call.realm, call.player, owedBefore);
            if (!held.empty()) result[Velkor::Constant::FunctionResultHeldItems] = ToJsonTree(held);
        });
        return result;
    } catch (const FunctionFailure& failure) {
        return FailureResult(failure.code, failure.what());
    } catch (const Refusal& refusal) {
        // No room for what the call would keep refuses the call itself, as it refuses any other save.
        if (refusal.error.Code == BackendErrorCode::OutOfSpace) throw;
        return FailureResult(FunctionCodeOf(refusal.error.Code), refusal.what());
    } catch (const JsonError& error) {
        // A typed function reads its record strictly, so a missing or mistyped field ends here as
        // an invalid argument.
        return FailureResult(NorvFunctionErrorCode::NotValidArgumentParameter, error.what());
    }
}

ExecuteScriptResult CloudFunctions::Execute(FunctionCall& call, const ExecuteScriptRequest& request) const {
    const auto found = m_Scripts.find(request.ScriptName);
    if (found == m_Scripts.end())
        throw Refusal(BackendErrorCode::FunctionNotFound, "No such script: " + request.ScriptName);

    // A refusal leaves through `Transact`, then fills `Error` and adds a log entry with the same
    // code and message. Here even `OutOfSpace` becomes the script's error, whereas an unknown
    // script name still throws to the caller.
    ExecuteScriptResult result;
    const auto refuse = [&](const BackendError& error) {
        result.Error = {error.CodeName, error.Message};
        result.Logs.push_back(
            {"The script was refused", {{"apiError", {{"error", error.CodeName}, {"errorMessage", error.Message}}}}});
    };
    try {
        call.realm.database.Transact([&] { result.FunctionResult = found->second(call, request.Argument); });
    } catch (const Refusal& refusal) {
        refuse(refusal.error);
    } catch (const Json::exception&) {
        refuse(BackendError::Make(BackendErrorCode::InvalidParams, "The script's argument has the wrong shape"));
    }
    return result;
}

}  // namespace NORV::LocalServices
