/*
 * Passes cloud function calls to the event that carries them and enciphers their arguments.
 * CallWrapped in the header sends a record's JSON text through WrapArgument, and both call
 * templates end in ExecuteFunction, which only raises the event; the answer comes back through the
 * request's own action.
 */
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
    // argKey goes in empty and is filled by this call; the receiver needs it beside the cipher
    // text.
    argument.argData = SecurityUtils::EncryptData(recordJson, argument.argKey);
    return ToJsonTree(argument);
}

void UpdateUserReadOnlyData(std::string key, std::string value, DataPermission permission,
                            FunctionAction<UpdateUserReadOnlyDataResult> onAnswer) {
    const UpdateUserReadOnlyDataRequest request{
        .key = std::move(key), .value = std::move(value), .userDataPermission = permission};
    CallWrapped<UpdateUserReadOnlyDataResult>(Constant::FunctionUpdateUserReadOnlyData, request, onAnswer);
}

std::string ShortOfFundsWords(const std::string& message) {
    // Raised whichever words are returned, so TellShortOfFunds gets the fresh balances through
    // this call and must not raise it again.
    Asset(Events::RereadBalances)->Raise();
    // "Not enough Key" comes back unchanged if the localization has an entry for it; otherwise the
    // general key does.
    return Localization::Find(message).has_value() ? message : "Not Enough Currency";
}

void TellShortOfFunds(const std::string& message) {
    Asset<ShowToastMessageEvent>()->Raise({ShortOfFundsWords(message), MessageType::Warning});
}

}  // namespace NORV::Velkor
