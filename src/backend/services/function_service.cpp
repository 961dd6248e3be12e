#include "backend/services/function_service.h"

#include "core/data/player_config.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

void FunctionService::AddListeners() {
    m_ExecuteFunctionEvent->AddListener(this, &FunctionService::ExecuteServerScriptFunction);
}

void FunctionService::ExecuteServerScriptFunction(const CloudFunctionRequest& request) {
    const auto respond = request.responseAction;
    if (IsBlank(request.FunctionName)) {
        const auto error = BackendError::Make(BackendErrorCode::InvalidParams, "Function name can't be null or empty");
        Log::Error(error.Message);
        return MainThread::Post({this, [respond, error] { respond(nullptr, &error); }});
    }

    const std::string name = request.FunctionName + (m_PlayerConfig->IsDeveloper() ? FunctionPostFix : "");
    Log::Info("Executing Server Script Function :: " + name);
    const auto onResult = [respond](const ExecuteFunctionResult& result) {
        Log::Info(ToJson(result));
        respond(&result, nullptr);
    };
    const auto onError = [respond](const BackendError& error) {
        Log::Error(ToJson(error));
        respond(nullptr, &error);
    };
    BackendClient::Instance().Send(ExecuteFunctionRequest{name, request.parameter}, {this, onResult}, {this, onError});
}

}  // namespace NORV::Velkor
