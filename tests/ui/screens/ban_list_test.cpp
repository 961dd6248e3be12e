// The moderators' ban list: whose name the details panel shows, and what the panel keeps of the back-end's answers.

#include "apps/game_host.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/banned_users_data.h"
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

}  // namespace
}  // namespace NORV::Velkor
