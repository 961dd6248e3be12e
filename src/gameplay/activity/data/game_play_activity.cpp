/*
 * Turns activity records into compact JSON and back, and builds the two kinds of record. The JSON
 * is one flat object: the number of the kind sits under "t" beside the short-named fields of the
 * record itself. Reading therefore looks at "t" first and then reads the same tree again as the
 * matching type. The number is set by each record's constructor, so the Make functions fill in
 * only the remaining fields.
 */
#include "gameplay/activity/data/game_play_activity.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

// The short names are the wire format, so games that exchange records have to agree on them. A
// field at its default is left out: an actor id of 0 writes no "aI".
DEFINE_JSON(DuoIconActivitySource, (), (actorId, careerType),
            .Rename(&R::actorId, "aI").Rename(&R::careerType, "cT").OmitDefault(&R::actorId, &R::careerType));
DEFINE_JSON(DuoIconActivityTarget, (), (targetId, careerType),
            .Rename(&R::targetId, "tI").Rename(&R::careerType, "cT").OmitDefault(&R::targetId, &R::careerType));
DEFINE_JSON(
    GamePlayDuoIconActivity, (), (sourcePlayer, targetPlayer, iconId),
    .Rename(&R::sourcePlayer, "sP").Rename(&R::targetPlayer, "tP").Rename(&R::iconId, "iI").OmitDefault(&R::iconId));
DEFINE_JSON(GamePlaySinglePlayerActivity, (), (actorId, careerType, localizedTextKey, iconId),
            .Rename(&R::actorId, "aI")
                .Rename(&R::careerType, "cT")
                .Rename(&R::localizedTextKey, "lTK")
                .Rename(&R::iconId, "iI")
                .OmitDefault(&R::actorId, &R::careerType, &R::localizedTextKey, &R::iconId));

namespace {

constexpr char TypeKey[] = "t";

// The cast is unchecked, so the caller must have matched `T` to the record's `GetActivityType()`
// first.
template <class T>
Json Tree(const GamePlayActivityBase& activity) {
    return ToJsonTree(static_cast<const T&>(activity));
}

}  // namespace

std::string WriteGamePlayActivity(const GamePlayActivityBase& activity) {
    Json tree = Json::object();
    tree[TypeKey] = activity.activityType;
    // Whatever is not a duo record is written as a single-player one, so a third kind would need
    // its own branch here.
    const Json fields = activity.GetActivityType() == GamePlayActivityType::GamePlayDuoIconActivity
                            ? Tree<GamePlayDuoIconActivity>(activity)
                            : Tree<GamePlaySinglePlayerActivity>(activity);
    // The fields join "t" in the same object, so no record may use "t" as a field name: it would
    // overwrite the kind. A duo record with the arrest icon ends up with "t" 1 and "iI" 5.
    for (const auto& [key, value] : fields.items()) tree[key] = value;
    return tree.dump();
}

GamePlayActivityPtr ReadGamePlayActivity(std::string_view json) {
    const Json tree = ParseJson(json);
    if (tree.is_null()) return nullptr;
    try {
        const Json* type = tree.is_object() && tree.contains(TypeKey) ? &tree[TypeKey] : nullptr;
        // A tree that is no object, or a "t" that is missing or no integer, counts as 0. That is
        // `None`, which has no case below and so ends in the default branch.
        const int number = type && type->is_number_integer() ? type->get<int>() : 0;
        switch (static_cast<GamePlayActivityType>(number)) {
            case GamePlayActivityType::GamePlayDuoIconActivity:
                return std::make_shared<GamePlayDuoIconActivity>(FromJsonTree<GamePlayDuoIconActivity>(tree));
            case GamePlayActivityType::GamePlaySinglePlayerActivity:
                return std::make_shared<GamePlaySinglePlayerActivity>(FromJsonTree<GamePlaySinglePlayerActivity>(tree));
            default:
                throw JsonError(TypeKey, "Unknown value type at mission.");
        }
    } catch (const JsonError& error) {
        // The detail goes to the log only; callers get one uniform message for each `JsonError`
        // raised in the block. `ParseJson` runs before the block, so its errors do not pass
        // through here.
        Log::Error("Unknown value type at GamePlayActivityJsonConverter : {0}", error.what());
        throw JsonError({}, "Unknown value type found.");
    }
}

uint8_t ActingActorOf(const GamePlayActivityBase& activity) {
    // For a duo record the source is the one acting, never the target. A record of neither kind
    // gives 0.
    if (const auto* duo = dynamic_cast<const GamePlayDuoIconActivity*>(&activity)) return duo->sourcePlayer.actorId;
    if (const auto* single = dynamic_cast<const GamePlaySinglePlayerActivity*>(&activity)) return single->actorId;
    return 0;
}

GamePlayActivityPtr MakeDuoIconActivity(uint8_t sourceActorId, CareerType sourceCareer, uint8_t targetActorId,
                                        CareerType targetCareer, IconCollectionType icon) {
    auto activity = std::make_shared<GamePlayDuoIconActivity>();
    activity->sourcePlayer = {sourceActorId, int(sourceCareer)};
    activity->targetPlayer = {targetActorId, int(targetCareer)};
    activity->iconId = int(icon);
    return activity;
}

GamePlayActivityPtr MakeSinglePlayerActivity(uint8_t actorId, CareerType career, std::string localizedTextKey,
                                             IconCollectionType icon) {
    auto activity = std::make_shared<GamePlaySinglePlayerActivity>();
    activity->actorId = actorId;
    activity->careerType = int(career);
    activity->localizedTextKey = std::move(localizedTextKey);
    activity->iconId = int(icon);
    return activity;
}

}  // namespace NORV::Velkor
