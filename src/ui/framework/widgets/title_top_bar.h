#pragma once

#include "core/base/velkor_behaviour.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

/// Shows how many cars the player owns.
class TitleTopBar final : public VelkorBehaviour {
public:
    Ref<Text> ownCarCount;

    void SetOwnedCarDetails();

protected:
    void AddListeners() override;
    void RemoveListeners() override;
};

}  // namespace NORV::Velkor
