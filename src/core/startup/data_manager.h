#pragma once

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/base/ordered_map.h"

namespace NORV::Velkor {

/// The barrier between the sign-in and the game. Once every part of the player's data has been reported ready, and
/// at each later report, it marks the owned cars and raises the two data-initialised events, a frame apart.
class DataManager : public VelkorManager {
public:
    /// The states to wait for, and whether each has been reported.
    OrderedMap<DataInitializeState, bool> dataInitializeState = {{DataInitializeState::Economy, false},
                                                                 {DataInitializeState::CarData, false}};

protected:
    void AddListeners() override;

private:
    void UpdateDataInitializeState(DataInitializeState state);
    Routine AnnounceData();
};

}  // namespace NORV::Velkor
