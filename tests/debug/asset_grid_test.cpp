/*
 * Checks which cells of an asset grid load, at which level of detail, and what is then drawn. The
 * first test covers the cell arithmetic alone. The fixture tests let a controller load and unload
 * meshes around a camera object, with frames run in between because loading does not finish within
 * the call. The last one leaves the grid out and looks at a single cell's level group.
 */
#include <gtest/gtest.h>

#include "debug/grid/asset_grid.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

constexpr GridCoordinate Ten{10, 10};

TEST(AssetGridTest, ACameraPastTheFarEdgeLoadsOnlyTheLastTwoColumns) {
    // 5200 / 512 is about 10.2, so x is 10, one past the last column, 9. The cell is not pulled
    // back into the grid.
    const GridCoordinate cell = GridCellOf({5200, 0, -700}, 512, {0, 1024}, Ten);
    EXPECT_EQ(cell, (GridCoordinate{10, 0}));
    std::vector<int> columns;
    // Two columns either side of 10 would be 8 to 12; those outside the grid are dropped, leaving
    // 8 and 9.
    for (const GridCoordinate near : NeighbourSquare(cell, 2, Ten)) columns.push_back(near.x);
    EXPECT_EQ(std::ranges::min(columns), 8);
    EXPECT_EQ(std::ranges::max(columns), 9);
    // In a corner, a reach of one leaves four of nine cells, listed column by column.
    EXPECT_EQ(NeighbourSquare({0, 0}, 1, Ten), (std::vector<GridCoordinate>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

class AssetGridCellsTest : public testing::Test {
protected:
    AssetGridCellsTest() {
        // One pattern serves all cells and levels: a name such as "Test/Cell/2/1" gets its box
        // when it is loaded.
        Catalogue::RegisterAsset<Mesh>("Test/Cell/*",
                                       [](const std::string&) { return MeshBuilder().Box({}, Vector3(1)).Build(); });
        camera = SceneObject::Create("Camera");
        // Kept inactive until the cells are filled in, so the controller does not start on an
        // empty grid.
        const Ref<SceneObject> object = SceneObject::Create("Grid", false);
        grid = object->AddComponent<AssetGridController>();
        grid->gridSize = {3, 1};
        grid->cellSize = 10;
        grid->adjacentCellsToBeShown = 1;
        grid->targetCameraObject = camera;
        for (int x = 0; x < 3; ++x) {
            const Ref<AssetCell> cell = SceneObject::Create("Cell")->AddComponent<AssetCell>();
            for (int level = 0; level < 2; ++level) {
                const Ref<MeshRenderer> shown = cell->Object().CreateChild("Level")->AddComponent<MeshRenderer>();
                cell->lodAssetReferences.push_back(
                    {.lod0MeshAsset = fmt::format("Test/Cell/{}/{}", x, level), .targetMesh = shown});
            }
            grid->cells.push_back({cell});
        }
        object->SetActive(true);
    }

    AssetCellState State(int x, int level) { return grid->cells[x][0]->lodAssetReferences[level].cellState; }

    Ref<SceneObject> camera;
    Ref<AssetGridController> grid;
};

TEST_F(AssetGridCellsTest, OnlyTheCamerasCellKeepsItsMostDetailedLevel) {
    // x = 5 is in cell 0. Cell 1 is a neighbour and gets level 1, the plainer one, while its level
    // 0 stays unloaded.
    camera->SetPosition({5, 0, 5});
    RunFrames(3);
    EXPECT_EQ(State(0, 0), AssetCellState::Loaded);
    EXPECT_EQ(State(1, 0), AssetCellState::Unloaded);
    EXPECT_EQ(State(1, 1), AssetCellState::Loaded);
    EXPECT_TRUE(grid->cells[0][0]->lodAssetReferences[0].targetMesh->mesh);

    // x = 15 is in cell 1, which makes cells 0 and 2 its neighbours: cell 0 has to give up its
    // detailed level and cell 2 comes into reach.
    camera->SetPosition({15, 0, 5});
    grid->UpdateGrid();
    RunFrames(3);
    EXPECT_EQ(State(0, 0), AssetCellState::Unloaded);
    // Unloading must also take the mesh off the renderer, or the cell would go on showing it.
    EXPECT_FALSE(grid->cells[0][0]->lodAssetReferences[0].targetMesh->mesh);
    EXPECT_EQ(State(0, 1), AssetCellState::Loaded);
    EXPECT_EQ(State(1, 0), AssetCellState::Loaded);
    EXPECT_EQ(State(2, 1), AssetCellState::Loaded);
}

TEST_F(AssetGridCellsTest, ACellLetGoWhileLoadingEndsUnloaded) {
    CellMeshAssetReferences& level = grid->cells[2][0]->lodAssetReferences[1];
    // Cell 2 is out of reach of a camera at the origin, so it is this call that starts the load.
    level.Load(grid.Get());
    ASSERT_EQ(level.cellState, AssetCellState::Loading);
    // A load under way is not broken off: the level is marked, and once the load has ended it lets
    // go of the asset without showing it.
    level.Unload();
    EXPECT_EQ(level.cellState, AssetCellState::NeedToUnload);
    RunFrames(3);
    EXPECT_EQ(level.cellState, AssetCellState::Unloaded);
    EXPECT_FALSE(level.m_MeshAsset);
    EXPECT_FALSE(level.targetMesh->mesh);
}

TEST(AssetGridTest, ACellShowsItsDetailedLevelCloseByThePlainOneFurtherAndNeitherFarOffUntilItsGroupIsOff) {
    const Ref<SceneObject> camera = SceneObject::Create("Camera");
    camera->AddComponent<Camera>()->isMain = true;
    const Ref<SceneObject> object = SceneObject::Create("Cell");
    const Ref<AssetCell> cell = object->AddComponent<AssetCell>();
    cell->lodGroup = object->AddComponent<LodGroup>();
    cell->lodGroup->size = 64;
    std::vector<Ref<MeshRenderer>> shown;
    for (const float share : {0.6f, 0.02f}) {
        // The share is the smallest part of the picture the group may fill while this level is
        // still shown.
        shown.push_back(AddMesh(*object->CreateChild("Level"), {}, nullptr));
        cell->lodGroup->levels.push_back({share, {shown.back()}});
    }
    // At 60 degrees, 64 m fill 0.6 of the picture from 92 m away, and 0.02 from 2.8 km.
    for (const auto& [distance, level] : {std::pair{50.f, 0}, {500.f, 1}, {5000.f, -1}}) {
        // 50 m is nearer than 92 m, so level 0 shows; 500 m falls to level 1; 5000 m is beyond 2.8
        // km, where -1 stands for no level.
        camera->SetPosition({0, 0, distance});
        RunFrames();
        EXPECT_EQ(cell->lodGroup->ShownLevel(), level) << distance;
        EXPECT_EQ(shown[0]->IsEnabled(), level == 0) << distance;
        EXPECT_EQ(shown[1]->IsEnabled(), level == 1) << distance;
    }
    // The last distance left both renderers off, so their being on afterwards comes from switching
    // the group off.
    cell->DisableLODGroup();
    RunFrames();
    EXPECT_TRUE(shown[0]->IsEnabled());
    EXPECT_TRUE(shown[1]->IsEnabled());
}

}  // namespace
}  // namespace NORV::Velkor
