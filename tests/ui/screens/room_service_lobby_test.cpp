/*
 * Checks the name search over lobby rooms, the mark that makes a room private, and the countdown
 * text that two invitation views share. The tests call these functions on values built in place,
 * so no screen is opened. The language is the one piece of state outside a test, and the countdown
 * test puts it back.
 */
#include <gtest/gtest.h>

#include "platform/localization/localization.h"
#include "ui/screens/lobby/room_service_room_views.h"
#include "ui/screens/party/party_invite_view.h"

namespace NORV::Velkor {
namespace {

TEST(RoomServiceRoomList, SearchesByNameLastListedFirstAndABlankStartFindsNothing) {
    OrderedMap<std::string, RoomDetail> rooms;
    for (const std::string name : {"Desert Kings", "city nights", "Dunes"}) rooms[name] = RoomDetail{.roomName = name};
    const auto names = [&rooms](const std::string& search) {
        std::vector<std::string> shown;
        for (const RoomDetail& room : RoomListItemHandler::Filter(rooms, search)) shown.push_back(room.roomName);
        return shown;
    };
    EXPECT_EQ(names(""), (std::vector<std::string>{"Dunes", "city nights", "Desert Kings"}));
    EXPECT_EQ(names("D"), (std::vector<std::string>{"Dunes", "Desert Kings"}));
    EXPECT_EQ(names("CITY"), std::vector<std::string>{"city nights"});
    // "t " occurs in "Desert Kings" alone; cut down to "t" it would find "city nights" as well.
    EXPECT_EQ(names("t "), std::vector<std::string>{"Desert Kings"});  // a blank at the end is searched for
    EXPECT_TRUE(names(" Dunes").empty());
}

TEST(RoomServiceRoomList, APrivateRoomIsOneWhoseMarkIsNotEmpty) {
    EXPECT_TRUE(IsPrivateRoom({.customProperty = {{"C0", "*"}}}));
    EXPECT_FALSE(IsPrivateRoom({.customProperty = {{"C0", ""}}}));
    EXPECT_FALSE(IsPrivateRoom({}));
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

// A room's invitation and a party's count alike, with the unit in the game's language: the Arabic game read "28s".
TEST(RoomServiceInvitation, CountsDownInWholeSecondsWithTwoDigits) {
    for (const auto timerText : {&RoomInviteView::TimerText, &PartyInviteView::TimerText}) {
        EXPECT_EQ(timerText(10), "10s");
        // A count that rounds up would give 10s here and 01s for 0.2.
        EXPECT_EQ(timerText(9.4), "09s");
        EXPECT_EQ(timerText(0.2), "00s");
        EXPECT_EQ(timerText(-1), "00s");
        Localization::SetLanguage(Localization::Arabic);
        EXPECT_EQ(timerText(28), "28 ث");
        // Without this the loop's second pass would start in Arabic and fail on "10s".
        Localization::SetLanguage(Localization::English);
    }
}

}  // namespace
}  // namespace NORV::Velkor
