#pragma once

#include "backend/backend_manager.h"
#include "backend/data/cloud_function.h"

namespace NORV::Velkor {

class PlayerConfigScriptableData;
class ShowToastMessageEvent;

/// The one gateway to the cloud functions. It has no queue and retries nothing. An answer that holds part of its reward
/// back for later is told to the player here, once, unless its caller tells it in its own words (a chase's reward).
class FunctionService : public BackendService {
public:
    /// A developer's calls reach the developer variant of each function.
    static constexpr const char* FunctionPostFix = " Dev";

protected:
    void AddListeners() override;

private:
    void ExecuteServerScriptFunction(const CloudFunctionRequest& request);

    Asset<BackendExecuteFunctionScriptableEvent> m_ExecuteFunctionEvent;
    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<ShowToastMessageEvent> m_ShowToast;
};

}  // namespace NORV::Velkor
