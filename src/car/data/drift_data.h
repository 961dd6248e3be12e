#pragma once

#include "core/data/scriptable_event.h"
#include "core/data/variables.h"

namespace NORV::Velkor {

/// The drifting of the player's car. Drift scoring writes it; the HUD, missions and the career read it.
struct DriftData {
    static constexpr char DriftPointsKey[] = "DriftPoints";
    /// A JSON list of the points of each ended drift, kept until they are uploaded.
    static constexpr char SuccessfulDriftPointsKey[] = "SuccessfulDriftPoints";

    /// Keeps `persistenceDriftPoint`.
    void Reset() { *this = {.persistenceDriftPoint = persistenceDriftPoint}; }

    /// Everything scored with this car, cancelled drifts included.
    float persistenceDriftPoint = 0;
    /// What has been kept.
    float driftPoints = 0;
    /// The same, until the career clears it.
    float driftPointsForRisk = 0;
    /// Of the drift under way.
    float driftSessionPoints = 0;
    /// Falls from 1 to 0 while the car runs straight; the drift then ends.
    float holdTimeProgress = 0;
    float multiplier = 0;
    Color driftPointColor = Colors::White;
    int shakeStrength = 0;
    uint32_t totalNumberOfDrift = 0;
    uint32_t lastUpdatedSuccessfulDriftPoint = 0;
    uint32_t hourlyTotalDriftTime = 0;  ///< Seconds.
    float hourlyTotalDriftPoints = 0;
};

class DriftDataVariable : public BaseVariable<DriftData> {
public:
    /// The kept points as last stored, in whole numbers.
    static float DriftPointsPref();
    static void SetDriftPointsPref(float points);
};

namespace Events {
inline constexpr AssetKey<SimpleScriptableEvent> DriftStart{"DriftStart"};
/// The drift has ended with its points. During this and the next, `driftSessionPoints` still holds them.
inline constexpr AssetKey<SimpleScriptableEvent> DriftLost{"DriftLost"};
/// Its points were taken back. Every collision raises this, also outside a drift.
inline constexpr AssetKey<SimpleScriptableEvent> DriftCanceled{"DriftCanceled"};
/// Play is being left: the drift under way ends with its points, and no other starts, so that what the result screen
/// shows and what the return pays are the same.
inline constexpr AssetKey<SimpleScriptableEvent> EndDriftScoring{"EndDriftScoring"};
}  // namespace Events

}  // namespace NORV::Velkor
