#pragma once

// The challenge slots of a world: one component in the map, whose table goes to ChallengeModeData when it is made,
// so that the manager, both challenge networks and the screens find it. Every client builds the same table.

#include "gameplay/missions/data/challenge_mode_data.h"

namespace NORV::Velkor {

class ChallengeModeMapConfig : public Component {
public:
    /// At most 30, by slot id.
    static constexpr int MaxSlots = 30;

    OrderedMap<int, Ref<ChallengeMode>> challengeModesMap;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Asset<ChallengeModeData> challengeModeData;
};

}  // namespace NORV::Velkor
