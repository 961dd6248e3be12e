#pragma once

#include "backend/backend_manager.h"
#include "backend/data/cloud_function.h"

namespace NORV::Velkor {

class PlayerConfigScriptableData;

/// The one gateway to the cloud functions. It has no queue and retries nothing.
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
};

}  // namespace NORV::Velkor
