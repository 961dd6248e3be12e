#pragma once

/// Aircraft that cross the sky now and then.

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// A quadratic Bézier curve.
struct FlightPath {
    /// t is held to 0..1.
    Vector3 GetPoint(float t) const;

    Vector3 start;
    Vector3 control;
    Vector3 end;
};

/// Flies its object along a path, banking into the turns, and deactivates it at the end.
class FlybyMover : public Component {
public:
    /// The speed is measured along the path's control polygon.
    void BeginFlight(const FlightPath& path, float speed, float bankStrength);
    void EndFlight();
    bool IsFlying() const { return m_IsFlying; }

private:
    void OnFrame() override;

    FlightPath m_Path;
    float m_Duration = 0;
    float m_Timer = 0;
    float m_BankStrength = 0;
    bool m_IsFlying = false;
};

struct PlaneEntry {
    Ref<FlybyMover> planeScript;
    float weight = 10;
    float speed = 150;
    float bankStrength = 2.5f;
};

class FlybyScheduler : public Component {
public:
    /// Does nothing while the whole fleet is in the air, or there is no camera.
    void AttemptLaunch();
    FlightPath GeneratePath(Vector3 center) const;

    /// The main camera when empty.
    Ref<SceneObject> playerCamera;
    std::vector<PlaneEntry> planeList;
    /// Seconds.
    Vector2 spawnIntervalRange{30, 90};
    float spawnDistance = 1500;
    Vector2 altitudeRange{200, 500};
    /// Percent. The other flights are U-turns.
    int chanceStraight = 40;
    int chanceCurve = 40;

protected:
    void OnStart() override { ScheduleNextFlight(); }

private:
    void OnFrame() override;
    void ScheduleNextFlight();

    double m_NextFlightTime = 0;
};

}  // namespace NORV::Velkor
