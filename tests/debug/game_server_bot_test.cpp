/*
 * Checks the bot that plays a test game: how its settings become a game start, and how it puts
 * automatic drivers on a player's car and character. The second part goes through an event on the
 * shared client data, which the bot in the scene answers.
 */
#include <gtest/gtest.h>

#include "debug/bot/game_server_network_ai.h"
#include "debug/rigs/random_drivers.h"
#include "online/data/network_client_controller_data.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/base/json_record.h"
#include "platform/scene/scene.h"
#include "realtime/data/lobby_records.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

TEST(GameServerBotTest, StartsTheTestGameOfItsSettings) {
    const auto settings = LoadTuning<TestGameServerSettings>("tuning/test_game_server.json");
    EXPECT_EQ(settings.gameId.size(), 16u);
    const auto start = GameServerNetworkAI::TestGameStart(settings);
    EXPECT_EQ(start.gameId, settings.gameId);
    // The port is compared with a fixed number, while the other fields must match the settings
    // they were taken from.
    EXPECT_EQ(start.serverPort, 8000);
    EXPECT_EQ(start.serverIp, settings.serverIp);
    EXPECT_EQ(start.environment, settings.environment);
}

TEST(GameServerBotTest, GivesThePlayersCarAndCharacterOneDriverEach) {
    // The bot has to be in a scene before the event is raised, since it is the one that answers
    // it.
    Scenes::Build("Debug", [](Scene& scene) { scene.Add<GameServerNetworkAI>(); });
    const Ref<SceneObject> car = SceneObject::Create("Car");
    const Ref<SceneObject> character = SceneObject::Create("Character");
    NetworkClientControllerData& client = *Asset<NetworkClientControllerData>();
    client.attachAutomaticDrivers.Invoke(car, character);
    EXPECT_TRUE(car->GetComponent<VEHICLE_AIRandomDriver>());
    EXPECT_TRUE(character->GetComponent<AVATAR_AIRandomDriver>());
    // Raised again for the same pair, the event must leave the car with the driver it has; a
    // second one would compete for the same controls.
    client.attachAutomaticDrivers.Invoke(car, character);
    EXPECT_EQ(car->GetComponents<VEHICLE_AIRandomDriver>().size(), 1u);
}

}  // namespace
}  // namespace NORV::Velkor
