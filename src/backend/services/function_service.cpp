/*
 * Turns each request event into one cloud function call and hands its caller either a result or an
 * error, with null for the other.
 */
#include "backend/services/function_service.h"

#include "backend/data/function_records.h"
#include "core/data/player_config.h"
#include "online/data/wanted_functions.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

/// Whether the answer says that part of its reward waits for the back-end's bounds to have room.
bool HoldsBack(const Json& answer) {
    // A null or bare value holds nothing back, and neither does an empty list.
    if (!answer.is_object()) return false;
    const auto held = answer.find(Constant::FunctionResultHeldItems);
    return held != answer.end() && held->is_array() && !held->empty();
}

}  // namespace

void FunctionService::AddListeners() {
    m_ExecuteFunctionEvent->AddListener(this, &FunctionService::ExecuteServerScriptFunction);
}

void FunctionService::ExecuteServerScriptFunction(const CloudFunctionRequest& request) {
    const auto respond = request.responseAction;
    if (IsBlank(request.FunctionName)) {
        const auto error = BackendError::Make(BackendErrorCode::InvalidParams, "Function name can't be null or empty");
        Log::Error(error.Message);
        // Posted, not called here, so that the caller isn't answered in the middle of raising its
        // own event.
        return MainThread::Post({this, [respond, error] { respond(nullptr, &error); }});
    }

    // For a developer, "Claim" becomes "Claim Dev".
    const std::string name = request.FunctionName + (m_PlayerConfig->IsDeveloper() ? FunctionPostFix : "");
    Log::Info("Executing Server Script Function :: " + name);
    // Compares the name without the postfix, so the exception also covers the developer variant.
    const bool saysHeldItself = request.FunctionName == Constant::FunctionClaimDrifterBustedReward;
    const auto onResult = [this, respond, saysHeldItself](const ExecuteFunctionResult& result) {
        Log::Info(ToJson(result));
        if (!saysHeldItself && HoldsBack(result.FunctionResult))
            m_ShowToast->Raise({"Reward Held", MessageType::Warning});
        // The result belongs to the client's callback, so a caller that needs it later must copy
        // it.
        respond(&result, nullptr);
    };
    const auto onError = [respond](const BackendError& error) {
        Log::Error(ToJson(error));
        respond(nullptr, &error);
    };
    BackendClient::Instance().Send(ExecuteFunctionRequest{name, request.parameter}, {this, onResult}, {this, onError});
}

}  // namespace NORV::Velkor
