#include <gmock/gmock.h>

#include <limits>

#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "social/data/in_app_chat_service.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/friends/claim_donation_view.h"
#include "ui/screens/friends/friend_player_profile.h"
#include "ui/screens/friends/friends_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

class FriendsScreenTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(
            "include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView\ntap Friends\n"
            "wait view FriendsView\nwait probe chat.connected");
        card = MainUI()->GetView<FriendsView>()->friendsContentHandler->playerProfile.Get();
    }

    /// The list stands in for a contact's row, which the card stands beside.
    Ref<RectTransform> Row() const {
        return &RectTransform::Of(*MainUI()->GetView<FriendsView>()->Object().FindDescendant("FriendList"));
    }

    FriendPlayerProfile* card = nullptr;
};

TEST_F(FriendsScreenTest, APrivateLineShowsItsAgeInWholeSecondsThenMinutes) {
    const FillFriendsChatItem& line = *card->chatView->friendChatItem->GetComponent<FriendChatItem>()->senderChatItem;
    const DateTime now = Asset<DateTimeVariable>()->Value();
    const std::pair<double, const char*> cases[] = {{20, "20 s ago"}, {60, "60 s ago"}, {100, "2 min ago"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(line.GetMessageDuration(now.AddSeconds(-seconds)), text);
}

TEST_F(FriendsScreenTest, ALineThatCannotGoStaysInTheField) {
    FriendProfile friendProfile{.friendBackendId = "SOMEONE", .friendName = "Sara", .friendType = FriendType::Friend};
    card->InitializeItem(friendProfile, Row(), Row());
    card->OnFriendsMessage();
    FriendChatTabView& chat = *card->chatView;
    chat.inputField->SetText(std::string(2000, 'x'));
    chat.OnSendChatMessage();
    EXPECT_EQ(chat.inputField->GetText().size(), 2000u);
    Play("wait text \"Something went wrong\"");

    Asset<InAppChatServiceData>()->Service().Disconnect();
    chat.inputField->SetText("hi");
    chat.OnSendChatMessage();
    EXPECT_EQ(chat.inputField->GetText(), "hi");
}

TEST_F(FriendsScreenTest, TheCardNamesAGuestAndSaysWhatTheListSaysAndItsLinesGoOnAgeing) {
    // A guest who has not chosen a name is a guest driver here too, as on the ticker and the licence.
    FriendProfile sara{.friendBackendId = "SOMEONE",
                       .friendName = Constant::NamelessFriend,
                       .friendType = FriendType::Friend,
                       .friendPresenceType = PlayerStatus::Online};
    Asset<FriendsData>()->Value().push_back(sara);
    card->InitializeItem(sara, Row(), Row());
    EXPECT_EQ(card->playerName->GetText(), Localized("Guest Driver"));
    EXPECT_TRUE(card->onlineLabel->IsActiveSelf());
    // The friend goes offline while the card is open: its header follows the row.
    Asset<FriendsData>()->GetFriendProfileByBackendId("SOMEONE")->friendPresenceType = PlayerStatus::Offline;
    Asset<FriendsData>()->friendDataUpdated.Invoke();
    EXPECT_FALSE(card->onlineLabel->IsActiveSelf());
    EXPECT_TRUE(card->offlineLabel->IsActiveSelf());

    card->OnFriendsMessage();
    FriendChatTabView& chat = *card->chatView;
    auto line = std::make_shared<PrivateTextMessage>();
    line->message = "first";
    line->isMineMessage = true;
    line->receiverId = "SOMEONE";
    line->msgTime = Asset<DateTimeVariable>()->Value();
    chat.OnMessageReceived(line);
    Play("wait 5");
    const Text* age = nullptr;
    for (Ref<SceneObject> row : chat.contentParent->Object().Children()) {
        if (const auto item = row->GetComponent<FriendChatItem>(); item && row->IsActiveSelf())
            age = &*item->senderChatItem->messageTime;
    }
    ASSERT_NE(age, nullptr);
    // Written once as "0 s ago", a line read so for as long as it was shown.
    const FillFriendsChatItem& sample = *chat.friendChatItem->GetComponent<FriendChatItem>()->senderChatItem;
    EXPECT_NE(age->GetText(), sample.GetMessageDuration(line->msgTime.AddSeconds(5)));
}

// Lines 1 to 5 of 35 left for an absent friend are the ones that the server drops: they are marked where they stand,
// and every line's age counts on in order, however late its echo came.
TEST_F(FriendsScreenTest, OwnLinesThatTheServerDroppedAreMarkedAndOlderLinesNeverReadYounger) {
    FriendProfile sara{.friendBackendId = "SOMEONE", .friendName = "Sara", .friendType = FriendType::Friend};
    Asset<FriendsData>()->Value().push_back(sara);
    card->InitializeItem(sara, Row(), Row());
    card->OnFriendsMessage();
    FriendChatTabView& chat = *card->chatView;
    InAppChatService& service = Asset<InAppChatServiceData>()->Service();
    const DateTime start = Asset<DateTimeVariable>()->Value();
    const auto send = [&](const std::string& id, double sentAfter) {
        auto line = std::make_shared<PrivateTextMessage>();
        line->message = "line " + id;
        line->messageId = id;
        line->senderId = Asset<BackendPlayerScriptableData>()->BackendId();
        line->receiverId = "SOMEONE";
        line->msgTime = start.AddSeconds(sentAfter);
        service.onPrivateMessage.Invoke(line);
    };
    const auto ages = [&] {
        std::vector<std::pair<std::string, std::string>> shown;
        for (Ref<SceneObject> row : chat.contentParent->Object().Children()) {
            const auto item = row->GetComponent<FriendChatItem>();
            if (item && row->IsActiveSelf())
                shown.emplace_back(item->senderChatItem->playerMessage->GetText(),
                                   item->senderChatItem->messageTime->GetText());
        }
        return shown;
    };
    const auto seconds = [](const std::string& age) { return std::stoi(age.substr(age.find_first_of("0123456789"))); };

    send("older", 0);
    Play("wait 1.5");
    // Its echo waited for the back-end: it came later than it was sent.
    send("newer", 0.2);
    for (int look = 0; look < 40; ++look) {
        Play("wait 0.1");
        const auto shown = ages();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_GE(seconds(shown[0].second), seconds(shown[1].second))
            << shown[0].second << " above " << shown[1].second;
    }

    service.onPrivateMessagesDropped.Invoke("SOMEONE", {"older"});
    Play("wait 0.1");
    const auto shown = ages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "line older");
    EXPECT_THAT(shown[0].second, testing::EndsWith("not delivered"));
    EXPECT_THAT(shown[1].second, testing::Not(testing::HasSubstr("not delivered")));
    // It stays marked in what the phone keeps.
    Asset<InAppChatServiceData>()->SaveMessageHistory();
    const auto kept = InAppChatServiceData::GetHistoryMessages("SOMEONE");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].isDropped);
    EXPECT_FALSE(kept[1].isDropped);
}

using Testing::Look;

class FriendsLookTest : public FriendsScreenTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        TakeLook(GetParam());
        FriendsScreenTest::SetUp();
    }
    static Rect Place(SceneObject& object) { return RectTransform::Of(object).WorldRect(); }
};

// A friend's card gives his id room to show whole, clear of his career badge, and his open conversation stands under
// the title bar, clear of the search field.
TEST_P(FriendsLookTest, TheCardAndItsConversationLeaveTheIdAndTheSearchClear) {
    FriendProfile sara{.friendBackendId = "45D06D2B5E438F88",
                       .friendName = "Sara Al Qahtani",
                       .friendType = FriendType::Friend,
                       .friendPresenceType = PlayerStatus::Online};
    sara.playerTagData.careerType = 2;
    sara.playerTagData.drifterRank = 3;
    Asset<FriendsData>()->Value().push_back(sara);
    card->InitializeItem(sara, Row(), Row());
    card->Object().SetActive(true);
    Play("wait 1");
    ASSERT_TRUE(card->careerBadgeUiItem->Object().IsActive());
    EXPECT_FALSE(Place(card->careerBadgeUiItem->Object()).Overlaps(Place(card->playerId->Object())))
        << "the career badge lies over the id";
    EXPECT_LE(card->playerId->PreferredWidth(), card->playerId->Rectangle().Width()) << "the id is squeezed";

    card->OnFriendsMessage();
    Play("wait 1.5");
    const Rect chat = card->content->WorldRect();
    const Ref<SceneObject> search = MainUI()->GetView<FriendsView>()->Object().FindDescendant("SearchFriend");
    ASSERT_TRUE(search);
    EXPECT_FALSE(chat.Overlaps(Place(*search))) << "the conversation lies over the search field";
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    EXPECT_TRUE(chat.y >= 0 && chat.Max().y <= screen.y) << chat.y << " " << chat.Max().y;
    EXPECT_FALSE(Place(card->careerBadgeUiItem->Object()).Overlaps(Place(card->playerId->Object())));
}

// The mark of a line that never reached the friend fits beside its age, in either direction of reading.
TEST_P(FriendsLookTest, ADroppedLinesMarkFitsBesideItsAge) {
    FriendProfile sara{.friendBackendId = "45D06D2B5E438F88", .friendName = "Sara", .friendType = FriendType::Friend};
    Asset<FriendsData>()->Value().push_back(sara);
    card->InitializeItem(sara, Row(), Row());
    card->Object().SetActive(true);
    card->OnFriendsMessage();
    InAppChatService& service = Asset<InAppChatServiceData>()->Service();
    for (const char* id : {"first", "second"}) {
        auto line = std::make_shared<PrivateTextMessage>();
        line->message = std::string("See you at the dunes at sunset, ") + id;
        line->messageId = id;
        line->senderId = Asset<BackendPlayerScriptableData>()->BackendId();
        line->receiverId = sara.friendBackendId;
        line->msgTime = Asset<DateTimeVariable>()->Value();
        service.onPrivateMessage.Invoke(line);
    }
    service.onPrivateMessagesDropped.Invoke(sara.friendBackendId, {"first"});
    Play("wait 1.5\nexpect fits");
}

// Where the glyphs of a text begin, on the side on which the game's language reads.
float ReadingStart(Text& text) {
    const std::vector<Rect> glyphs = text.RangeRects(0, text.CharacterCount());
    const Affine2 toWorld = text.Rectangle().LocalToWorld();
    float left = std::numeric_limits<float>::infinity(), right = -left;
    for (const Rect& glyph : glyphs) {
        const Rect placed = toWorld.Around(glyph);
        left = std::min(left, placed.Min().x);
        right = std::max(right, placed.Max().x);
    }
    return Localization::IsRightToLeft() ? right : left;
}

// An id is written left to right in either language, but stands under its player's name: in the Arabic game a gift's
// sender id and a friend's id stood at the far side of their row, beside the gift's items.
TEST_P(FriendsLookTest, AnIdStandsUnderItsPlayersName) {
    FriendProfile sara{.friendBackendId = "45D06D2B5E438F88", .friendName = "Sara", .friendType = FriendType::Friend};
    card->InitializeItem(sara, Row(), Row());
    card->Object().SetActive(true);
    Play("wait 1");
    EXPECT_NEAR(ReadingStart(*card->playerId), ReadingStart(*card->playerName), 2) << "the friend's card";

    Play(
        "tap Back\nwait view HomeView\nserver gift gift-pack-welcome 40\nrestart\nwait view HomeView\n"
        "wait gone SceneLoaderView\ntap Gifts\nwait view ClaimDonationView\nwait text \"VELKOR\"\nwait 0.5");
    const std::vector<Ref<DonationContentItem>> gifts = Scenes::FindAll<DonationContentItem>();
    ASSERT_FALSE(gifts.empty());
    for (const Ref<DonationContentItem>& gift : gifts) {
        EXPECT_NEAR(ReadingStart(*gift->senderId), ReadingStart(*gift->senderName), 2) << "a gift's sender";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FriendsLookTest,
                         testing::Values(Look{1280, 720, "en"}, Look{1920, 1080, "ar"}, Look{2400, 1080, "en"},
                                         Look{1440, 1080, "ar"}));

TEST(ReceivedGifts, EachUnitWithAnExpiryIsARowThatSaysHowLongItHasLeft) {
    ReceivedDonationItem gift{.catalogId = "pack", .numberOfItem = 3};
    gift.senderDetails.sendingTime = {1, 2, 3};
    gift.senderDetails.expireTime = {-1, 7};  // the back-end's count is one ahead of its list
    const std::vector<ReceivedDonationItem> rows = DonationRows({gift});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].senderDetails.expireTime, std::vector<int64_t>{7});

    const DateTime now(2030, 1, 1);
    const struct {
        TimeSpan left;
        std::string text;
        bool isExpired;
    } cases[] = {
        // A count keeps its number and its unit on one line.
        {TimeSpan::FromHours(36), "2\u00A0d", false},      {TimeSpan::FromMinutes(90), "2\u00A0h", false},
        {TimeSpan::FromMinutes(30), "30\u00A0min", false}, {TimeSpan::Zero(), "00 s", false},
        {TimeSpan::FromSeconds(-1), "Expired", true},
    };
    for (const auto& [left, text, isExpired] : cases) {
        const ExpiryLook look = DescribeExpiry((now + left).Ticks(), now);
        EXPECT_EQ(look.text, text) << left.TotalSeconds();
        EXPECT_EQ(look.isExpired, isExpired);
    }
    EXPECT_EQ(DescribeExpiry(-1, now).text, "Never expires");
}

}  // namespace
}  // namespace NORV::Velkor
