/*
 * Ties the progression records to their JSON and picks the concrete type from the career, since
 * the display properties are read as whichever progression the caller names. Members left out of
 * the lists below, such as the rank, the hit data and the channels, are not part of the JSON.
 */
#include "gameplay/career/data/career_progression.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

template <class Progression>
CareerProgressionPtr ReadAs(const Json& properties) {
    return properties.is_null() ? std::make_shared<Progression>()
                                : FromJsonTree<std::shared_ptr<Progression>>(properties);
}

}  // namespace

DEFINE_JSON(DrifterArrestRecord, (), (policeBackendId, releaseAtTicks));
DEFINE_JSON(LicenseIdData, (),
            (playerName, accountCreated, numberOfTimesStopped, driftPoints, highestSpeed, isPlayerRisky, isRealIdShown,
             drifterBackendId, playerTag, profileAvatarUrl));
// The base has a pure virtual method and cannot be created itself, so the concrete progressions
// are registered as its subtypes.
DEFINE_JSON(PlayerCareerProgression, (), (isActive, promotionCompleteTicks, activatedAt),
            .Subtype<DrifterCareerProgression>().Subtype<PoliceCareerProgression>());
DEFINE_JSON(DrifterCareerProgression, (PlayerCareerProgression), (arrestRecord));
DEFINE_JSON(PoliceCareerProgression, (PlayerCareerProgression), ());

CareerProgressionPtr ReadCareerProgression(CareerType career, const Json& displayProperties) {
    if (career == CareerType::Police) return ReadAs<PoliceCareerProgression>(displayProperties);
    if (career == CareerType::Drifter) return ReadAs<DrifterCareerProgression>(displayProperties);
    // The JSON is ignored here, and the caller still gets an object rather than a null pointer.
    return std::make_shared<NoneCareerProgression>();
}

Json WriteCareerProgression(const CareerProgressionPtr& progression) {
    return ToJsonTree(progression);
}

}  // namespace NORV::Velkor
