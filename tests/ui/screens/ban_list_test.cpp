// The moderators' ban list: whose name the details panel shows, and what the panel keeps of the back-end's answers.

#include "apps/game_host.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/banned_users_data.h"
#include "social/data/chat_messages.h"
#include "social/data/moderation_records.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/moderation/ban_view.h"

namespace NORV::Velkor {
namespace {

class BanListTest : public Testing::GameTest {
protected:
    /// The ban list open, with its details panel.
    BanPlayerDetails& OpenBanList() {
        Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView");
        ViewManagerOf(ViewLayer::Global)->ShowView<BanView>(BanViewData{.banViewType = BanViewType::BanDetails});
        Play("wait view BanView\nwait gone ProcessingView");
        return *ViewManagerOf(ViewLayer::Global)
                    ->GetView<BanView>()
                    ->GetComponentInChildren<BanPlayerDetails>(Search::IncludeInactive);
    }

    LocalServices::BackendServer& Backend() { return GetDriver().Game().Services()->Backend(); }

    /// A new account with that name, as the back-end holds it.
    std::string NamedPlayer(const std::string& name) {
        std::string id;
        Backend().Arrange([&](const LocalServices::Realm& realm) {
            LocalServices::Player player = LocalServices::Player::Create(realm);
            player.SetDisplayName(name);
            id = player.Id();
        });
        return id;
    }

    static BanData Record(const std::string& id) {
        return BanData{.PlayerId = id, .moduleBanStatusList = {{.moduleBanType = "ChatBan", .reason = "spam"}}};
    }
    static const std::string* Cached(const std::string& id) { return Asset<BannedUsersData>()->nameDetails.Find(id); }
};

TEST_F(BanListTest, ANameAnsweredAfterTheNextTapIsKeptForThePlayerItWasAskedFor) {
    BanPlayerDetails& details = OpenBanList();
    const std::string sara = NamedPlayer("Sara Dunes");
    const std::string rashid = NamedPlayer("Rashid");
    Asset<BannedUsersData>()->nameDetails[rashid] = "Rashid";
    // Sara's name is asked of the back-end; Rashid's, known already, is shown before the answer comes.
    details.Init(Record(sara));
    details.Init(Record(rashid));
    Play("wait log \"::::::::::: name is Sara Dunes\"\nwait 0.2");
    EXPECT_EQ(details.nameText->GetText(), "Rashid");
    ASSERT_TRUE(Cached(rashid));
    EXPECT_EQ(*Cached(rashid), "Rashid");
    ASSERT_TRUE(Cached(sara));
    EXPECT_EQ(*Cached(sara), "Sara Dunes");
    details.Init(Record(sara));
    EXPECT_EQ(details.nameText->GetText(), "Sara Dunes");
}

TEST_F(BanListTest, AFailedLookUpIsAskedAgainRatherThanKeptAsAGuest) {
    BanPlayerDetails& details = OpenBanList();
    // An id that the back-end does not find at first.
    const std::string id = "5A5A5A5A5A5A5A5A";
    details.Init(Record(id));
    Play("wait log \"::::::::::: name is \"\nwait 0.2");
    EXPECT_EQ(Cached(id), nullptr);
    EXPECT_EQ(details.nameText->GetText().find(Localized("Guest Driver")), std::string::npos)
        << details.nameText->GetText();

    Backend().Arrange([&](const LocalServices::Realm& realm) {
        const std::string created = LocalServices::Player::Create(realm).Id();
        realm.database.Run("UPDATE players SET id = ? WHERE id = ?", id, created);
        LocalServices::Player::Get(realm, id).SetDisplayName("Sara Dunes");
    });
    details.Init(Record(id));
    WaitUntil([&] { return details.nameText->GetText() == "Sara Dunes"; });
    ASSERT_TRUE(Cached(id));
    EXPECT_EQ(*Cached(id), "Sara Dunes");
}

// The centre of an object's box on the screen, across.
float CentreAcross(SceneObject& object) {
    const Rect box = object.GetComponent<RectTransform>()->WorldRect();
    return (box.Min().x + box.Max().x) / 2;
}

class BanPopupLookTest : public Testing::GameTest, public testing::WithParamInterface<const char*> {};

// The row of the banned player's id reads as the rows beneath it do, its label first: in the Arabic game its label
// stood on the left and the id on the right, the other way round from the ban's kind and hours.
TEST_P(BanPopupLookTest, TheIdsLabelStandsOnTheSameSideAsTheOtherLabels) {
    TakeLook({1280, 720, GetParam()});
    Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView");
    auto line = std::make_shared<ChannelTextMessage>();
    line->senderId = "5A5A5A5A5A5A5A5A";
    line->senderName = "Sara Dunes";
    line->message = "spam";
    ViewManagerOf(ViewLayer::Global)
        ->ShowView<BanView>(BanViewData{.banViewType = BanViewType::BanPopup, .chatMessage = line});
    Play("wait view BanView\nwait shown BanType\nwait 0.5");
    PlayerBanPopup& popup =
        *ViewManagerOf(ViewLayer::Global)->GetView<BanView>()->GetComponentInChildren<PlayerBanPopup>();
    const Ref<SceneObject> idRow = popup.playerId->Object().Parent();
    const Ref<SceneObject> kindRow = popup.banTypeDropdown->Object().Parent();
    ASSERT_TRUE(idRow && kindRow);
    // Each row's label is its first text; which side it takes is the language's.
    const Ref<Text> idLabel = idRow->GetComponentInChildren<Text>();
    const Ref<Text> kindLabel = kindRow->GetComponentInChildren<Text>();
    ASSERT_TRUE(idLabel && kindLabel && idLabel != popup.playerId);
    const bool idLabelFirst = CentreAcross(idLabel->Object()) < CentreAcross(popup.playerId->Object());
    const bool kindLabelFirst = CentreAcross(kindLabel->Object()) < CentreAcross(popup.banTypeDropdown->Object());
    EXPECT_EQ(idLabelFirst, kindLabelFirst);
    EXPECT_EQ(kindLabelFirst, !Localization::IsRightToLeft());
}

INSTANTIATE_TEST_SUITE_P(Languages, BanPopupLookTest, testing::Values("en", "ar"));

}  // namespace
}  // namespace NORV::Velkor
