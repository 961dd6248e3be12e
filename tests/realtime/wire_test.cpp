/*
 * Pins down the bytes that clients and servers exchange, by comparing what is written with hex
 * spelled out by hand. ExpectForm does this for whole records and also reads them back, while
 * Written collects the bytes of values that go straight into a DataStreamWriter. Further tests
 * give readers false lengths and counts, and try the limits of the fixed containers, the fragment
 * assemblers and the room search. The constants near the top come in pairs of a value and its hex,
 * which must change together. A changed expectation here means a changed wire form, which both
 * ends must then share.
 */
#include <gmock/gmock.h>

#include "platform/base/crypto.h"
#include "platform/base/text.h"
#include "platform/base/type_id.h"
#include "realtime/data/service_records.h"
#include "realtime/data/wanted_records.h"
#include "realtime/rpc/connection_request.h"
#include "realtime/rpc/frame.h"
#include "realtime/rpc/payloads.h"
#include "realtime/rpc/reserved_records.h"
#include "realtime/rpc/rpc_serializer_utility.h"
#include "realtime/rpc/stream_forms.h"
#include "support/frames.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using enum NetworkPrecision;

/// The size of each standard record with empty texts and lists, by id.
constexpr size_t SmallestSizes[] = {6, 2, 7, 1, 16, 4,  3, 1, 3,  4, 6, 2, 2, 1, 15, 74, 2, 4, 14, 2, 4, 2, 18, 2,
                                    2, 2, 6, 2, 8,  6,  8, 6, 2,  3, 7, 4, 4, 8, 2,  4,  2, 0, 6,  2, 0, 2, 5,  8,
                                    6, 9, 1, 5, 0,  2,  5, 5, 14, 2, 0, 1, 8, 3, 2,  1,  2, 2, 2,  4, 6, 3, 6,  1027,
                                    2, 1, 2, 7, 5,  18, 2, 1, 2,  2, 2, 3, 2, 4, 4,  1,  5, 3, 8,  0, 8, 3, 2};

// Pairs a key with what ShuffleBytes makes of the letters a to p. As the 16 letters all differ,
// the result shows where each byte went: under "game-1" the a stays first and h, the eighth, comes
// second.
const std::pair<const char*, const char*> ShuffledAlphabets[] = {
    {"", "lomanfdjgipehbkc"}, {"game-1", "ahgbokdjemfnlipc"}, {"مفتاح😀", "bkpgdfeohjanciml"}};

// Spaces only group the digits for the reader: "01 0203" gives three bytes. Digits must come in
// pairs, since a single one left at the end would become a byte of its own.
std::string Bytes(std::string_view hex) {
    const std::string digits = ReplaceAll(hex, " ", "");
    std::string bytes;
    for (size_t at = 0; at < digits.size(); at += 2) bytes += std::stoi(digits.substr(at, 2), nullptr, 16);
    return bytes;
}

// Both sides go through ToHex, so the grouping of the expected digits does not matter and a
// failure prints readable hex instead of raw bytes.
void ExpectBytes(std::string_view bytes, std::string_view hex) {
    EXPECT_EQ(Crypto::ToHex(bytes), Crypto::ToHex(Bytes(hex)));
}

/// The value writes these bytes, they read back as something that writes them again, and no shorter run is read.
template <class T>
void ExpectForm(const T& value, std::string_view hex) {
    // Failures below are reported at lines of this template, so the trace names the record that
    // was being checked.
    SCOPED_TRACE(TypeId::Of<T>().Name());
    const std::string bytes = Bytes(hex);
    ExpectBytes(Encode(value), hex);
    const std::optional<T> read = Decode<T>(bytes);
    // Stops here on a failed read, because the next line dereferences the optional.
    ASSERT_TRUE(read);
    // Comparing bytes needs no equality on T, and it allows for members that do not travel:
    // RoomRpc{5} writes nothing, so its 5 cannot come back.
    ExpectBytes(Encode(*read), hex);
    // Tries the form with its last byte missing. An empty form has no shorter run, and size() - 1
    // would wrap around.
    if (!bytes.empty()) EXPECT_FALSE(Decode<T>(bytes.substr(0, bytes.size() - 1)));
}

std::string Written(const std::function<void(DataStreamWriter&)>& write) {
    DataStreamWriter writer(100);
    write(writer);
    return writer.Bytes();
}

const PropertyDictionary KeyValue = PropertyDictionary::From({{"k", "v"}});
// One byte counts the entries, and each text has its length in two bytes, low byte first: 0100 is
// 1, then 6b for "k".
const std::string KeyValueHex = " 01 0100 6b 0100 76 ";
const RoomOptions Options{true, false, 8, 2, 3};
const RoomProperty Property{{"s"}, KeyValue};
const std::string OptionsAndPropertyHex = " 01 00 08 0200 0300  01 0100 73" + KeyValueHex;
const NetworkPlayerData Player{"p", "n", {9}};
const std::string PlayerHex = " 0100 70 0100 6e 0100 09 ";

TEST(RecordWire, StandardRecordsFollowTheRules) {
    // In these records a bool takes four bytes. A float is its four IEEE bytes, lowest first: 1 is
    // 3f800000 and is written 0000803f.
    ExpectForm(MakeClientReadyForStreamingRpc{true, {1, 2, -2}}, "01000000 0000803f 00000040 000000c0");
    // Lengths count bytes, not characters: é is two bytes in UTF-8.
    ExpectForm(DisConnectedCauseRpc{"é"}, "0200 c3a9");
    ExpectForm(GetNetworkStateResponseRpc{-1, 2, 3, 256}, "ffff 0200 0300 0001");
    ExpectForm(StartGameResponseRpc{"g", "i", 7777, "m", "e", "s"}, "0100 67 0100 69 611e0000 0100 6d 0100 65 0100 73");
    ExpectForm(RoomJoinFailedResponseRpc{true, RoomJoinResponseCode::RoomFull}, "01000000 01");
    ExpectForm(UpdateAllocatedSlotsRpc{{2, 5, 9}}, "03 02 05 09");
    ExpectForm(UpdateAllocatedSlotsRpc{}, "00");
    ExpectForm(ChallengeApprovalRpc{{"ab"}, 1, {}, 60}, "01 0200 6162 01 00 3c00");
    ExpectForm(OnNetworkPlayerConnectedRpc{1, Player}, "01 0100 70 0100 6e 0100 09");
    ExpectForm(AllWantedPlayerDataResponse{{4}, {{300, 2}}}, "01 04 01 2c010000 02");
    ExpectForm(ChallengeStartNotificationRpc{3, {3}, {1, {"a"}, 1.5, 60, -2}},
               "03 01 03 01 01 0100 61 000000000000f83f 3c00 feffffff");
    // Counts that follow each other share their bytes.
    ExpectForm(OnWantedCompleted{5, 3, {7}, {}, {}, {}, 8, 9, 2}, "05 03 01 07 0000 08 09 02");
    // The first three lists are counted together in two bytes, as no elements stand between their
    // counts. The third count starts at bit 10, so 3 becomes 3 << 10 = 0x0c00, written 00 0c. Its
    // elements follow, and the fourth list then has a count byte of its own.
    ExpectForm(OnWantedCompleted{5, 3, {}, {}, {1, 2, 3}, {}, 8, 9, 2}, "05 03 000c 010203 00 08 09 02");
    ExpectForm(GetCurrentGameProperties{}, "");
}

// Zeros read as empty texts and lists, so rewriting them gives a record's smallest form, and a
// field missing from it shows as a smaller size. The loop follows the table, which is shorter than
// the list of types, so the order of the types must stay in step with it.
TEST(RecordWire, NoRecordLacksAField) {
    ASSERT_EQ(AllRecordTypes().size(), 120);
    const std::string zeros(2000, '\0');
    for (size_t index = 0; index < std::size(SmallestSizes); ++index) {
        const RecordType& type = AllRecordTypes()[index];
        EXPECT_EQ(type.rewrite(zeros).value().size(), SmallestSizes[index]) << type.name;
    }
}

TEST(RecordWire, PlainRecordsHaveTheirOwnForms) {
    ExpectForm(ConnectionApprovalRpc{{1, 2}}, "0200 0102");
    ExpectForm(NetworkPlayerDetailsRpc{{7}}, "0100 07");
    ExpectForm(UpdatePlayerCustomPropertiesRpc{"p", {1, 2}}, "0100 70 0200 0102");
    ExpectForm(RpcMessage{RpcType::FragmentReliable, 258, {3, 4}, {9}}, "02 0201 03 0400 0100 09");
    ExpectForm(LargePayloadFragmentRpc{1, 2, 3, 4, {9}}, "01000000 02000000 03000000 04 0100 09");

    // The order on the wire is not that of the members: the 5 given last is written before the
    // properties.
    ExpectForm(CreateGameRpc{"o", "m", "e", "p", "t", "n", 8, KeyValue, 5},
               "0100 6f 0100 6d 0100 65 0100 70 0100 74 0100 6e 0800 05000000" + KeyValueHex);
    ExpectForm(EditGameRpc{"g", "o", "t", "p", "n", KeyValue, {"r"}, 5},
               "0100 67 0100 6f 0100 74 0100 70 0100 6e 05000000" + KeyValueHex + "01 0100 72");
    ExpectForm(GetGameResponseRpc{"g1", "m", "e", "t", "n", 2, 8},
               "0200 6731 0100 6d 0100 65 0100 74 0100 6e 02 0800 00");
    ExpectForm(UpdateGamePropertiesRpc{"g", KeyValue, {"r"}}, "0100 67" + KeyValueHex + "01 0100 72");
    ExpectForm(UpdateCurrentGamePropertiesRpc{"", KeyValue, {"r"}}, "0000" + KeyValueHex + "01 0100 72");
    ExpectForm(GamePropertiesResponseRpc{KeyValue, "e"}, "0100 65" + KeyValueHex);
    ExpectForm(CurrentGamePropertiesResponseRpc{"o", KeyValue, "s"}, "0100 73 0100 6f" + KeyValueHex);
    ExpectForm(GamePropertiesChangedBroadcastRpc{{}, {"a", "b"}}, "00 02 0100 61 0100 62");

    ExpectForm(RoomCreateRequestRpc{"r", Property, Options}, "0100 72" + OptionsAndPropertyHex);
    ExpectForm(RoomJoinOrCreateRequestRpc{"r", RoomOperationType::JoinRandomOrCreateRoom, Property, Options},
               "02 0100 72" + OptionsAndPropertyHex);
    ExpectForm(RandomRoomJoinRequestRpc{4, KeyValue}, "04" + KeyValueHex);
    ExpectForm(GetCustomRoomListRequestRpc{{{{"k", "v", QueryOperator::NotEqual}}}}, "01 0100 6b 0100 76 01 00");
    ExpectForm(UpdateRoomCustomPropertiesRpc{KeyValue}, KeyValueHex);
    ExpectForm(OnOtherPlayerJoinRoomRpc{3, Player}, "03" + PlayerHex);
    ExpectForm(RoomRpc{5}, "");

    // The 9 is written for RpcTarget::Player alone; with Others it is left out and the 2 follows
    // the target at once.
    ExpectForm(CustomRoomRpc{RpcTarget::Others, 9, 2, 5, 3, {7}}, "01 02 05 03 0100 07");
    ExpectForm(CustomRoomRpc{RpcTarget::Player, 9, 2, 5, 3, {7}}, "07 09 02 05 03 0100 07");
    // Unlike in CustomRoomRpc, the 5 takes two bytes here.
    ExpectForm(CustomNetworkObjectRpc{RpcTarget::Others, 9, 2, 5, 3, {7, 0, 0, 0}}, "01 02 0500 03 0400 07000000");
    ExpectForm(CustomNetworkObjectRpc{RpcTarget::Player, 9, 2, 5, 3, {}}, "07 09 02 0500 03 0000");
    // The bool is a single byte in this form, not four as in the standard records.
    ExpectForm(LicenseShownRpc{4, true, 1200}, "04 01 b0040000");
    ExpectForm(LicenseRecordRpc{3, false, 1200}, "03 00 b0040000");
    // The number 258 takes four bytes in the frame, 02010000, and the record's own form, 0100 06,
    // closes it.
    ExpectBytes(FrameOf(RepairCameraRpc{6}, 258), "02 02010000 4a 0100 06");
}

TEST(RecordWire, PayloadsHaveTheirOwnForms) {
    ExpectForm(ListGameRoomsResponse{{{"g", "n", 1, 8, "m", "e", "t", "o", true}}},
               "0100 0100 67 0100 6e 01 08 0100 6d 0100 65 0100 74 0100 6f 01");
    ExpectForm(ListGamePlayersAdvancedResponse{"s", "o", {}, {"p"}, {"n"}},
               "0100 73 0100 6f 0000 0100 0100 70 0100 0100 6e");

    const RoomComponent room{"r", "m", 1, Options, Property};
    // Both bools come before the room, though the second is given after it. The player follows the
    // room's properties directly, with no count in front.
    ExpectForm(RoomJoinSuccessRpc{true, room, false, {{4, Player}}},
               "01 00 0100 72 0100 6d 01" + OptionsAndPropertyHex + "04" + PlayerHex);
    ExpectBytes(DataSerializer::Serialize(RoomPlayerListRpc{"r", {{4, Player}}}), "08 01 04" + PlayerHex);
    ExpectBytes(DataSerializer::Serialize(RpcFragmentInfo{2, 5}), "0a 02 0500");

    // A search shows the searchable keys that have a value, each once.
    RoomComponent searched{"r", "m", 1, Options, {{"x", "k", "k"}, KeyValue}};
    // Of the searchable keys x has no value and k is named twice, and "hidden" is not among them,
    // so k alone is sent.
    searched.roomProperty.customRoomProperty.Add("hidden", "1");
    ExpectBytes(DataSerializer::Serialize(RoomSearchResultRpc{{searched}}),
                "09 01 0100 72 0100 6d 01 01 00 08 0200 0300" + KeyValueHex);

    const Testing::LogCapture log;
    // The first byte chooses the serializer. An index without one gives an empty result and a log
    // line, not an exception.
    EXPECT_FALSE(DataSerializer::DeSerialize(Bytes("0b")));
    EXPECT_TRUE(log.Contains("No serializer registered for index 11"));
}

TEST(RecordWire, ReadersBelieveNoCountOrLength) {
    // A four-byte bool is true for 2 as well, while the one-byte flag on the next line takes 2 as
    // false.
    EXPECT_TRUE(Decode<MiniMapRequestRpc>(Bytes("02000000"))->startMiniMapSync);
    EXPECT_FALSE(Decode<RoomOptions>(Bytes("02 01 08 0000 0000"))->isVisible);
    // The length is 30 and 40 bytes follow, so it is the capacity that refuses the text and not a
    // lack of input.
    EXPECT_FALSE(Decode<StartGameRpc>(Bytes("1e00") + std::string(40, '\0'))) << "a text beyond its capacity";
    EXPECT_FALSE(Decode<ListGameRoomsResponse>(Bytes("ffff")));
    // 7b04 is 1147 and all 1147 bytes are there; the length itself is too large.
    EXPECT_FALSE(Decode<NetworkPlayerDetailsRpc>(Bytes("7b04") + std::string(1147, 'x')));

    const std::string tooMany = Bytes("01 0000 0000 ff01") + std::string(511, 'x');
    DataStreamReader reader(tooMany);
    OnNetworkPlayerConnectedRpc record;
    // Calls Read directly, since the optional from Decode would not tell which field failed or
    // why.
    EXPECT_THAT(
        [&] { Wire<OnNetworkPlayerConnectedRpc>::Read(reader, record); },
        ThrowsMessage<std::runtime_error>(HasSubstr(".networkPlayerData.extraData. The decoded length is (511)")));

    // Surplus and repeated entries are read and dropped, and what follows is still found.
    std::string crowded = Bytes("0000 14 0100 61 0100 31");
    // With the "a" above this makes 20 entries of 19 different keys. The second "a" must not
    // replace "1", and 16 keys stay. The reader still has to go through all 20, or it would take
    // the rest for the keys to remove.
    for (char key = 'a'; key < 'a' + 19; ++key) crowded += Bytes("0100") + key + Bytes("0100 32");
    const auto update = Decode<UpdateGamePropertiesRpc>(crowded + Bytes("04 0100 77 0100 78 0100 79 0100 7a")).value();
    EXPECT_EQ(update.propertiesToChange.Count(), 16);
    EXPECT_EQ(update.propertiesToChange["a"], "1");
    EXPECT_THAT(update.keysToRemove, ElementsAre("w", "x", "y"));
}

TEST(RecordWire, SpeedCamerasRunAcrossTheTwoBlocks) {
    std::vector<SpeedCameraBufferElement> cameras(40);
    cameras[20] = {7, {1, 2, -2}, {0, 2, 1}};
    SpeedCameraDataRpc record = PackSpeedCameras(cameras);
    const std::string bytes = Encode(record);
    ExpectBytes(bytes.substr(0, 7), "0000 0100 2800 28");
    // A camera takes 25 bytes, one and six floats of four, so cameras[20] begins 20 * 25 = 500
    // bytes after the head of seven.
    ExpectBytes(bytes.substr(7 + 500, 25), "07 0000803f 00000040 000000c0 00000000 00000040 0000803f");
    EXPECT_EQ(UnpackSpeedCameras(record)->at(20).position, Vector3(1, 2, -2));
    record.cameraCount = 41;
    EXPECT_FALSE(UnpackSpeedCameras(record));
}

TEST(FixedContainers, KeepTheirBounds) {
    // The two bytes of é do not both fit after 28 letters, so the text ends before it and not with
    // half a character.
    EXPECT_EQ(FixedString32Bytes(std::string(28, 'a') + "é").View().size(), 28);
    EXPECT_FALSE(FixedString32Bytes(std::string(40, 'a')) == std::string(40, 'a'));

    PropertyDictionary properties;
    // Add answers false for the 17th key, where Set throws; Set on a key that is present still
    // works when the dictionary is full.
    for (int key = 0; key < 17; ++key) EXPECT_EQ(properties.Add(std::to_string(key), "old"), key < 16);
    properties.Set("3", "new");
    EXPECT_THROW(properties.Set("16", "new"), std::length_error);
    EXPECT_TRUE(properties.Remove("0"));
    // Removing "0" closes the gap and keeps the order 1, 2, 3, so index 2 is now key "3".
    EXPECT_EQ(properties.GetAtIndex(2).second, "new");
    EXPECT_THROW(properties["0"], std::out_of_range);

    const auto pack = [](size_t length) {
        return FixedListSerializer::Serialize<FixedList128Bytes>(TextMap{{"k", std::string(length, 'v')}});
    };
    // The key, its length and the value's length take three bytes, and 3 + 123 fills the 126
    // exactly.
    EXPECT_TRUE(pack(123).IsFull());
    EXPECT_THAT([&] { pack(124); }, ThrowsMessage<std::length_error>("Data exceeds FixedList capacity of 126 bytes."));
    // Here the later "a" wins, unlike in the property reader above. The last value claims 5 bytes
    // and has one, so that entry is dropped and the earlier ones stay.
    EXPECT_THAT(FixedListSerializer::Deserialize(Bytes("01 61 01 62 01 61 01 63 01 64 05 65")),
                ElementsAre(Pair("a", "c")));
}

TEST(ConnectionRequestWire, IsWrittenAndShuffledAsServersExpect) {
    ConnectionRequest request;
    ExpectBytes(request.SerializeToBytes(), "00 00 02000000 00 00 00");
    EXPECT_THROW(request.SerializeToFixedList(), std::invalid_argument);

    request = {.secretKey = "s", .serverVersion = "1", .sessionTicket = std::string(200, 't')};
    request.user.playerId = "abc";
    request.user.customProperties = {{"k", "v"}};
    // The user's part is preceded by its size in four bytes: 4 for "abc", 1 for the empty text and
    // 4 for the property make 9. The properties have no count and run to that end. The ticket's
    // length of 200 needs two bytes with seven bits in each: c8 gives 72 and 01 adds 128.
    ExpectBytes(request.SerializeToBytes().substr(0, 20), "01 73 01 31 09000000 03 616263 00 01 6b 01 76 c801 74");
    EXPECT_EQ(ConnectionRequest::Deserialize(request.SerializeToFixedList().Bytes(), "s")->sessionTicket,
              request.sessionTicket);

    for (const auto& [key, shuffled] : ShuffledAlphabets) {
        EXPECT_EQ(ConnectionRequest::ShuffleBytes("abcdefghijklmnop", key), shuffled);
    }
    // In turn: a size with all bits set, the largest positive 32-bit size, a text length of 32 set
    // bits, and the empty request without its last byte.
    for (const char* hex :
         {"00 00 ffffffff 00 00 00", "00 00 ffffff7f 00 00 00", "ffffffff0f 00", "00 00 02000000 00 00"}) {
        EXPECT_FALSE(ConnectionRequest::DeserializeFromBytes(Bytes(hex))) << hex;
    }
}

TEST(StreamValues, AreQuantisedExactly) {
    using namespace DataStreamUtility;
    const Quaternion negatedIdentity(-1, 0, 0, 0);
    ExpectBytes(Written([](auto& out) { WriteVector(out, {-2500, 5000, NAN}, Medium); }), "0000 ffff ffff");
    ExpectBytes(Written([](auto& out) { WriteEulerVector(out, {90, 180, 270}, Low); }), "a400 4801 ec01");
    // One byte is so coarse that 90 and 180 degrees fall on the same step.
    ExpectBytes(Written([](auto& out) { WriteEulerVector(out, {90, 180, 270}, UltraLow); }), "01 01 02");
    // The leading 3 names w as the largest component, which is left out. The sign is lost at this
    // precision, which does no harm as q and -q are the same rotation.
    ExpectBytes(Written([&](auto& out) { WriteQuaternion(out, negatedIdentity, Medium); }), "03 0000 0000 0000");
    ExpectBytes(Written([&](auto& out) { WriteQuaternion(out, negatedIdentity, UltraLow); }), "07 0000 0000 0000");
    // Among equal components the first, x, is left out. 0.5 * 32767 is 16383.5 and is cut to
    // 16383, or 3fff.
    ExpectBytes(Written([](auto& out) { WriteQuaternion(out, {0.5, 0.5, 0.5, 0.5}, Low); }), "00 ff3f ff3f ff3f");
    const bool flags[] = {true, false, true, false, false, false, false, false, true};
    // Flags fill a byte from its lowest bit: 0 and 2 give 05, and the ninth starts a second byte.
    ExpectBytes(Written([&](auto& out) { WriteBoolArray(out, flags, 9); }), "05 01");
    EXPECT_EQ(QuantizeU8(0.5f, 0, 1), 128);
    // 2.5 goes to 2 and 127.5 above goes to 128, so halves round to the even number.
    EXPECT_EQ(QuantizeU8(2.5f, 0, 255), 2);

    for (const NetworkPrecision precision : {High, Medium, UltraLow}) {
        const Quaternion rotation = Euler(20, 200, -70);
        const std::string bytes = Written([&](auto& out) { WriteQuaternion(out, rotation, precision); });
        DataStreamReader reader(bytes);
        // The absolute value accepts -q, which turns the same way as q.
        EXPECT_NEAR(std::abs(glm::dot(ReadQuaternion(reader, precision), rotation)), 1, 1e-4);
    }
    // The low two bits of 254 are 2, so z is the component to work out. The other three are 1
    // each, which leaves 1 - 3 below zero for its square; z must come out as 0 and not as NaN.
    const Quaternion hostile = QuaternionCompressor::Decompress({254, {32767, 32767, 32767}});
    EXPECT_EQ(hostile, Quaternion(1, 1, 1, 0));
}

TEST(StreamValues, SnapshotEntriesAndCallArgumentsHaveTheirForms) {
    ExpectBytes(Written([](auto& out) { SnapshotEntry{2, 1, 258, 3, 4, {1, -1, 256}, Low, "x"}.Write(out); }),
                "02 01 0201 03 04 0100 ffff 0001 02 0100 78");

    using RpcSerializerUtility::SerializeParameters;
    ExpectBytes(SerializeParameters(7, "ab", std::vector{1, 2, 3}).Bytes(),
                "07000000 0200 6162 03 01000000 02000000 03000000");
    // An enum argument takes four bytes, though a SnapshotEntry holds its precision in one. The
    // quaternion goes out with w last.
    ExpectBytes(SerializeParameters(uint8_t{1}, Low, true, u'é', uint16_t{2}, int64_t{3}, Quaternion()).Bytes(),
                "01 02000000 01 e900 0200 0300000000000000 00000000 00000000 00000000 0000803f");
    ExpectBytes(SerializeParameters(OrderedMap<std::string, std::vector<float>>{{"A", {1}}}).Bytes(),
                "01 0100 41 01 0000803f");
    // Two bytes of length and 1270 of text fill the list, so one more byte has to throw.
    EXPECT_TRUE(SerializeParameters(std::string(1270, 'x')).IsFull());
    for (const size_t length : {1271, 2000}) {
        EXPECT_THAT([&] { SerializeParameters(std::string(length, 'x')); },
                    ThrowsMessage<std::length_error>("FixedList1280Bytes is full."));
    }
    // The flags themselves would fit; it is the one-byte count that cannot hold 256.
    EXPECT_THROW(SerializeParameters(std::vector<bool>(256)), std::length_error);
}

TEST(Fragments, TypedPayloadsAreJoinedInIndexOrder) {
    EXPECT_EQ(SplitRpcMessage(1, std::string(1350, 'x')).at(0).FragmentInfo.totalFragments, 0);
    const std::string payload = DataSerializer::Serialize(RoomSearchResultRpc{std::vector<RoomComponent>(110)});
    const std::vector<RpcMessage> pieces = SplitRpcMessage(1, payload);
    ASSERT_EQ(pieces.size(), 2);

    RpcMessageAssembler assembler;
    // Neither a fragment with an impossible place, nor a message that could not be read, stays behind.
    for (const RpcFragmentInfo place : {RpcFragmentInfo{0, 2}, {3, 2}, {3, 14}, {1, 0}, {2, 2}, {1, 2}}) {
        EXPECT_FALSE(assembler.Add({RpcType::FragmentReliable, 1, place, {200}}));
    }
    EXPECT_FALSE(assembler.Add(pieces[1]));
    // A repeated piece does not complete the message, and the pieces are joined by index although
    // the second came first.
    EXPECT_FALSE(assembler.Add(pieces[1]));
    EXPECT_EQ(DataSerializer::Serialize(assembler.Add(pieces[0]).value()), payload);
}

TEST(Fragments, LargePayloadsAreBoundedInSizeNumberAndTime) {
    const Testing::LogCapture log;
    EXPECT_THAT(SplitLargePayload(1, 2, std::string(8193, 'x')), IsEmpty());
    const auto fragments = SplitLargePayload(1, 2, std::string(8192, 'x'));
    ASSERT_EQ(fragments.size(), 8);
    // The other seven carry 1150 bytes each: 8192 - 7 * 1150 = 142.
    EXPECT_EQ(fragments.back().rpcData.Count(), 142);

    LargePayloadAssembler assembler;
    // The pieces are spread from 0 to 10, and the last one at 10 is still in time. Message 3 below
    // waits 10.1 and is given up.
    for (int index = 0; index < 7; ++index) EXPECT_FALSE(assembler.Add(fragments[index], 10 * index / 6.0));
    EXPECT_EQ(assembler.Add(fragments[7], 10).value().bytes.size(), 8192);

    for (int count = 0; count < 8; ++count) EXPECT_FALSE(assembler.Add(fragments[0], 10));
    EXPECT_FALSE(assembler.Add({2, 0}, 10));
    EXPECT_FALSE(assembler.Add({2, 9}, 10));
    EXPECT_EQ(log.Count("dropped"), 3);

    assembler.Add({3, 2}, 10);
    // So many half-finished messages push out the oldest. The next piece for 100 therefore counts
    // as a first one, while 199 is still held and its second piece completes it.
    for (int id = 100; id < 200; ++id) assembler.Add({id, 2}, 20.1);
    EXPECT_TRUE(log.Contains("RPC messageId=3 timed out. Received 1/2 fragments"));
    EXPECT_FALSE(assembler.Add({100, 2}, 20.1));
    EXPECT_TRUE(assembler.Add({199, 2}, 20.1));
}

TEST(RoomSearch, GatesActFromLeftToRight) {
    using enum QueryGateOperator;
    const auto item = [](const char* key, QueryGateOperator gate) {
        return RoomQueryItem{key, "1", QueryOperator::Equal, gate};
    };
    const RoomSearchQuery query{{item("a", And), item("b", Or), item("c", And)}};
    const std::vector<TextMap> hits = {{{"a", "1"}, {"b", "1"}}, {{"a", "1"}, {"c", "1"}}};
    // The query amounts to a and (b or c): without a the first room fails at once, {a, b} passes
    // on b, {a} fails on c. The hits keep the order in which the rooms were given.
    EXPECT_EQ(RoomSearchUtility::Match(query, {{{"b", "1"}, {"c", "1"}}, hits[0], {{"a", "1"}}, hits[1]}), hits);
    EXPECT_TRUE(RoomSearchUtility::MatchRoom({}, {}));
    // A key that the room does not have fails even NotEqual, whereas a query without items matches
    // any room.
    EXPECT_FALSE(RoomSearchUtility::MatchRoom({{{"absent", "1", QueryOperator::NotEqual}}}, {}));
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
