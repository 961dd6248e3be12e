#pragma once
/// Calling a cloud function. Every call is answered once, later, on the main thread.
///
///     CallWrapped<ConsumeInventoryResult>(Constant::FunctionConsumeInventory, request, {this, &Nitro::OnConsumed});
///
///     void Nitro::OnConsumed(const FunctionAnswer<ConsumeInventoryResult>& answer) {
///         if (!answer.Succeeded()) return Log::Error(answer.Message());
///         ...answer.result...
///     }

#include "backend/data/function_records.h"
#include "core/data/scriptable_event.h"
#include "platform/backend_client/operations.h"

namespace NORV::Velkor {

template <class Result>
struct FunctionAnswer {
    /// The function ran and did its work.
    bool Succeeded() const { return Is(NorvFunctionErrorCode::Success); }
    /// The function ran and reported that code.
    bool Is(NorvFunctionErrorCode code) const { return !error && result.errorCode == code; }
    /// The back-end refused it for too little of what it costs, whatever this phone last counted.
    bool IsShortOfFunds() const {
        return Is(NorvFunctionErrorCode::NotEnoughCurrency) ||
               (error && error->Code == BackendErrorCode::InsufficientFunds);
    }
    /// The back-end had no room on its disk to keep what the call would have written.
    bool IsOutOfSpace() const { return error && error->Code == BackendErrorCode::OutOfSpace; }
    const std::string& Message() const { return error ? error->Message : result.errorMessage; }

    /// Set when the call failed on the way or in the back-end, or its result could not be read.
    std::optional<BackendError> error;
    Result result;
};

template <class Result>
using FunctionAction = Action<const FunctionAnswer<Result>&>;

/// A call on its way to the gateway.
struct CloudFunctionRequest {
    std::string FunctionName;
    /// The request record, or its `EncryptedFunctionArgument`.
    Json parameter;
    /// Exactly one of the two is present.
    Action<const ExecuteFunctionResult*, const BackendError*> responseAction;
};

class BackendExecuteFunctionScriptableEvent : public ScriptableEvent<CloudFunctionRequest> {};

/// Raises the request on `BackendExecuteFunctionScriptableEvent`.
void ExecuteFunction(const CloudFunctionRequest& request);
/// The `EncryptedFunctionArgument` of a record's JSON text.
Json WrapArgument(const std::string& recordJson);

/// For a call that waits in a queue before it is executed.
template <class Result>
CloudFunctionRequest MakeFunctionRequest(std::string name, Json parameter, FunctionAction<Result> onAnswer,
                                         JsonReadOptions readOptions = {}) {
    const auto read = [onAnswer, readOptions](const ExecuteFunctionResult* outcome, const BackendError* error) {
        FunctionAnswer<Result> answer;
        try {
            if (error) answer.error = *error;
            if (outcome && !outcome->FunctionResult.is_object()) throw JsonError("", "The result is not a record.");
            if (outcome) answer.result = FromJsonTree<Result>(outcome->FunctionResult, readOptions);
        } catch (const JsonError& fault) {
            answer.error = BackendError::Make(BackendErrorCode::InternalError, fault.what());
        }
        onAnswer(answer);
    };
    return {std::move(name), std::move(parameter), {ApplicationOwner(), read}};
}

/// Sends the record enciphered.
template <class Result = BackendCommonFunctionResult, class Request>
void CallWrapped(std::string name, const Request& request, std::type_identity_t<FunctionAction<Result>> onAnswer = {},
                 JsonReadOptions readOptions = {}) {
    ExecuteFunction(MakeFunctionRequest(std::move(name), WrapArgument(ToJson(request)), onAnswer, readOptions));
}

/// Sends the record as it is; a function that takes nothing gets `BackendCommonFunctionRequest()`.
template <class Result = BackendCommonFunctionResult, class Request>
void CallPlain(std::string name, const Request& request, std::type_identity_t<FunctionAction<Result>> onAnswer = {}) {
    ExecuteFunction(MakeFunctionRequest(std::move(name), ToJsonTree(request), onAnswer));
}

/// Tells the player in words that the back-end refused a purchase for too little of a currency, by its own message,
/// which names the currency ("Not enough Key"), or in general words for one that the game has none for, and has the
/// balances read afresh from the back-end.
void TellShortOfFunds(const std::string& message);
/// The string key that says so, for a screen that tells it in its own way; the balances are read afresh too.
std::string ShortOfFundsWords(const std::string& message);

/// Writes one key of the player's read-only data through "Update User Read Only Data".
void UpdateUserReadOnlyData(std::string key, std::string value, DataPermission permission,
                            FunctionAction<UpdateUserReadOnlyDataResult> onAnswer = {});

}  // namespace NORV::Velkor
