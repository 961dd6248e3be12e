#include "backend/data/cloud_function.h"

#include "backend/data/backend_events.h"
#include "backend/data/security_utils.h"
#include "platform/localization/localization.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

void ExecuteFunction(const CloudFunctionRequest& request) {
    DataAssets::Get<BackendExecuteFunctionScriptableEvent>().Raise(request);
}

Json WrapArgument(const std::string& recordJson) {
    EncryptedFunctionArgument argument;
    argument.argData = SecurityUtils::EncryptData(recordJson, argument.argKey);
    return ToJsonTree(argument);
}

void UpdateUserReadOnlyData(std::string key, std::string value, DataPermission permission,
                            FunctionAction<UpdateUserReadOnlyDataResult> onAnswer) {
    const UpdateUserReadOnlyDataRequest request{
        .key = std::move(key), .value = std::move(value), .userDataPermission = permission};
    CallWrapped<UpdateUserReadOnlyDataResult>(Constant::FunctionUpdateUserReadOnlyData, request, onAnswer);
}

void TellShortOfFunds(const std::string& message) {
    const bool isKnown = Localization::Find(message).has_value();
    Asset<ShowToastMessageEvent>()->Raise({isKnown ? message : "Not Enough Currency", MessageType::Warning});
    Asset(Events::RereadBalances)->Raise();
}

}  // namespace NORV::Velkor
