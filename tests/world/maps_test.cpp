// Each map is loaded whole, with its streamer, and travelled.

#include "content/world/map_plan.h"
#include "content/world/world_content.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/speed.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/texture.h"
#include "platform/scene/application.h"
#include "support/frames.h"
#include "world/data/car_spawn_target_data.h"
#include "world/data/map_keys.h"
#include "world/terrain/terrain_material_helper.h"

namespace NORV::Velkor {
namespace {

class MapTest : public testing::TestWithParam<GameplayMapType> {
protected:
    MapTest() {
        RegisterWorldContent();
        Catalogue::LoadScene(EnumName(GetParam()));
        traveller = Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget;
        Testing::RunFrames(6);
    }

    // The radius scales with the square: one 40 m wide excludes points within 40 * 0.2 + 3 = 11 m
    // of its centre.
    bool IsOnIsland(Vector2 point) const {
        return std::ranges::any_of(plan->roads.Squares(), [&](const PlaceDesign& square) {
            return square.kind == PlaceKind::Roundabout && Distance(point, square.center) < square.size.x * 0.2f + 3;
        });
    }

    /// What is wrong for a car at that point of a road; empty if nothing is.
    static std::string FaultAt(Vector2 point) {
        const auto isHere = [&](const Ref<TerrainMaterialHelper>& piece) {
            return piece->bounds.Contains(AtHeight(point));
        };
        // The checks run from the coarsest to the finest, so a missing terrain cell is reported as
        // such and not as a missing road.
        if (std::ranges::none_of(Scenes::FindAll<TerrainMaterialHelper>(), isHere)) return "no cell";
        // The ray starts 3 m up and reaches 2 m below zero, so a sunken road is still hit and then
        // refused by the 1 mm height limit.
        const auto ground = Physics::Raycast(AtHeight(point, 3), Axis::Down, 5, {.fixedOnly = true});
        if (!ground || ground->collider->Tag() != "Road" || std::abs(ground->point.y) > 1e-3f) return "no level road";
        // A sphere of radius 1 centred at 1.05 stops 5 cm above the road, so the road itself does
        // not count as an obstacle. The tag of the first collider found becomes the fault.
        for (const Ref<Collider>& other : Physics::OverlapSphere(AtHeight(point, 1.05f), 1, {.fixedOnly = true}))
            return other->Tag();
        return "";
    }

    // Declared first, and members are initialised before the constructor body, so the capture is
    // already listening while the map loads.
    Testing::LogCapture log;
    std::shared_ptr<const MapPlan> plan = MapPlan::Of(GetParam());
    Ref<SceneObject> traveller;
};

TEST_P(MapTest, EveryRoadIsLevelClearAndLoadedAt200KmH) {
    // The distance covered in 0.4 s, about 22.2 m, which matches the four frames of 0.1 s run
    // after each step. Change one and the other must follow, or the speed is no longer 200 km/h.
    constexpr float Stride = KmhToMetresPerSecond(200) * 0.4f;
    for (const Road& road : plan->roads.Roads()) {
        traveller->SetPosition(AtHeight(road.At(0).position));
        // Going to the start of the next road is a jump and not a drive, so the streamer gets time
        // to catch up before anything is measured.
        Testing::RunSeconds(0.6);
        for (float distance = 1; distance < road.Length(); distance += Stride) {
            const RoadPoint point = road.At(distance);
            traveller->SetPosition(AtHeight(point.position));
            // Long frames keep the test short; the streamer still gets its physics steps.
            for (int frame = 0; frame < 4; ++frame) {
                // Pending work is finished before each frame, so the outcome does not hang on how
                // fast the machine loads in real time.
                Application::WaitForPendingWork();
                Application::RunFrame(0.1);
            }
            for (const float side : {-1, 1}) {
                // Two metres in from each edge of the road. On a road with a half width of 8 m,
                // the points lie 6 m either side of the centre line.
                const Vector2 outerLane = point.Beside(side * (road.HalfWidth() - 2));
                if (!IsOnIsland(outerLane)) ASSERT_EQ(FaultAt(outerLane), "") << outerLane.x << ", " << outerLane.y;
            }
        }
    }
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

TEST_P(MapTest, SpawnPointsAndPlacesLieOnOneNetworkOfRoads) {
    const Vector3 start = traveller->Position();
    std::vector<Vector2> goals(plan->design.spawns.begin(), plan->design.spawns.end());
    goals.insert(goals.end(), plan->design.policeSpawns.begin(), plan->design.policeSpawns.end());
    for (const PlaceDesign& square : plan->roads.Squares()) goals.push_back(square.center);
    for (const Vector2& goal : goals) {
        // All paths leave from the same start, so reaching each goal shows that the goals hang
        // together in one network.
        const std::vector<Vector3> path = Navigation::FindPath(start, AtHeight(goal));
        // A path may exist and still stop short, so its last point must also come within 3 m of
        // the goal.
        EXPECT_TRUE(!path.empty() && Distance(OnGround(path.back()), goal) < 3) << goal.x << ", " << goal.y;
    }
    // The minimap picture needs at least one pixel of width for each metre of the map: a half size
    // of 500 asks for 1000 pixels.
    EXPECT_GE(Catalogue::Load<Sprite>(MinimapKey(GetParam()))->Size().x, 2 * plan->design.halfSize);
}

TEST(SpawnTest, PlayStartsAtARandomSpawnPointAndAnOfficerAtAPoliceOne) {
    RegisterWorldContent();
    const MapDesign& design = MapPlan::Of(GameplayMapType::HighwayLite)->design;
    // Gives the index of the spawn point the player stands on, or -1 if there is none within a
    // centimetre. The height of the player is left out of the comparison.
    const auto startsAmong = [](const std::vector<Vector3>& spawns) {
        const Vector3 start = Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget->Position();
        const auto at = std::ranges::find_if(
            spawns, [&](Vector3 spawn) { return Distance(Vector2(spawn), OnGround(start)) < 0.01f; });
        return at == spawns.end() ? -1 : static_cast<int>(at - spawns.begin());
    };
    std::set<int> starts;
    for (int play = 0; play < 12; ++play) {
        CareerProgressionPtr& career = Asset<CareerData>()->Value().playerCareerConfig.playerCareerProgression;
        // Plays 0, 3, 6 and 9 are an officer's and the other eight a drifter's. The career has to
        // be set before the scene loads, because the start is chosen during loading.
        if (play % 3) {
            career = std::make_shared<DrifterCareerProgression>();
        } else {
            career = std::make_shared<PoliceCareerProgression>();
        }
        Catalogue::LoadScene(EnumName(GameplayMapType::HighwayLite), LoadSceneMode::Single);
        if (play % 3) {
            starts.insert(startsAmong(design.spawns));
        } else {
            EXPECT_GE(startsAmong(design.policeSpawns), 0);
        }
    }
    EXPECT_FALSE(starts.contains(-1));
    EXPECT_GE(starts.size(), 2) << "the same spawn point every time";
}

// The game server pays a drifter's hit on a barrier or a food truck only beside one of the spots where the map sets
// them down, so it lists those spots as the plan makes them.
TEST(PropSitesTest, TheGameServerKnowsEveryBarrierAndFoodTruckWhereTheMapSetsItDown) {
    const Json maps = LoadTuning<Json>("tuning/game_server.json").at("maps");
    // To the tenth of a metre, as the server's list gives them.
    const auto tenths = [](double metres) { return std::lround(metres * 10); };
    for (const GameplayMapType map :
         {GameplayMapType::HighwayDefault, GameplayMapType::HighwayLite, GameplayMapType::CityMap}) {
        const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
        std::vector<std::tuple<std::string, long, long>> planned, listed;
        Json shouldList = Json::array();
        for (const Placed<Prop>& prop : plan->props) {
            const PropsType type = plan->art.props[static_cast<int>(prop.kind)].type;
            if (type != PropsType::Barrier && type != PropsType::FoodTruck) continue;
            const char* kind = type == PropsType::Barrier ? "Barrier" : "FoodTruck";
            // The plan is flat, so its y is the world's z, and it is compared with the third
            // number of a listed position.
            planned.emplace_back(kind, tenths(prop.position.x), tenths(prop.position.y));
            shouldList.push_back(
                {{"kind", kind}, {"position", {tenths(prop.position.x) / 10.0, 0, tenths(prop.position.y) / 10.0}}});
        }
        // A map with no "props" entry counts as an empty list, while a map absent from the file
        // makes at() throw.
        for (const Json& site : maps.at(EnumName(map)).value("props", Json::array())) {
            const Json& at = site.at("position");
            listed.emplace_back(site.at("kind").get<std::string>(), tenths(at.at(0).get<double>()),
                                tenths(at.at(2).get<double>()));
        }
        // Vectors are compared element by element, so the list must keep the plan's order and its
        // duplicates. On failure the message holds the whole expected list as JSON.
        EXPECT_EQ(listed, planned) << EnumName(map) << " should list\n" << shouldList.dump();
    }
}

// Runs both MapTest cases once for each of these maps and puts the map's name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(Maps, MapTest,
                         testing::Values(GameplayMapType::HighwayDefault, GameplayMapType::HighwayLite,
                                         GameplayMapType::CityMap),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace NORV::Velkor
