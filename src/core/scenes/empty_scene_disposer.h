#pragma once

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Frees what the last group of scenes left behind, while the empty scene stands between two groups.
class EmptySceneDisposer : public Component {
protected:
    void OnStart() override;

private:
    Routine UnloadUnusedAssets();
};

}  // namespace NORV::Velkor
