/*
 * Pins the byte layout of the chat records and checks that cut or oversized ones are refused. The
 * three layout tests hand a record and its expected hex to ExpectBytes, which encodes it,
 * compares, decodes and encodes again, then drops the last byte and expects an error. First bytes
 * are numbered anew per test, so 01 opens a channel text in one and LeavePartyMessage in another.
 * The last tests cover buffer limits and the splitting of monitoring frames.
 */
#include "chat_service/common/records.h"

#include <gtest/gtest.h>

#include "chat_service/server/chat_server_web_socket.h"
#include "platform/base/crypto.h"
#include "platform/base/text.h"

namespace NORV::Chat {
namespace {

/// In `hex`, A, B and C stand for the texts "a", "b" and "c", I and J for the id texts "i" and "j", U for the user
/// (a, b, c) and T for the time of 258 ticks.
template <class Record>
void ExpectBytes(const Record& record, std::string hex) {
    // U has to come first because it expands to A, B and C, which later entries turn into bytes;
    // the spaces go last. Hex digits in the expected text must be small letters, since a capital A
    // would be taken for a text.
    for (const auto& [name, bytes] :
         std::initializer_list<std::pair<const char*, const char*>>{{"U", "A B C"},
                                                                    {"A", "01000000 6100"},
                                                                    {"B", "01000000 6200"},
                                                                    {"C", "01000000 6300"},
                                                                    {"I", "01000000 69"},
                                                                    {"J", "01000000 6a"},
                                                                    {"T", "0201000000000000"},
                                                                    {" ", ""}}) {
        hex = ReplaceAll(hex, name, bytes);
    }
    const std::string bytes = Encode(record, NetworkUtility::MaxBufferSize);
    EXPECT_EQ(ToLower(Crypto::ToHex(bytes)), hex) << typeid(Record).name();

    BufferReader whole(std::string_view(bytes).substr(1));
    // Comparing bytes and not records lets members that a layout leaves out be lost on the way.
    EXPECT_EQ(Encode(Decode<Record>(whole), NetworkUtility::MaxBufferSize), bytes);
    // A record of one byte, such as LeavePartyMessage, has nothing to cut: the length below would
    // wrap round and give Decode a complete, empty record.
    if (bytes.size() == 1) return;
    BufferReader cut(std::string_view(bytes).substr(1, bytes.size() - 2));
    EXPECT_THROW(Decode<Record>(cut), BufferError);
}

const ChatUser User{"a", "b", "c"};
const DateTime Moment(258);

TEST(ChatRecords, UnnamedMessagesHaveTheirBytes) {
    using enum ChannelAddOnType;
    ExpectBytes(SubscribeChannelMessage{ChannelType::Public, {"a", "b"}, 30, true, {ChatUserPayload, PartyAddOn}},
                "01 01 02 A B 1e00 01 02 01 03");
    // With the flag false the bytes end there, and the ChatUserPayload given here is not written.
    ExpectBytes(SubscribeChannelMessage{ChannelType::MiniPublic, {"a"}, 0, false, {ChatUserPayload}},
                "01 03 01 A 0000 00");
    // One count, 01, serves both name lists, which follow one after the other; the add-ons have a
    // count of their own.
    ExpectBytes(SubscribeChannelMessageResponse{ChannelType::Public, {"a"}, {"b"}, true, {RoomSpeakerSeatService}},
                "01 01 01 A B 01 01 00");
    ExpectBytes(UnSubscribeChannelMessage{ChannelType::Public, {"a"}}, "02 01 01 A");
    ExpectBytes(UnSubscribeChannelMessageResponse{ChannelType::Public, {"a", "b"}, {"c", "a"}}, "02 01 02 A B C A");
    ExpectBytes(AddUserFriendsMessage{{"a", "b"}}, "03 0200 A B");
    ExpectBytes(AddUserFriendsMessageResponse{{{"a", {2, "b"}}}}, "03 0100 A 02 B");
    ExpectBytes(OnUserStatusChanged{2, "a", "b"}, "04 02 A B");
    // The count is in UTF-16 units, low byte first: one for the letter and two for the car's
    // surrogate pair, so 3.
    ExpectBytes(UpdateUserStatusMessage{2, "س🚗"}, "05 02 03000000 3306 3dd8 97de");
    ExpectBytes(SendPrivateMessageRequest{"a", "b", true}, "06 A B 01");
    // The fourth member is written before the third, so A comes ahead of the second I.
    ExpectBytes(OnPrivateTextMessage{"i", "j", "i", "a", Moment, "b", "c"}, "06 I J A I T B C");
    ExpectBytes(UpdateUserDataRequest{UpdateUserDataRequestType::UpdateUserName, "a", "b"}, "07 00 A");
    ExpectBytes(UpdateUserDataRequest{UpdateUserDataRequestType::UpdateExtraPayload, "a", "b"}, "07 01 B");
    ExpectBytes(ChannelSubscribersCountRequest{"a"}, "08 A");
    ExpectBytes(ChannelSubscribersCountResponse{"a", 258}, "08 A 0201");
    ExpectBytes(InviteToPartyFromClientRequest{4, "a", "b"}, "09 04 A B");
    ExpectBytes(InviteToPartyFromServerResponse{InviteToPartyResponseCode::Success}, "09 03");
    ExpectBytes(JoinPartyInvitationMessage{"c", User}, "0a C U");
    ExpectBytes(JoinParty{0, "a", ""}, "0b 00 A 00000000");
    ExpectBytes(JoinPartyResponse{JoinPartyResponseCode::Success, "a"}, "0b 01 A");
    ExpectBytes(JoinPartyResponse{JoinPartyResponseCode::PartyFull, "a"}, "0b 03");
    ExpectBytes(RequestToJoinParty{"a"}, "0d A");
}

TEST(ChatRecords, ChannelMessagesHaveTheirBytes) {
    using Seats = AddOnMessage<RoomSpeakerSeatData>;
    using SeatRequest = AddOnMessage<RoomSpeakerSeatRequest>;
    using enum RoomSpeakerSeatRequestType;
    constexpr auto SeatService = ChannelAddOnType::RoomSpeakerSeatService;
    ExpectBytes(OnUserSubscribedChannel{true, "a", 16, 3}, "00 01 A 1000 0300");
    ExpectBytes(SendTextMessageInChannel{"a"}, "01 A");
    ExpectBytes(OnChannelTextMessage{"i", "j", "a", Moment, "b", "c"}, "02 I J A T B C");
    ExpectBytes(OnChannelMiniTextMessage{"a", "b"}, "04 A B");
    // Seat 5 carries its user because its flag is true; seat 2 has the flag false and drops U, and
    // its blank text shrinks to the closing 01.
    ExpectBytes(Seats{SeatService,
                      {{{5, {SpeakerSeatStatus::Occupied, true, User, 7, "a"}},
                        {2, {SpeakerSeatStatus::Closed, false, User, 0, " "}}}}},
                "03 00 00 02  05 01 01 U 07 00 A  02 02 00 00 01");
    ExpectBytes(SeatRequest{SeatService, {TakeSeat, 5}}, "03 00 01 05");
    // What follows the seat number depends on the request: nothing for TakeSeat, a flag for
    // CloseSeat, a number for MagicCardData, a text for ExtraPayloadData.
    ExpectBytes(SeatRequest{SeatService, {CloseSeat, 5, true}}, "03 00 04 05 01");
    ExpectBytes(SeatRequest{SeatService, {MagicCardData, 5, false, 9}}, "03 00 05 05 09");
    ExpectBytes(SeatRequest{SeatService, {ExtraPayloadData, 5, false, 0, "a"}}, "03 00 06 05 A");
    ExpectBytes(AddOnMessage<ChatUserPayloadData>{ChannelAddOnType::ChatUserPayload,
                                                  {ChatUserPayloadRequestType::UpdateSubscriberData, {User}}},
                "03 01 01 0100 U");
    ExpectBytes(AddOnMessage<ChannelSubscriberPayloadData>{ChannelAddOnType::ChannelSubscriberPayload, {{"a"}}},
                "03 02 0100 A");
}

TEST(ChatRecords, PartyMessagesHaveTheirBytes) {
    ExpectBytes(PartyDataMessage{"a", 4, {{User, "b"}}}, "00 A 04 01 U B");
    ExpectBytes(LeavePartyMessage{}, "01");
    ExpectBytes(KickFromPartyMessage{"a"}, "02 A");
    ExpectBytes(PartyTextMessage{"i", User, Moment, "a"}, "03 I U T A");
    ExpectBytes(RequestedToJoinInPartyMessage{User}, "04 U");
    ExpectBytes(MakeLeaderMessage{"a"}, "05 A");
    ExpectBytes(OnMemberLeftPartyMessage{User}, "06 U");
    ExpectBytes(SendTextMessageInParty{"a"}, "09 A");
    ExpectBytes(UpdateUserCustomPropertiesPartyMessage{"a", "b"}, "0a A B");
}

TEST(ChatRecords, NothingPassesItsWriterOrItsCount) {
    // The record needs 1 + 4 + 2 * 1498 = 3001 bytes, and Encode must throw instead of cutting the
    // text.
    EXPECT_THROW(Encode(SendTextMessageInChannel{std::string(1498, 'x')}, NetworkUtility::ChannelBufferSize),
                 BufferError);
    // 256 names do not fit a count of one byte. The limit of 1 << 20 is far above the size of the
    // empty names, so the count alone causes the error.
    EXPECT_THROW(Encode(UnSubscribeChannelMessage{.channelNames = std::vector<std::string>(256)}, 1 << 20),
                 BufferError);
    // The first four bytes claim a huge length with one byte behind it.
    BufferReader hugeText("\xff\xff\xff\xff!");
    EXPECT_THROW(Decode<SendTextMessageInChannel>(hugeText), BufferError);
}

TEST(ChatMonitoring, LongTextsAreCutBetweenCharacters) {
    // Both frames start with 81, a complete text message, so each must be valid UTF-8 by itself.
    // The first gives its length in two bytes after 7e, 03fd = 1021; the second holds the two
    // bytes of the letter and an x, so 3.
    const std::string frames = Server::MonitoringSession::Frames(std::string(1021, 'x') + "سx");
    EXPECT_EQ(frames, "\x81\x7e\x03\xfd" + std::string(1021, 'x') + "\x81\x03سx");
}

}  // namespace
}  // namespace NORV::Chat
