#pragma once
/// Cloud functions: the only way in which a game changes its economy or its protected data. Each feature keeps its
/// functions in one file of local_services/functions/, listed in functions/register_functions.cpp.
///
///     ConsumeInventoryResult ConsumeInventory(FunctionCall& call, const ConsumeInventoryRequest& request) {
///         Require(request.amount > 0, "The amount must be positive");
///         call.player.Take(request.itemId, request.amount);
///         return {};
///     }
///     functions.AddWrapped("Consume Inventory", ConsumeInventory);
///
/// A function runs alone, in one transaction, as the signed-in caller. Returning commits, whatever the result's error
/// code; throwing (`Fail`, `Require`, a refusal of `Player`) undoes everything and answers with an error code. It also
/// answers to its name followed by " Dev", which by itself gives no rights: ask `IsDeveloper()`.

#include "backend/data/function_records.h"
#include "local_services/backend/player.h"

#include <functional>
#include <map>
#include <optional>

namespace NORV {
class StoreBound;
}  // namespace NORV

namespace NORV::LocalServices {

using Velkor::NorvFunctionErrorCode;

struct FunctionCall {
    const Realm& realm;
    /// The caller, known from the ticket.
    Player player;
    const TitleContent& title = realm.title;
    DateTime now = realm.now;
    /// The key of the desktop store's receipts.
    std::string storeReceiptKey = {};
    /// Where the call comes from, as limits count it; empty inside the process.
    std::string address = {};
    /// The disk's bound, which what a function adds to the store beyond the caller's own data passes; none in tests
    /// that call functions without a server.
    StoreBound* store = nullptr;

    /// Counts `bytes` more that the call keeps against its address, or refuses the call with `OutOfSpace`.
    void TakeRoom(std::uint64_t bytes) const;
    /// What an address no longer keeps, as a function removes it.
    void GiveRoom(const std::string& ofAddress, std::uint64_t bytes) const;
    /// What the call's writes grew the caller's stored data by (`StoredBytes` after less before), counted against its
    /// address as `TakeRoom` counts it; what they shrank it by is given back.
    void CountGrowth(std::int64_t grownBytes) const;
    /// What another address held that the call's address keeps from now on, as a function rewrites it: counted
    /// whatever the room, since it takes no more of the disk.
    void TakeOverRoom(const std::string& ofAddress, std::uint64_t bytes) const;

    /// Whether the title lists the caller as a developer.
    bool IsDeveloper() const;
    /// The caller's balances, for "updatedCurrency".
    std::vector<Velkor::Currency> Balances() const;
    /// From 0 up to, but not including, 1.
    double RandomFraction() const;
    /// From `min` up to, but not including, `max`.
    int RandomRange(int min, int max) const;
};

class FunctionFailure : public std::runtime_error {
public:
    FunctionFailure(NorvFunctionErrorCode code, const std::string& message) : std::runtime_error(message), code(code) {}
    NorvFunctionErrorCode code;
};

[[noreturn]] void Fail(NorvFunctionErrorCode code, const std::string& message);

class CloudFunctions {
public:
    using Body = std::function<Json(FunctionCall&, const Json& argument)>;

    /// A function whose record arrives enciphered, as "argKey" and "argData".
    template <class Result, class Request>
    void AddWrapped(const std::string& name, Result (*function)(FunctionCall&, const Request&)) {
        Add(name, true, Typed(function));
    }

    /// A function whose record is the parameter itself.
    template <class Result, class Request>
    void AddPlain(const std::string& name, Result (*function)(FunctionCall&, const Request&)) {
        Add(name, false, Typed(function));
    }

    /// A function that takes nothing.
    template <class Result>
    void AddPlain(const std::string& name, Result (*function)(FunctionCall&)) {
        Add(name, false, [function](FunctionCall& call, const Json&) { return ToJsonTree(function(call)); });
    }

    /// A legacy script. It refuses as a function does, and the game sees that as the script's error.
    void AddScript(const std::string& name, Body script);

    Json Execute(FunctionCall& call, const ExecuteFunctionRequest& request, const std::string& securityKey) const;
    ExecuteScriptResult Execute(FunctionCall& call, const ExecuteScriptRequest& request) const;

private:
    struct Function {
        bool isWrapped;
        Body body;
    };

    template <class Result, class Request>
    static Body Typed(Result (*function)(FunctionCall&, const Request&)) {
        return [function](FunctionCall& call, const Json& argument) {
            return ToJsonTree(
                function(call, FromJsonTree<Request>(argument, {.strictTypes = true, .exactKeys = true})));
        };
    }

    void Add(const std::string& name, bool isWrapped, Body body);

    std::map<std::string, Function> m_Functions;
    std::map<std::string, Body> m_Scripts;
};

/// Whether the title's store of promotional offers sells the item.
bool IsPromotionalOffer(const TitleContent& title, const std::string& itemId);
/// Before a good is sold: when it is a promotional offer, refuses it unless the player may buy it at `boughtAt`, and
/// records it among the player's bought offers.
void SellPromotionalOffer(const Realm& realm, Player player, const std::string& itemId, DateTime boughtAt);
/// When a good that the phone's store charged was bought: the time of the store's signed receipt, which may arrive
/// after the good's window has ended. A receipt without a signature counts from its arrival, and so does one dated
/// after it: the signature proves what the store's clock read, not that it was right (a phone set a year ahead), and
/// the player has paid all the same; its window is then taken now, so a date ahead gains nothing. Nothing for a
/// signature that is not the store's.
std::optional<DateTime> ReceiptPurchaseTime(const FunctionCall& call, const std::string& productId,
                                            const std::string& transactionId, int64_t purchaseTime,
                                            const std::string& signature);

/// The last item of a bundle that the title's store of personal offers sells, which proves its purchase; empty for any
/// other item.
std::string SmartOfferProof(const TitleContent& title, const std::string& itemId);
/// Before a personal offer's bundle is sold: refuses it unless one of the player's running offers names it, for one of
/// his segments, and it has not been bought yet; then marks that offer as bought and waiting for its grant.
void SellSmartOffer(const Realm& realm, Player player, const std::string& itemId);
/// Holds the player's personal offers, as the server keeps them, to their own lengths from now: an offer made on a
/// clock ahead of time is on sale, and keeps its car's next offer away, as one made now.
void HoldSmartOffersToNow(const Realm& realm, Player& player);
/// What the game may write of its personal offers: of its list, only which of the server's offers it keeps, as the
/// server holds them; of the day's count of offers, nothing but the server's own count.
std::string ServerSmartOfferData(const Realm& realm, const Player& player, const std::string& key,
                                 const std::string& written);

/// Takes the game's statistics by their rules. Drift points that the server keeps while the falcon event runs count
/// toward its target.
void ReportStatistics(const Realm& realm, Player player, const std::vector<StatisticUpdate>& updates);
/// Counts the growth of the player's running total of drift points, as the server kept it, toward the falcon event
/// running now, if any. A total that fell and grew again counts only past its highest.
void CountFalconDriftPoints(const Realm& realm, Player player, int totalBefore, int totalAfter);
/// The falcon event's record as the server sees it: its points, target time and claim are the server's own; only the
/// time of the game's last reset is taken from `written`. Refuses a record that cannot be read.
std::string ServerFalconRecord(const Realm& realm, const Player& player, const std::string& written);
/// Notes when the server heard the player ask for his account to be deleted, as his game writes that request
/// (`isAsked`) or takes it back: the wait before the account goes runs from then, whatever time the game's record
/// holds.
void NoteDeletionRequest(const Realm& realm, Player& player, bool isAsked);

/// At sign-in: gives each rented car that has gone back since the last one its post-rental offer.
void OfferReturnedRentalCars(const Realm& realm, Player player);
/// Holds the arrival of each car bought with coins to its own wait from now, and the end of each rented car to a
/// rental's length from now, where the garage reads them.
void HoldCarsToNow(const Realm& realm, Player& player);
/// At sign-in: puts the season points back to 0 when a new season has begun since the last sign-in.
void StartSeasonPoints(const Realm& realm, Player player);

/// Adds the functions and scripts of every feature.
void RegisterFunctions(CloudFunctions& functions);

}  // namespace NORV::LocalServices
