/*
 * Moves a spawn target across cells of 512 m and checks which scenes and templates load or unload
 * around it. The fixture points the shared spawn data at the target and counts scene loads and
 * unloads together in one number. Tests set up the inactive host first and then activate it, which
 * starts the streaming, and later move the target and let time pass. The last test drives a
 * different streamer, which also shows and hides vegetation.
 */
#include "support/frames.h"
#include "world/data/cut_scene_data.h"
#include "world/streaming/grid_streaming_helper.h"
#include "world/streaming/scene_streaming_helper.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

class StreamingTest : public testing::Test, public Owner {
protected:
    StreamingTest() {
        Scenes::SetActive(Scenes::Persistent());
        Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget = target;
        // The pattern has to match what Key() builds, or the cells would have no scene to load.
        // The scenes stay empty because the tests look at loading alone.
        Catalogue::RegisterPreparedScene("Cell *", [](const std::string&) { return [](Scene&) {}; });
        Catalogue::RegisterTemplate("Props", [](SceneObject&) {});
        Scenes::Loaded().Add(this, [this] { ++changes; });
        Scenes::Unloaded().Add(this, [this] { ++changes; });
    }

    static std::string Key(CellId cell) { return fmt::format("Cell {} {}", cell.x, cell.y); }
    static bool IsLoaded(CellId cell) { return Scenes::IsLoaded(Key(cell)); }

    /// Over cells of 512 m around the origin, with props in the middle one.
    Ref<GridStreamingHelper> StartGrid() {
        SceneStreamingData& data = Asset<StreamingConfigScriptableData>()->sceneStreamingData;
        // try_emplace keeps an entry that a test has set beforehand, which is how the failing cell
        // gets its key.
        for (const CellId cell : GridUtility::GetAdjacentCells({}, 6))
            data.sceneReferences.try_emplace(cell, Key(cell));
        data.prefabReferences[{0, 0}] = "Props";
        const auto grid = host->AddComponent<GridStreamingHelper>();
        grid->streamingSystems.push_back(std::make_unique<AddressableSceneStreamingSystem>());
        grid->streamingSystems.push_back(std::make_unique<ResourcePrefabStreamingSystem>());
        host->SetActive(true);
        RunFrames(4);
        return grid;
    }

    Testing::LogCapture log;
    Ref<SceneObject> target = SceneObject::Create("Spawn");
    Ref<SceneObject> host = SceneObject::Create("Streamer", false);
    int changes = 0;
};

TEST_F(StreamingTest, TheFirstCellsLoadAtOnceAndLaterOnesTwoAtATime) {
    // Just below zero is cell -1, not 0, so the neighbourhood spans x from -2 to 0 and y from -1
    // to 1: nine scenes. Rounding towards zero would miss {-2, 1}.
    target->SetPosition({-0.5f, 0, 10});
    const auto grid = StartGrid();
    EXPECT_EQ(changes, 9);
    EXPECT_TRUE(IsLoaded({-2, 1}));

    // Cells 3 to 5 share nothing with -2 to 0, so the move costs nine loads and nine unloads, 18
    // changes in all.
    target->SetPosition({4 * 512, 0, 10});
    changes = 0;
    RunSeconds(0.16);
    EXPECT_TRUE(IsLoaded({4, 0})) << "the cell under the target goes first";
    EXPECT_LE(changes, 4);
    RunSeconds(0.3);
    // Ten changes are at most the nine loads and one unload, so the old centre cell must still be
    // there.
    EXPECT_LE(changes, 10);
    EXPECT_TRUE(IsLoaded({-1, 0})) << "loads come before unloads";
    RunSeconds(1);
    EXPECT_EQ(changes, 18);
    EXPECT_FALSE(IsLoaded({-1, 0}));
    EXPECT_FALSE(Scenes::FindObject("Props"));

    // No frame runs before the next check, so disabling must unload the cells on the spot.
    grid->SetEnabled(false);
    EXPECT_FALSE(IsLoaded({4, 0}));
}

TEST_F(StreamingTest, TheToggleKeepsTemplateCellsOnly) {
    StartGrid();
    Asset(Events::StreamingSystemToggled)->Raise(false);
    target->SetPosition({4 * 512, 0, 0});
    RunSeconds(2);
    // The target is four cells away, where the props would normally be gone, yet with streaming
    // toggled off they stay while the scene of the same cell goes.
    EXPECT_TRUE(Scenes::FindObject("Props"));
    EXPECT_FALSE(IsLoaded({0, 0}));
}

TEST_F(StreamingTest, ACellThatIsReturnedToBeforeItsTurnIsNotUnloaded) {
    StartGrid();
    const Ref<Scene> westernmost = Scenes::Find(Key({-1, 1}));
    // 520 m lies in cell 1, so the column at x = -1 is due to unload, but the new column at x = 2
    // loads first. Going back to 500 m, in cell 0, has to cancel those unloads in time.
    target->SetPosition({520, 0, 0});
    RunSeconds(0.12);
    target->SetPosition({500, 0, 0});
    RunSeconds(1);
    // Checks the scene found at the start, since one that was unloaded and loaded again would
    // answer to the same key.
    EXPECT_TRUE(westernmost);
}

TEST_F(StreamingTest, AFailedCellIsLoggedOnceAndUnloadsCleanly) {
    // This key doesn't match the registered pattern, so the load fails. It is set before
    // StartGrid(), which leaves it in place.
    Asset<StreamingConfigScriptableData>()->sceneStreamingData.sceneReferences[{0, 0}] = "Lost";
    const auto grid = StartGrid();
    RunSeconds(1);
    EXPECT_EQ(log.Count("The world cell Lost failed to load"), 1);
    target->SetPosition({4 * 512, 0, 0});
    RunSeconds(2);
    // The failed cell keeps its entry and must still reach the unloaded state. Index 0 is the
    // scene system, which StartGrid() adds first.
    EXPECT_EQ(grid->streamingSystems[0]->StreamingCells().at({0, 0})->GetLoadingState(), LoadingState::Unloaded);
}

TEST_F(StreamingTest, TheSceneStreamerKeepsItsVegetationShownAndWidensForACutscene) {
    const auto plants = host->AddComponent<VegetationScenesConfig>();
    const Ref<SceneObject> near = plants->scenesConfig[{1, 1}] = host->CreateChild("Near", false);
    const Ref<SceneObject> far = plants->scenesConfig[{0, 4}] = host->CreateChild("Far", false);
    const auto streamer = host->AddComponent<SceneStreamingHelper>();
    streamer->vegetationScenesConfig = plants;
    for (const CellId cell : GridUtility::GetAdjacentCells({}, 6)) streamer->sceneReferences[cell] = Key(cell);
    target->SetPosition({-9000, 0, -9000});
    host->SetActive(true);
    RunFrames(10);
    // The target is held to the corner cell {0, 0}, whose neighbourhood on the map is 2 by 2
    // cells; {1, 1} is among them and {0, 4} is not.
    EXPECT_EQ(changes, 4) << "beyond the map, the corner's neighbourhood";
    EXPECT_TRUE(near->IsActive());
    EXPECT_FALSE(far->IsActive());

    Asset(Events::CutSequenceMessage)->Raise(CutSequenceMessages::StreamingDistanceChanged);
    RunFrames(3);
    // The count was not reset, so these 20 are the first four loads and 16 more, with nothing
    // unloaded. The wider area now reaches {0, 4}.
    EXPECT_EQ(changes, 4 * 5);
    EXPECT_TRUE(far->IsActive());
    host->DestroyNow();
    EXPECT_FALSE(IsLoaded({0, 0}));
}

}  // namespace
}  // namespace NORV::Velkor
