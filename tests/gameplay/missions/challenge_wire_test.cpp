/*
 * Pins the byte layout of challenge requests and slot maps, then checks that damaged blobs are
 * refused. Known values are written and compared with exact bytes or read back for equality. The
 * malformed cases are made by cutting a good blob or by spelling out false counts and lengths.
 */
#include <gtest/gtest.h>

#include "gameplay/missions/data/challenge_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Taking ints lets values above 127, such as 0xC8, stand in the list without a narrowing error,
// and zero bytes are kept as data.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST(ChallengeWire, ARequestIsWrittenByteForByteAndReadBack) {
    const ChallengeModeRequestConfig request{ChallengeModeType::DriftPoint, {"abc", "de"}};
    const std::string blob = request.ToByteArray();
    // Four bytes for the mode and four for the number of ids, both lowest byte first, then each id
    // as a length byte and its characters.
    EXPECT_EQ(blob, Bytes({2, 0, 0, 0, 2, 0, 0, 0, 3, 'a', 'b', 'c', 2, 'd', 'e'}));
    EXPECT_EQ(ChallengeModeRequestConfig::FromByteArray(blob), request);

    // A long id takes two bytes of length, the lowest seven bits first.
    const ChallengeModeRequestConfig longId{ChallengeModeType::StreetRace, {std::string(200, 'x')}};
    const std::string longBlob = longId.ToByteArray();
    // The length starts at offset 8, after mode and count. 200 is 72 plus 1 times 128: 72 with the
    // continuation bit set is 0xC8, and the rest is 0x01.
    EXPECT_EQ(longBlob.substr(8, 2), Bytes({0xC8, 0x01}));
    EXPECT_EQ(ChallengeModeRequestConfig::FromByteArray(longBlob), longId);
}

TEST(ChallengeWire, ASlotMapKeepsItsEntriesButNotTheSeed) {
    OrderedMap<int, ChallengeModeNetworkData> slots;
    slots[3] = {.slotId = 3,
                .challengeModeType = ChallengeModeType::RandomPoint,
                .participantId = {"a", "b"},
                .startTime = 1000.5,
                .networkSeed = 77};
    slots[1] = {.slotId = 1, .challengeModeType = ChallengeModeType::StreetRace, .participantId = {"c", "d"}};
    const auto read = ChallengeModeNetworkData::DeserializeChallengeModeNetworkData(
        ChallengeModeNetworkData::SerializeChallengeModeNetworkData(slots));
    ASSERT_TRUE(read);
    // The seed is not written, so it reads back as 0 and the expected entry is changed to match.
    slots[3].networkSeed = 0;
    // Slot 3 was added before slot 1, and that order survives the trip.
    EXPECT_EQ(read->Keys(), (std::vector<int>{3, 1}));
    EXPECT_EQ(read->at(3), slots[3]);
    EXPECT_EQ(read->at(1), slots[1]);
    EXPECT_EQ(ChallengeModeNetworkData::SerializeChallengeModeNetworkData({}), Bytes({0, 0, 0, 0}));
}

// Counts and lengths come from other players: none may size anything beyond the bytes that follow.
TEST(ChallengeWire, BlobsThatAnnounceMoreThanTheyHoldAreDropped) {
    const std::string request = ChallengeModeRequestConfig{ChallengeModeType::DriftPoint, {"abc", "de"}}.ToByteArray();
    const std::string slots = ChallengeModeNetworkData::SerializeChallengeModeNetworkData(
        {{4, {.slotId = 4, .participantId = {"abc", "de"}, .startTime = 2}}});
    struct Case {
        const char* what;
        std::string blob;
    };
    // The length 0x90 0x4E decodes to 16 plus 78 times 128, which is 10000, with a single byte
    // behind it. In the last row each length byte has its continuation bit set, so the number
    // never finishes.
    const Case requests[] = {
        {"cut short", request.substr(0, request.size() - 1)},
        {"no count", request.substr(0, 6)},
        {"a negative count", Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"a count of two billion", Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'})},
        {"a length past the end", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0x90, 0x4E, 'a'})},
        {"a length that never ends", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& each : requests) {
        EXPECT_FALSE(ChallengeModeRequestConfig::FromByteArray(each.blob)) << each.what;
    }
    // The false counts are spliced into a good blob: one replaces its first four bytes, the other
    // follows its first 24.
    const Case maps[] = {
        {"cut short", slots.substr(0, slots.size() - 1)},
        {"a negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"a count of two billion", Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + slots.substr(4)},
        {"a participant count past the end", slots.substr(0, 24) + Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const Case& each : maps) {
        EXPECT_FALSE(ChallengeModeNetworkData::DeserializeChallengeModeNetworkData(each.blob)) << each.what;
    }
}

}  // namespace
}  // namespace NORV::Testing
