/*
 * Checks how a networked car's cell and its rank there set its model detail, its sound detail and
 * its shadows. The first test calls the choosing functions directly with a table of cells and
 * ranks. The second writes the same two values into a live network view, lets frames run and reads
 * the effect on the car's renderers.
 */
#include "online/car/network_lod_controller.h"

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "realtime/rooms/norv_network_view.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

TEST(NetworkLodTest, NearerAndEarlierInItsRingLooksAndSoundsFiner) {
    using enum CarLodLevel;
    struct Row {
        uint8_t cell, rank;
        CarLodChoice models;
        LodLevel sound;
    };
    // Cell 0 steps down at ranks 4 and 6, cell 1 at rank 6, and from cell 2 on everything is
    // coarsest. Rank 6 in cell 0 is the one row whose two model levels differ.
    const Row rows[] = {
        {0, 0, {Level1, Level1}, LodLevel::Level1}, {0, 3, {Level1, Level1}, LodLevel::Level1},
        {0, 4, {Level2, Level2}, LodLevel::Level2}, {0, 5, {Level2, Level2}, LodLevel::Level2},
        {0, 6, {Level3, Level2}, LodLevel::Level3}, {1, 0, {Level2, Level2}, LodLevel::Level2},
        {1, 5, {Level2, Level2}, LodLevel::Level2}, {1, 6, {Level3, Level3}, LodLevel::Level3},
        {2, 0, {Level3, Level3}, LodLevel::Level3}, {9, 200, {Level3, Level3}, LodLevel::Level3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "cell " << int(row.cell) << ", rank " << int(row.rank));
        EXPECT_EQ(NetworkCarLodFor(row.cell, row.rank), row.models);
        EXPECT_EQ(NetworkCarAudioLodFor(row.cell, row.rank), row.sound);
    }
}

TEST(NetworkLodTest, OnlyTheNearestFewCastShadowsAndAFarCarGetsBackOnlyThoseItTook) {
    const Ref<SceneObject> view = SceneObject::Create("NetworkCar");
    const auto network = view->AddComponent<RealtimeMultiplayer::NorvNetworkView>();
    const auto lod = view->AddComponent<NetworkLodController>();
    lod->car = SceneObject::Create("Car");
    const auto body = lod->car->CreateChild("Body")->AddComponent<MeshRenderer>();
    const auto glass = lod->car->CreateChild("Glass")->AddComponent<MeshRenderer>();
    // This renderer casts no shadows of its own accord, so it must still cast none after the car
    // returns to a near rank.
    glass->castShadows = false;

    struct Row {
        uint8_t cell, rank;
        bool casts;
    };
    // The rows alternate between casting and not casting on the same car, so the body's shadows
    // must be restored as well as removed.
    for (const Row row : {Row{0, 3, true}, Row{0, 4, false}, Row{0, 0, true}, Row{1, 0, false}, Row{0, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "cell " << int(row.cell) << ", rank " << int(row.rank));
        EXPECT_EQ(NetworkCarCastsShadowsFor(row.cell, row.rank), row.casts);
        network->currentCell = row.cell;
        network->rankInCurrentCell = row.rank;
        Testing::RunSeconds(0.1);
        EXPECT_EQ(body->castShadows, row.casts);
        EXPECT_FALSE(glass->castShadows);
    }

    // A model that arrives while the car is far away is dimmed too.
    network->currentCell = 2;
    Testing::RunSeconds(0.1);
    const auto spoiler = lod->car->CreateChild("Spoiler")->AddComponent<MeshRenderer>();
    // Cell and rank do not change after the spoiler is added, so the controller has to look for
    // new renderers by itself, within this second.
    Testing::RunSeconds(1);
    EXPECT_FALSE(spoiler->castShadows);
}

}  // namespace
}  // namespace NORV::Velkor
