#pragma once

#include "backend/backend_manager.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

/// Copies title data into the assets of the features that have no manager to do it, at every sign-in.
class TitleDataService : public BackendService {
public:
    /// An absent or unreadable key leaves its asset as it was.
    static void SetData(const TextMap& titleData);

protected:
    void AddListeners() override;
};

}  // namespace NORV::Velkor
