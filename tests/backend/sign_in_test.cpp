/*
 * Checks how a player gets into the game: as a guest, by email, on a second device, while banned,
 * under maintenance or with the server away. Launch starts the client, which signs in with a
 * remembered profile or reports that there is none, and RequestLogin then makes the choice. The
 * order of the names in heard shows how far a sign-in came: "login" is the account, "data" the
 * finished loading. Later tests cover encrypted calls, the daily reset and the parsing of profile
 * tags.
 */
#include <netinet/in.h>

#include "backend/backend_fixture.h"
#include "backend/data/cloud_function.h"
#include "backend/data/linked_accounts.h"
#include "backend/data/security_utils.h"
#include "backend/sign_in/norv_open_id_manager.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/scene_flow.h"
#include "core/data/title_configs.h"
#include "core/data/user_ban_data.h"
#include "economy/data/reward_event_data.h"
#include "gameplay/missions/data/challenge_data.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Heard = std::vector<std::string>;

class SignInTest : public BackendTest {
protected:
    /// The message of a failure, or "ok".
    template <class Request>
    std::string SendEmailRequest(Request request, std::string password) {
        // Stays empty if no answer comes, which no expected message matches. The callback writes
        // to it by reference, so the request must settle before this method returns.
        std::string outcome;
        request.email = email;
        request.password = std::move(password);
        request.requestResponse = {
            ApplicationOwner(), [&](bool success, const std::string& message) { outcome = success ? "ok" : message; }};
        Asset<BackendLoginWithEmailEvent>()->Raise(request);
        Settle();
        return outcome;
    }

    void Register() {
        NorvOpenIdManager::Instance()->SendOtpOnEmail(email, {});
        Settle();
        // The mail is read from the services' mailbox folder. Its code is the last word of the
        // first line, so a line ending in " 4821" gives "4821".
        const std::string mail = *Files::Read(services.MailboxFolder() / (email + ".txt"));
        const RegisterWithEmailRequest request{.verificationCode = Split(Split(mail, '\n').front(), ' ').back()};
        // Registering makes the email identity only; the game's own account needs a RequestLogin
        // with the email type afterwards.
        ASSERT_EQ(SendEmailRequest(request, "Dunes2030"), "ok");
    }

    const std::string email = "sara@example.com";
    const Asset<BackendPlayerScriptableData> player;
};

TEST_F(SignInTest, AGuestIsCreatedOnceAndThenSignsInWithoutBeingAsked) {
    Launch();
    EXPECT_EQ(heard, Heard{"profile not found"});
    RequestLogin(ProfileType::Guest);
    EXPECT_EQ(heard, (Heard{"login", "data"}));
    EXPECT_TRUE(player->Login().NewlyCreated);
    EXPECT_TRUE(player->Value().IsInSegment("everyone"));
    // The first car comes from the default inventory, which has been granted by the time the data
    // is ready.
    EXPECT_TRUE(Asset<CarContainer>()->GetCar("car-a")->isCarPurchased);
    EXPECT_FALSE(Asset<CarContainer>()->GetCar("car-b")->isCarPurchased);
    const std::string id = player->BackendId();

    // The saved profile signs in by itself now, to the same account, and the grant is not
    // repeated: the count of 1 below covers both launches.
    Launch();
    EXPECT_EQ(heard, (Heard{"login", "data"}));
    EXPECT_EQ(player->BackendId(), id);
    EXPECT_FALSE(player->Login().NewlyCreated);
    EXPECT_EQ(player->UserData().at("LinkedAccountTypes").Value, "[1]");
    EXPECT_EQ(CallsOf("Grant Default Inventories").size(), 1u);
    EXPECT_TRUE(log.Exceptions().empty());
}

TEST_F(SignInTest, RemoteSettingsCanKeepTheGameFromStarting) {
    SignIn();
    // The steps work on the same title value, so each patch has to displace the one before: the
    // second hears "update" and no longer "maintenance". The closing null clears the settings, and
    // the game starts again.
    const std::pair<const char*, Heard> steps[] = {
        {R"({"maintenanceSettings": {"isUnderMaintenance": true}})", {"maintenance"}},
        {R"({"versionSettings": {"androidVersion": 2}})", {"update"}},
        {R"({"versionSettings": "broken"})", {"login error"}},
        {"null", {"login", "data"}},
    };
    for (const auto& [patch, expected] : steps) {
        PatchTitle("RemoteSettings", patch);
        Launch();
        EXPECT_EQ(heard, expected) << patch;
    }
}

TEST_F(SignInTest, ABanFillsTheBanDataAndIsNoLoginError) {
    SignIn();
    const std::string id = player->BackendId();
    // A date without a time of day has no fraction of a second to lose on its way through the
    // server, so the comparison below can be exact.
    const DateTime end = Clock::UtcNow().Date().AddDays(3);
    Arrange([&](auto& account) { account.Ban("Cheating", end); });
    Launch();
    // The ban has its own event. A login error beside it would show up in this list.
    EXPECT_EQ(heard, Heard{"banned"});
    const UserBanConfig& ban = Asset<UserBanScriptableData>()->Value();
    EXPECT_EQ(ban.reason, "Cheating:" + id);
    EXPECT_EQ(ban.banType, BanType::Banned);
    EXPECT_EQ(ban.bannedUntil, end);
}

TEST_F(SignInTest, AnEndedFeatureBanIsDropped) {
    SignIn();
    const std::vector<ModuleBanStatus> bans = {{"ChatBan", "spam", 1}, {"VoiceChatBan", "noise", -1}};
    Arrange([&](auto& account) { account.Write(LocalServices::DataKind::ReadOnly, "ModuleBanStatus", bans); });
    // The first launch finds the ended ban and has the server check it. The second finds nothing
    // more to report, so the calls stay at one, and one of the two bans is left.
    Launch();
    Launch();
    EXPECT_EQ(Asset<UserBanScriptableData>()->Value().moduleBanStatusList.size(), 1u);
    EXPECT_EQ(CallsOf("Check For Ban").size(), 1u);
}

TEST_F(SignInTest, AGrantThatDoesNotTakeEndsInAnErrorRatherThanALoop) {
    Launch();
    // Added after Launch, which begins by shutting the application down. Removing the mark makes
    // the grant look as if it had not happened, and the client must give up instead of granting
    // again.
    Asset(Events::PlayerCreated)->AddListener(ApplicationOwner(), [this] {
        const std::string id = services.Backend().LatestPlayerId();
        services.Backend().Arrange([&](const LocalServices::Realm& realm) {
            LocalServices::Player::Get(realm, id).RemoveData(LocalServices::DataKind::ReadOnly,
                                                             "DefaultInventoryGranted");
        });
    });
    RequestLogin(ProfileType::Guest);
    EXPECT_EQ(heard, Heard{"login error"});
    EXPECT_EQ(CallsOf("Grant Default Inventories").size(), 1u);
}

TEST_F(SignInTest, OneBadTitleValueSparesTheOthers) {
    // The patch itself must be valid JSON, so the broken value is a string whose text is not. The
    // login still completes, the log names the key, and the other values load.
    PatchTitle("LevelData", R"("not JSON")");
    PatchTitle("LoadingTagLines", R"([{"en": "Drive safely"}])");
    SignIn();
    EXPECT_EQ(heard, (Heard{"login", "data"}));
    EXPECT_TRUE(log.Contains("LevelData"));
    EXPECT_EQ(Asset<LoadingTagLineData>()->Value().size(), 1u);
    EXPECT_GT(Asset<MysteriousFalconData>()->Value().mysteriousFalconConfig.endDate, Clock::UtcNow().Ticks());
}

TEST_F(SignInTest, AnEmailAccountIsFoundOnASecondDeviceUntilItsTokenExpires) {
    Launch();
    Register();
    RequestLogin(ProfileType::Email);
    const std::string id = player->BackendId();
    // The token may be stored but must not show up in the log.
    EXPECT_FALSE(log.Contains(Preferences::GetString("NorvOpenIdToken")));

    // The clock stops before the second device signs in, so the token's age can be measured to the
    // tick.
    Clock::Hold(Clock::UtcNow());
    LaunchOnAnotherDevice();
    EXPECT_EQ(SendEmailRequest(LoginWithEmailRequest(), "Wrong2030"), "INVALID_CREDENTIALS");
    EXPECT_EQ(SendEmailRequest(LoginWithEmailRequest(), "Dunes2030"), "ok");
    RequestLogin(ProfileType::Email);
    EXPECT_EQ(player->BackendId(), id);

    // One tick short of 165 hours the token still signs in. The next tick ends it: the player is
    // asked again and the remembered profile is back at 0.
    Clock::Advance(TimeSpan::FromHours(165) - TimeSpan(1));
    Launch();
    EXPECT_EQ(heard, (Heard{"login", "data"}));
    Clock::Advance(TimeSpan(1));
    Launch();
    EXPECT_EQ(heard, Heard{"profile not found"});
    EXPECT_EQ(Preferences::GetInt("SelectedPlayerProfile"), 0);
}

TEST_F(SignInTest, TheTokenIsKeptWhereOnlyThePlayerCanReadIt) {
    using enum std::filesystem::perms;
    // The file is opened in the data folder because the test looks at the permissions of a real
    // database on disk.
    Preferences::Open(Files::DataFolder() / "preferences.db");
    Launch();
    Register();
    RequestLogin(ProfileType::Email);
    Preferences::Save();
    ASSERT_FALSE(Preferences::GetString("NorvOpenIdToken").empty());
    // The write-ahead log can hold the newest writes, the token among them, so it needs the same
    // permissions as the database. Masking with all leaves out special bits such as setuid.
    for (const char* file : {"preferences.db", "preferences.db-wal"}) {
        EXPECT_EQ(std::filesystem::status(Files::DataFolder() / file).permissions() & all, owner_read | owner_write)
            << file;
    }
}

TEST_F(SignInTest, LinkingAndSigningOut) {
    const Asset<LinkedBackendAccountListData> linked;
    SignIn();
    Register();
    // Linking adds the email to the signed-in guest's account instead of changing to another one.
    RequestLogin(ProfileType::Email, true);
    EXPECT_EQ(linked->Value(), std::vector({ProfileType::Guest, ProfileType::Email}));

    LaunchOnAnotherDevice();
    // The new device gets a guest account of its own. The email password is accepted there, but
    // the address is already tied to the first account, so the link is refused and the list is
    // unchanged.
    RequestLogin(ProfileType::Guest);
    SendEmailRequest(LoginWithEmailRequest(), "Dunes2030");
    RequestLogin(ProfileType::Email, true);
    EXPECT_EQ(linked->Value(), std::vector({ProfileType::Guest})) << "the address belongs to the first account";

    Asset<LogoutProfileRequestEvent>()->Raise(ProfileType::Guest);
    Settle();
    EXPECT_FALSE(BackendClient::Instance().IsSignedIn());
    // Signing out must also forget the saved profile, or this launch would sign in again by
    // itself.
    Launch();
    EXPECT_EQ(heard, Heard{"profile not found"});
}

TEST_F(SignInTest, AKindThatIsNotOfferedLeadsBackToTheChoice) {
    Launch();
    for (const ProfileType type : {ProfileType::AppleSignIn, ProfileType::Facebook}) {
        RequestLogin(type);
        EXPECT_EQ(heard, Heard{"profile not found"});
        // The refused kind must not be remembered, or the next launch would try it again.
        EXPECT_EQ(Preferences::GetInt("SelectedPlayerProfile"), 0);
    }
}

TEST_F(SignInTest, TheGameWorksAgainOnceTheServerIsBack) {
    services.Stop();
    // The launch and the login both run without a server. The later login succeeds in the same
    // run, so the failure must leave nothing behind that blocks another try.
    SignIn();
    EXPECT_EQ(heard, Heard{"login error"});
    EXPECT_EQ(SendEmailRequest(LoginWithEmailRequest(), "Dunes2030"), "NO_CONNECTION_ERROR");
    services.Start();
    RequestLogin(ProfileType::Guest);
    EXPECT_EQ(heard, (Heard{"login", "data"}));
}

TEST_F(SignInTest, LosingTheServerWhileTheEconomyLoadsLetsThePlayerTryAgain) {
    Launch();
    Asset<BackendLoginScriptableEvent>()->AddListener(ApplicationOwner(), [this, isFirst = true]() mutable {
        // The listener stays for the second login too, so the flag makes it stop the server just
        // once. The account is signed in by then, and the failure hits the loading that follows.
        if (std::exchange(isFirst, false)) services.Stop();
    });
    RequestLogin(ProfileType::Guest);
    EXPECT_EQ(heard, (Heard{"login", "login error"}));
    services.Start();
    RequestLogin(ProfileType::Guest);
    EXPECT_EQ(heard, (Heard{"login", "data"}));
}

TEST_F(SignInTest, ASilentServerEndsEveryCallInItsErrorCallback) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one, and getsockname reads it back
    // below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The system completes connections in the backlog although nobody accepts them. The client is
    // therefore connected but hears nothing, and its timeout has to end the call.
    listen(listener, 8);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    BackendClient& client = BackendClient::Instance();
    client.SetAddress("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    client.timeout = 0.2;
    std::vector<BackendErrorCode> errors;
    for (int call = 0; call < 2; ++call) {
        client.Send(GetFriendsRequest(), {},
                    {&client, [&](const BackendError& error) { errors.push_back(error.Code); }});
    }
    Settle();
    // Two calls give exactly two errors: none is lost and none is reported twice.
    EXPECT_EQ(errors, std::vector(2, BackendErrorCode::ConnectionError));
    close(listener);
}

TEST_F(SignInTest, AWrappedCallCarriesOnlyTheCipherAndADevelopersCarriesTheSuffix) {
    SignIn();
    const ConsumeInventoryRequest request{.itemId = "nitro", .amount = 1};
    CallWrapped("Consume Inventory", request);
    Settle();
    const Json sent = CallsOf("Consume Inventory").at(0);
    // Two fields, the cipher and its key, and no readable copy of the item or the amount beside
    // them.
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(SecurityUtils::DecryptData(sent.at("argData"), sent.at("argKey")), R"({"itemId":"nitro","amount":1})");

    // Puts this account on the developer list. The next launch reads it, and from then on function
    // names are sent with " Dev" at the end.
    PatchTitle("RemoteSettings", R"({"gameSettings": {"DeveloperBackendIDList": [")" + player->BackendId() + R"("]}})");
    Launch();
    std::vector<bool> outcomes;
    for (const char* name : {" ", "Consume Inventory"}) {
        CallWrapped(name, request,
                    {ApplicationOwner(), [&](const auto& answer) { outcomes.push_back(answer.Succeeded()); }});
        Settle();
    }
    // A blank name fails but is still answered, so a caller waiting for the callback is not left
    // hanging.
    EXPECT_EQ(outcomes, std::vector({false, true}));
    // The same request was sent twice, yet the keys differ: a key is not reused from one call to
    // the next.
    EXPECT_NE(CallsOf("Consume Inventory Dev").at(0).at("argKey"), sent.at("argKey"));
}

TEST_F(SignInTest, ANewDayResetsTheChallengeCountersOnceTheServerHasThem) {
    SignIn();
    const Asset<ChallengeCountersData> counters;
    counters->Value()[ChallengeModeType::StreetRace] = 3;
    services.Stop();
    Asset(Events::DayComplete)->Raise();
    Settle();
    // The server has not taken the reset, so the local count stays. Clearing it here would leave
    // the two sides with different numbers.
    EXPECT_EQ(counters->Value().at(ChallengeModeType::StreetRace), 3);

    services.Start();
    Asset(Events::DayComplete)->Raise();
    Settle();
    // A new launch shows that the zeros outlast the run and were not just set in memory.
    Launch();
    EXPECT_EQ(ToJson(counters->Value()), R"({"StreetRace":0,"ClimbingChallenge":0,"DriftPoint":0,"RandomPoint":0})");
}

TEST(PlayerTagDataTest, ReadsTheFirstProfileTagAndSurvivesABrokenOne) {
    EXPECT_EQ(ToJson(PlayerTagData()),
              R"({"lvl":0,"cb":"-1","pId":0,"bId":"-1","fId":"-1","nt":"-1","cT":0,"pr":0,"dr":0})");
    // A tag of another name and one without a value are passed over. Fields that the JSON leaves
    // out keep their defaults.
    EXPECT_EQ(PlayerTagData::ParseTagData({"Other={\"lvl\":1}", "ProfileData", R"(ProfileData={"lvl":12,"cb":"7"})"}),
              (PlayerTagData{.level = 12, .chatBubble = "7"}));
    // The level could still be read from this cut-off text, but a broken tag gives the defaults
    // throughout, not a half-filled result.
    EXPECT_EQ(PlayerTagData::ParseTagData({R"(ProfileData={"lvl":12,)"}), PlayerTagData());
}

}  // namespace
}  // namespace NORV::Testing
