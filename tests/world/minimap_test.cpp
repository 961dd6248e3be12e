/*
 * Covers the way a route is simplified, renewed and dropped, and the signals by which a map item
 * appears and vanishes. Route tests go through the shared NavPathData asset: a NavPathHelper in
 * the scene answers the requests made there, and the results are read back from the same asset.
 * The static item is tested through its event channels alone, with listeners writing down what
 * they hear.
 */
#include "platform/navigation/nav_mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "world/minimap/minimap_static_item.h"
#include "world/minimap/nav_path_helper.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

TEST(RouteTest, OnlyCornersFurtherThanTheToleranceAreKept) {
    for (const auto& [offset, kept] : {std::pair{1.f, 2}, {2.5f, 2}, {5.f, 3}}) {
        // The middle corner lies offset metres from the straight line between the ends. Its height
        // of 40 does not count, and at exactly 2.5 it is still dropped.
        ProcessPathJob job{.corners = {{0, 0, 0}, {10, 40, offset}, {20, 0, 0}}, .epsilon = 2.5f};
        job.Execute();
        EXPECT_EQ(job.resultUiPath.size(), kept) << offset;
    }
}

TEST(RouteTest, FollowsTheRoadIsRenewedSparinglyAndEndsOnArrival) {
    // Two slabs with their tops at y = 0 form an L: one runs along z at x from -5 to 5, the other
    // along x at z from 95 to 105. The inner corner is therefore at (5, 95), where the route
    // should turn.
    const MeshPtr corner = MeshBuilder().Box({0, -1, 50}, {10, 2, 110}).Box({50, -1, 100}, {110, 2, 10}).Build();
    SceneObject::Create("Roads")->AddComponent<NavMeshSurface>(
        NavMesh::Build(corner->positions, corner->AllIndices(), {.cellSize = 1}));
    SceneObject::Create("Navigation")->AddComponent<NavPathHelper>();
    const Ref<SceneObject> player = SceneObject::Create("Player");
    const auto target = std::make_shared<MiniMapItemPosition>();
    target->Set({100, 0, 140});
    const Asset<NavPathData> route;
    int updates = 0;
    route->OnPathUpdated.Add(player, [&] { ++updates; });

    route->SetTarget(player, target, false);
    route->StartTrackingMarker();
    RunSeconds(1);
    EXPECT_EQ(updates, 1) << "nothing moved";
    ASSERT_EQ(route->Value().uiPath.size(), 4u);
    EXPECT_LT(Distance(route->Value().uiPath[1], {5, 95}), 4);
    // The target at z = 140 is 35 m beyond the road's edge, yet the raw path ends exactly on it.
    EXPECT_EQ(route->Value().rawPath.back(), target->GetPosition()) << "a target off the road is still reached";

    // The player walks one metre a frame for 55 frames, which brings two renewals and not 55.
    for (int frame = 0; frame < 55; ++frame) {
        player->SetPosition({0, 0, frame});
        RunFrames();
    }
    EXPECT_EQ(updates, 3);
    // This is 14 m short of the target, which already counts as arrival and empties the route.
    player->SetPosition({100, 0, 126});
    RunFrames(3);
    EXPECT_TRUE(route->Value().uiPath.empty());
}

TEST(RouteTest, APinPlacedOnTheMapGoesWhenAnotherTargetIsChosen) {
    Catalogue::RegisterTemplate("Pin", [](SceneObject& pin) { pin.AddComponent<MiniMapStaticItem>(); });
    SceneObject::Create("Navigation")->AddComponent<NavPathHelper>()->markerObject = "Pin";
    const Asset<NavPathData> route;
    const auto pins = [] { return Scenes::FindAll<MiniMapStaticItem>().size(); };

    route->RequestPlaceTargetMarker({10, 0, 10});
    route->RequestPlaceTargetMarker({20, 0, 20});
    RunFrames();
    EXPECT_EQ(pins(), 1u) << "a second tap moves the pin";

    const auto station = std::make_shared<MiniMapItemPosition>();
    station->Set({40, 0, 40});
    route->SetTarget(SceneObject::Create("Player"), station, false);
    RunFrames();
    EXPECT_EQ(pins(), 0u) << "the pin went with the new target";
}

TEST(MiniMapStaticItemTest, TheHideoutStartsHiddenAndIsShownOnRequest) {
    const Ref<SceneObject> hideout = SceneObject::Create("Hideout", false);
    MiniMapItem& item = *hideout->AddComponent<MiniMapStaticItem>()->miniMapItemData;
    item.itemId = DrifterHideoutItemId;
    item.autoSetNavigationPath = true;
    const Asset<MiniMapStaticItemChannels> channels;
    std::string heard;
    channels->AddMiniMapItemEvent.AddListener(hideout, [&] { heard += "add "; });
    channels->RemoveMiniMapItemEvent.AddListener(
        hideout, [&](const RemoveMiniMapItemArgs& args) { heard += args.stopNavPath ? "remove and stop" : "remove"; });

    // Activated after the id is set and the listeners are in place, so an add raised on activation
    // would be heard and fail the empty check.
    hideout->SetActive(true);
    channels->GameStateChangeEvent.Raise(GameState::Gameplay);
    channels->HideMiniMapItemEvent.Raise({"Another", false});
    EXPECT_EQ(heard, "");
    // The second value is the hide flag. False shows the item and raises an add, the next Gameplay
    // state adds it again now that it is shown, and true removes it. The removal also stops
    // navigation for this item, which sets its own path.
    channels->HideMiniMapItemEvent.Raise({item.itemId, false});
    channels->GameStateChangeEvent.Raise(GameState::Gameplay);
    channels->HideMiniMapItemEvent.Raise({item.itemId, true});
    EXPECT_EQ(heard, "add add remove and stop");
}

}  // namespace
}  // namespace NORV::Velkor
