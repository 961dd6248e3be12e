/*
 * Runs the game's scene changes with empty scenes and watches which are built and loaded. The
 * fixture builds an Initializer scene that holds the flow manager, brings it to the garage and
 * then forgets what was built, so a case sees only its own scenes. Loading advances while frames
 * run, so a check comes after enough seconds, or partway on purpose. A second fixture notes asset
 * loads and callbacks in one string.
 */
#include <gmock/gmock.h>

#include "backend/data/account_events.h"
#include "backend/data/remote_settings.h"
#include "core/data/user_ban_data.h"
#include "core/scenes/addressable_asset_manager.h"
#include "core/scenes/addressable_queue_manager.h"
#include "core/scenes/game_scene_config.h"
#include "core/scenes/game_scene_manager.h"
#include "core/startup/remote_redirect_action_manager.h"
#include "platform/base/text.h"
#include "platform/phone/device.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;
using testing::ElementsAre;

constexpr char InGarage[] = "Initializer Garage GarageController";

/// The scene flow over scenes that hold nothing, starting in the garage.
class SceneFlowTest : public testing::Test {
protected:
    SceneFlowTest() {
        Catalogue::RegisterPreparedScene(
            "*",
            [this](const std::string& key) -> SceneBuilder {
                return [this, key](Scene&) {
                    // Compared when the scene is built, so a case can name the broken scene after
                    // the fixture is set up and clear it again for a second attempt.
                    if (key == brokenScene) throw std::runtime_error("broken scene");
                    built.push_back(key);
                };
            },
            Catalogue::Thread::Main);
        initializer = Scenes::Build(SceneKeys::Initializer, [this](Scene& scene) {
            scene.Add<AddressableAssetManager>();
            flow = scene.Add<GameSceneManager>();
        });
        flow->LoadGarageScene();
        RunSeconds(1);
        built.clear();
    }

    static std::string Loaded() {
        std::vector<std::string> names;
        for (const Ref<Scene>& scene : Scenes::All()) names.push_back(scene->Name());
        return Join(names, " ");
    }

    LogCapture log;
    Ref<Scene> initializer;
    Ref<GameSceneManager> flow;
    Asset<GameStateScriptableData> state;
    std::vector<std::string> built;
    std::string brokenScene;
};

TEST_F(SceneFlowTest, PlayPassesTheEmptySceneToTheChosenMapAndBack) {
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Asset<GameSceneConfig>()->celebrationScenes = {{"Eid", {{GameplayMapType::CityMap, "Lanterns"}}},
                                                   {"Spring", {{GameplayMapType::HighwayLite, "Flowers"}}}};
    // Of the three events only Eid adds a scene: Spring has one for another map, and Unknown has
    // no entry.
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.celebrationEvents = {"Spring", "Unknown", "Eid"};
    flow->LoadGameServerGamePlay();
    // Asked for while the first load is under way, so it is refused with the logged line and
    // career mode stays.
    flow->LoadGameplay();
    RunSeconds(0.45);
    EXPECT_EQ(Loaded(), InGarage);
    RunSeconds(1);

    EXPECT_EQ(log.Count("[GameSceneManager] Gameplay scene is already loading."), 1);
    EXPECT_THAT(built, ElementsAre("Empty", "CityMap", "GameplayCommon", "CommonGameServerController", "Lanterns"));
    EXPECT_EQ(Scenes::Active()->Name(), "CityMap");
    EXPECT_EQ(state->Value().gameState, GameState::Gameplay);
    EXPECT_EQ(state->Value().gamePlayMode, GamePlayMode::CareerMode);

    // Holds the flow in the Empty scene between map and garage until the flag is cleared.
    flow->SetInterruptSceneAtEmpty(true);
    flow->LoadBackToGarage();
    RunSeconds(2);
    EXPECT_EQ(Loaded(), "Initializer Empty");
    flow->SetInterruptSceneAtEmpty(false);
    RunSeconds(1);
    EXPECT_EQ(Loaded(), InGarage);
    EXPECT_EQ(state->Value().gamePlayState, GamePlayState::Solo);
}

TEST_F(SceneFlowTest, AFailedLoadLeadsBackToTheGarageAndTheNextAttemptWorks) {
    std::vector<GameState> announced;
    // Added after the fixture has reached the garage, so the Garage noted is the return from the
    // failed load, which announces no Gameplay.
    Asset<GameStateScriptableEvent>()->AddListener(flow, [&](GameState reached) { announced.push_back(reached); });
    brokenScene = SceneKeys::GameplayController;
    flow->LoadGameplay({flow, [] { ADD_FAILURE(); }});
    RunSeconds(3);
    EXPECT_EQ(Loaded(), InGarage);

    brokenScene.clear();
    flow->LoadGameplay();
    RunSeconds(2);
    EXPECT_THAT(announced, ElementsAre(GameState::Garage, GameState::Gameplay));
}

TEST_F(SceneFlowTest, ABanWithAnEndWaitsForTheGarageAndThenLeavesOnlyItsOwnScene) {
    flow->LoadGameplay();
    RunSeconds(2);
    // During gameplay this ban only waits; it takes effect after the return to the garage. Then
    // the Initializer scene goes too, so flow must not be used past that point.
    Asset(Events::BackendAccountBanned)->Raise();
    RunSeconds(2);
    EXPECT_FALSE(Scenes::IsLoaded(SceneKeys::Ban));
    flow->LoadBackToGarage();
    RunSeconds(3);
    EXPECT_EQ(Loaded(), "Ban");
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

TEST_F(SceneFlowTest, ABanWithoutAnEndInterruptsALoad) {
    Asset<UserBanScriptableData>()->Value().banType = BanType::Indefinite;
    flow->LoadGameplay();
    // Stops as soon as the map is loaded, so that the ban strikes in the middle of the load.
    ASSERT_TRUE(RunUntil([] { return Scenes::IsLoaded(SceneKeys::HighwayDefault); }));
    Asset(Events::BackendAccountBanned)->Raise();
    RunSeconds(2);
    EXPECT_EQ(Loaded(), "Ban");
}

struct RecordedAction : IRemoteRedirectionAction {
    void ProcessAction(std::span<const std::string> segments) override { runs.push_back(Join(segments, ",")); }

    std::vector<std::string> runs;
};

TEST_F(SceneFlowTest, ALinkRunsOnceInPlaceOfTheHomeViewWhenTheGameIsReady) {
    bool canShowHome = true;
    Asset(Events::CanShowHomeView)->AddListener(flow, [&](bool canShow) { canShowHome = canShow; });
    // The part after the second question mark is dropped: Shop names the action, and the segments
    // handed to it are Shop and 2.
    Device::Info().launchLink = "velkor://open?Shop/2?utm=x";
    const auto action = std::make_shared<RecordedAction>();
    initializer->Add<VelkorRemoteRedirectActionManager>()->actions = {{"Shop", action}};
    Device::LinkActivated().Invoke("no action here");

    // The garage is reached before the game is initialized: the home view is already held back,
    // but the action waits.
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    RunFrames(2);
    EXPECT_FALSE(canShowHome);
    EXPECT_THAT(action->runs, testing::IsEmpty());

    Asset(Events::GameInitialized)->Raise();
    // Shop/3 arrives while Shop/2 is still waiting, and only Shop/2 runs.
    Device::LinkActivated().Invoke("velkor://open?Shop/3");
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    RunFrames(2);
    EXPECT_THAT(action->runs, ElementsAre("Shop,2"));
}

class AssetLoadingTest : public testing::Test, public Owner {
protected:
    AssetLoadingTest() {
        Catalogue::RegisterAsset<std::string>("*", [this](const std::string& key) {
            history += key;
            return std::make_shared<std::string>(key);
        });
    }

    std::string history;
};

TEST_F(AssetLoadingTest, AKeyIsLiveOnlyOnce) {
    const auto assets = Scenes::Active()->Add<AddressableAssetManager>();
    const auto load = [&](const char* name, AddressableAssetManager::Key key) {
        assets->LoadAssets<std::string>(
            name, key, {this, [this](const auto& handle) { history += handle.IsValid() ? "+" : "-"; }});
        RunFrames(3);
    };
    load("a", "7");
    // The number 7 and the text 7 are different keys, so this does not free the text key. The load
    // of b then gets an invalid handle and b is not loaded; once the text key is released, c
    // succeeds: a+, then -, then c+.
    assets->ReleaseAsset(7);
    load("b", "7");
    assets->ReleaseAsset("7");
    load("c", "7");
    EXPECT_EQ(history, "a+-c+");
}

TEST_F(AssetLoadingTest, QueuedBatchesTakeTurnsAndACancelledOneIsSkipped) {
    Scenes::Active()->Add<AddressableQueueManager>();
    Asset(Events::SceneLoadingComplete)->Raise();
    const auto load = [&](std::vector<AssetReference> assets) {
        return AddressableQueueManager::LoadAssets<std::string>(assets, {this, [this] { history += "."; }});
    };
    // A batch without assets still completes with its dot, and the empty reference between a and b
    // is passed over. The cancelled x leaves neither key nor dot, and c takes its turn.
    const std::array batches = {load({}), load({"a", {}, "b"}), load({"x"}), load({"c"})};
    batches[2]->CancelOrUnloadAll();
    RunSeconds(1);
    EXPECT_EQ(history, ".ab.c.");
}

}  // namespace
}  // namespace NORV::Velkor
