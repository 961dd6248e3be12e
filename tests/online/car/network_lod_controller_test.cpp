#include "online/car/network_lod_controller.h"

#include <gtest/gtest.h>

namespace NORV::Velkor {
namespace {

TEST(NetworkLodTest, NearerAndEarlierInItsRingLooksAndSoundsFiner) {
    using enum CarLodLevel;
    struct Row {
        uint8_t cell, rank;
        CarLodChoice models;
        LodLevel sound;
    };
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

}  // namespace
}  // namespace NORV::Velkor
