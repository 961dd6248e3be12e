#pragma once

#include "gameplay/career/data/career_type.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// What the arrest and detection abilities need of another player's character. A component on its puppet offers it.
class IRemoteCharacter {
public:
    struct Status {
        std::string playerId;
        std::string backendId;
        int actorId = 0;
        CareerType career = CareerType::None;
        bool isInitialized = false;
        bool isInvestigationOngoing = false;
    };

    virtual ~IRemoteCharacter() = default;

    virtual Ref<SceneObject> CharacterObject() const = 0;
    virtual Status GetStatus() const = 0;
    /// Where its owner last said it is.
    virtual Pose NetworkPose() const = 0;
    /// Keeps what the network says from moving the puppet for that long.
    virtual void LockPosition(float seconds) = 0;
    /// The car that it sits in has been called to that place.
    virtual void SyncPlayerPositionOnRecall(Vector3 position) {}
};

/// On the player's own car, where the wanted system may keep him in it.
class ICarExitGuard {
public:
    virtual ~ICarExitGuard() = default;
    virtual bool CanWantedDrifterExitCar() = 0;
};

}  // namespace NORV::Velkor
