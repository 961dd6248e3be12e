#pragma once

#include "backend/data/remote_content.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Shows a downloaded picture on its object's topmost Image, and hands it back when it is replaced or destroyed.
class RemotePicture final : public Component {
public:
    /// `done` is told whether the picture came.
    void Load(const std::string& contentId, const std::string& address, Action<bool> done = {});
    void Release();

private:
    void OnDestroy() override { Release(); }

    Asset<RemoteContentConfigData> m_RemoteContentConfigData;
    std::string m_ContentId;
    ContentPlayerPtr m_ContentPlayer;
    /// Owns the pending download, so that a late answer cannot replace a newer picture.
    std::optional<Owner> m_Request;
};

}  // namespace NORV::Velkor
