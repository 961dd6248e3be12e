#pragma once
/// The bases of every cloud function's records, shared by the game and the server. cloud_function.h makes the calls.

#include "economy/data/inventory.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

enum class NorvFunctionErrorCode {
    Success = 0,
    RequireFunctionArgument = 1,
    RequireDataParameter = 2,
    /// The server had already applied the same request.
    DuplicateApiRequest = 3,
    ContextParsingError = 4,
    BackendError = 5,
    NotEnoughCurrency = 6,
    NotValidArgumentParameter = 7,
    RequireArgumentBackendId = 8,
};
BOOST_DESCRIBE_ENUM(NorvFunctionErrorCode, Success, RequireFunctionArgument, RequireDataParameter, DuplicateApiRequest,
                    ContextParsingError, BackendError, NotEnoughCurrency, NotValidArgumentParameter,
                    RequireArgumentBackendId)

/// The base of every request, and itself the request of a function that takes nothing.
struct BackendCommonFunctionRequest {};
DECLARE_JSON(BackendCommonFunctionRequest);

/// A request in enciphered form.
struct EncryptedFunctionArgument : BackendCommonFunctionRequest {
    /// This call's initialisation vector, in Base64.
    std::string argKey;
    /// The cipher text of the request's JSON, in Base64.
    std::string argData;
};
DECLARE_JSON(EncryptedFunctionArgument);

struct BackendCommonFunctionResult {
    NorvFunctionErrorCode errorCode = NorvFunctionErrorCode::Success;
    std::string errorMessage;
};
DECLARE_JSON(BackendCommonFunctionResult);

struct UpdatedCurrencyResult : BackendCommonFunctionResult {
    /// The player's balances after the call.
    std::vector<Currency> updatedCurrency;
};
DECLARE_JSON(UpdatedCurrencyResult);

struct ConsumeInventoryRequest : BackendCommonFunctionRequest {
    std::string itemId;
    int amount = 0;
};
DECLARE_JSON(ConsumeInventoryRequest);

struct ConsumeInventoryResult : BackendCommonFunctionResult {};
DECLARE_JSON(ConsumeInventoryResult);

struct UpdateStatisticsRequest : BackendCommonFunctionRequest {
    std::vector<StatisticUpdate> Statistics;
};
DECLARE_JSON(UpdateStatisticsRequest);

/// The server takes only the keys that features keep for themselves, and knows each one's permission.
struct UpdateUserReadOnlyDataRequest : BackendCommonFunctionRequest {
    std::string key;
    std::string value;
    DataPermission userDataPermission = DataPermission::Private;
};
DECLARE_JSON(UpdateUserReadOnlyDataRequest);

struct UpdateUserReadOnlyDataResult : BackendCommonFunctionResult {
    /// What the server stored when it differs from what was sent: it works some values out from its own records.
    std::string storedValue;
};
DECLARE_JSON(UpdateUserReadOnlyDataResult);

namespace Constant {
inline constexpr const char* FunctionGrantDefaultInventories = "Grant Default Inventories";
inline constexpr const char* FunctionConsumeInventory = "Consume Inventory";
inline constexpr const char* FunctionUpdateStatistics = "Update Statistics";
inline constexpr const char* FunctionUpdateUserReadOnlyData = "Update User Read Only Data";
inline constexpr const char* UserDataDefaultInventoryGranted = "DefaultInventoryGranted";
/// The member of a function's answer that lists, as stacks of items, what its reward held back past what the back-end
/// pays an account in an hour or a day; that comes later. Absent, or empty, when nothing was held.
inline constexpr const char* FunctionResultHeldItems = "heldItems";
}  // namespace Constant

}  // namespace NORV::Velkor
