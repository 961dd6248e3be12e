#include <gtest/gtest.h>

#include "ui/screens/lobby/room_service_room_views.h"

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

TEST(RoomServiceInvitation, CountsDownInWholeSecondsWithTwoDigits) {
    EXPECT_EQ(RoomInviteView::TimerText(10), "10s");
    EXPECT_EQ(RoomInviteView::TimerText(9.4), "09s");
    EXPECT_EQ(RoomInviteView::TimerText(0.2), "00s");
    EXPECT_EQ(RoomInviteView::TimerText(-1), "00s");
}

}  // namespace
}  // namespace NORV::Velkor
