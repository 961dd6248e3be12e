#pragma once
/// Which network object owns a car or a character, for components that must not know the network's classes.

#include <cstdint>
#include <string>

namespace NORV::Velkor {

class INetworkViewDetails {
public:
    /// The owner's actor id; 0 for an object of the scene.
    virtual int OwnerId() const = 0;
    /// Unique among the owner's views.
    virtual int ViewID() const = 0;
    /// "UnKnown" while the owner is not known.
    virtual std::string OwnerName() const = 0;

protected:
    ~INetworkViewDetails() = default;
};

}  // namespace NORV::Velkor
