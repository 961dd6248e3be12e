/*
 * Sends the local back-end the requests and function calls a game makes and checks the answers as
 * well as what the accounts hold afterwards. Test players sign in to services running on a small
 * title; ErrorOf gives a call's error or nothing, Plain and Wrapped run named functions, and
 * Arrange works on the stored account directly, past the rules for callers. Many tests move the
 * shared clock instead of waiting. The tests at the end start a host on a folder of its own or
 * load title content, among it the game's own catalogue and settings.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <thread>

#include "backend/data/inventory_transfer.h"
#include "backend/data/leaderboard.h"
#include "car/garage/data/car_engine.h"
#include "core/data/game_settings.h"
#include "platform/base/files.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;
using namespace Velkor;
using Code = BackendErrorCode;
using FunctionCode = NorvFunctionErrorCode;

// One pack for 10 keys. A new player holds 15 keys and 5 nitro, so exactly one purchase succeeds
// and brings the nitro to 10.
const PurchaseItemRequest BuyPack{"nitro-pack", 1, {{Constant::KeyItemId, 10}}};

class BackendServerTest : public testing::Test {
protected:
    /// Everything that a refused call must leave alone.
    std::string Holdings(TestPlayer& owner) {
        // Joined into one text, so a test can take it before and after a call and compare the two
        // for equality.
        std::string text;
        owner.Arrange([&](Player& account) {
            text = ToJson(account.Items()) + ToJson(account.Profile()) + ToJson(account.AllData(DataKind::ReadOnly));
        });
        return text;
    }

    /// Whether the script accepted the change to the entry of `holder`.
    static bool Relate(TestPlayer& caller, const char* script, const TestPlayer& holder, const TestPlayer& other,
                       const char* tag = "") {
        const Json entry = {{"BackendId", holder.Id()}, {"FriendBackendId", other.Id()}, {"Tags", {tag}}};
        // The same entry goes out under three names, so one helper serves each of the friend
        // scripts, whichever argument it reads.
        const Json argument = {{"requestSend", entry}, {"requestSendTag", entry}, {"request", entry}};
        // A script that refuses reports it inside its result, so the request itself still counts
        // as answered.
        return !caller.Send(ExecuteScriptRequest{script, argument}).Error;
    }

    // Looks at the first friend and its first tag, which is enough while a player has one
    // relation; no friends gives an empty string.
    static std::string FriendTag(TestPlayer& holder) {
        const std::vector<FriendInfo> friends = holder.Send(GetFriendsRequest()).Friends;
        return friends.empty() ? "" : friends.front().Tags.front();
    }

    // Declared before the players, so the services are running when they sign in and are still
    // there when they are destroyed.
    TestServices services{SmallTitle()};
    TestPlayer player{services};
    TestPlayer other{services};
};

TEST_F(BackendServerTest, GrantsTheDefaultInventoryOnce) {
    ASSERT_EQ(player.login.Characters.size(), 1u);
    // The car's stack and the character made for it share one id, so data kept for the character
    // belongs to exactly that car.
    EXPECT_EQ(player.Send(GetInventoryRequest{.ItemId = "car-a"}).Items.at(0).StackId, player.login.Characters[0].Id);
    EXPECT_EQ(player.login.Currencies.at(Constant::KeyItemId), 15);
    EXPECT_EQ(PlayerTagData::ParseTagData(player.login.Profile->Tags).level, 1);
    EXPECT_EQ(player.Send(GetSegmentsRequest()).Segments.size(), 1u);

    // The grant already ran when the player signed in. A second call is refused as a duplicate,
    // and the 15 keys must not become 30.
    EXPECT_EQ(player.Plain("Grant Default Inventories Dev").errorCode, FunctionCode::DuplicateApiRequest);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), 15);
}

TEST_F(BackendServerTest, ASignInAnswersOnlyWhatWasAskedAndLeavesNoListOut) {
    // Hands the request straight to the back-end and reads the raw JSON, so that a list left out
    // can be told from an empty one, which a typed answer might hide.
    const auto signIn = [&](const std::string& device, std::vector<std::string> titleKeys = {},
                            std::vector<std::string> readOnlyKeys = {}) {
        const SignInRequest request{.Identity = {CredentialKind::AndroidDevice, device},
                                    .TitleDataKeys = std::move(titleKeys),
                                    .ReadOnlyDataKeys = std::move(readOnlyKeys)};
        const HttpAnswer answer = services.Backend().Handle({"SignIn", ToJson(request), "", services.Url()});
        EXPECT_EQ(answer.status, 200) << answer.body;
        return ParseJson(answer.body);
    };

    // Nothing was asked for, so the lists are empty, but at() still demands that each is present.
    // The account has had no default inventory yet, which is why the currencies and characters are
    // empty too.
    const Json newcomer = signIn("a new phone");
    EXPECT_TRUE(newcomer.at("NewlyCreated"));
    for (const char* member : {"Statistics", "TitleData", "UserData", "ReadOnlyData", "Characters", "Currencies"})
        EXPECT_TRUE(newcomer.at(member).empty()) << member;
    for (const char* member : {"Tags", "Statistics"}) EXPECT_TRUE(newcomer.at("Profile").at(member).empty()) << member;

    TestPlayer returning(services, "a known phone");
    // A second read-only key, so the answer below proves that a key not asked for stays out even
    // when it has a value.
    returning.Arrange([](Player& account) { account.SetData(DataKind::ReadOnly, "CarTuningCounter", "{}"); });
    // The unknown title key is passed over without an error and without an entry in the answer.
    const Json login = signIn("a known phone", {"PlayerDefaultCar", "NoSuchKey"}, {"DefaultInventoryGranted"});
    EXPECT_FALSE(login.at("NewlyCreated"));
    // A title value is itself a string that holds JSON, hence the escaped quotes.
    EXPECT_EQ(login.at("TitleData").dump(), R"({"PlayerDefaultCar":"{\"Item\":{\"Id\":\"car-a\"}}"})");
    EXPECT_EQ(login.at("ReadOnlyData").dump(), R"({"DefaultInventoryGranted":{"Value":"true","Permission":0}})");

    // What other players see of the account.
    std::vector<std::string> statistics;
    for (const Json& statistic : login.at("Profile").at("Statistics")) statistics.push_back(statistic.at("Name"));
    // The order of statistics in a profile is not part of what is checked.
    std::ranges::sort(statistics);
    EXPECT_EQ(statistics, std::vector<std::string>({"Level", "XP"}));
    // Exactly one tag carries the profile data, which rules out a second one left behind by later
    // updates.
    EXPECT_EQ(std::ranges::count_if(login.at("Profile").at("Tags"),
                                    [](const Json& tag) { return tag.get<std::string>().starts_with("ProfileData="); }),
              1);
}

TEST_F(BackendServerTest, RefusesMissingForgedAndExpiredTickets) {
    const std::string ticket = player.login.SessionTicket;
    // Beyond empty and unreadable tickets: another player's id put before the rest of a real
    // ticket, so the signature no longer fits; a well-formed ticket signed with another key; and
    // one signed correctly that ends at this very moment, which already counts as expired.
    const std::pair<std::string, Code> cases[] = {
        {"", Code::NotSignedIn},
        {"nonsense", Code::InvalidTicket},
        {other.Id() + ticket.substr(player.Id().size()), Code::InvalidTicket},
        {SignedToken{player.Id(), DateTime::MaxValue()}.Write("a guessed key"), Code::InvalidTicket},
        {SignedToken{player.Id(), Clock::UtcNow()}.Write(services.Secrets().ticketKey), Code::ExpiredTicket},
    };
    for (const auto& [presented, error] : cases) {
        // The purchase presents whatever ticket the login holds, so replacing it is enough to try
        // each case.
        player.login.SessionTicket = presented;
        EXPECT_EQ(player.ErrorOf(BuyPack), error) << presented;
    }
    // Two players who bought nothing hold 5 nitro each. A single pack let through would make it
    // 15.
    EXPECT_EQ(player.Amount("nitro") + other.Amount("nitro"), 10);
}

TEST_F(BackendServerTest, AnIdentityTokenCountsOnlyFromTheAccountServiceUnderItsConnection) {
    const std::string& key = services.Secrets().accountTokenKey;
    const DateTime now = Clock::UtcNow();
    const auto signIn = [&](const std::string& token, const char* connection) {
        return player.ErrorOf(SignInRequest{.Identity = {CredentialKind::OpenId, token, connection}});
    };
    // Each refused case differs from the accepted one at the end in one thing: the signing key, an
    // end that is already reached, or the connection's name.
    EXPECT_EQ(signIn(SignedToken{"sara", now.AddDays(1)}.Write("a guessed key"), "NorvUsers"), Code::InvalidCredential);
    EXPECT_EQ(signIn(SignedToken{"sara", now}.Write(key), "NorvUsers"), Code::InvalidCredential);
    EXPECT_EQ(signIn(SignedToken{"sara", now.AddDays(1)}.Write(key), "AnotherProvider"), Code::InvalidCredential);
    EXPECT_EQ(signIn(SignedToken{"sara", now.AddDays(1)}.Write(key), "NorvUsers"), std::nullopt);
}

TEST_F(BackendServerTest, OnlyServersCheckTickets) {
    // The same request is used by a player and by a server, so only the credential it is sent with
    // makes the difference.
    const AuthenticateTicketRequest check{other.login.SessionTicket};
    EXPECT_EQ(player.ErrorOf(check), Code::NotAuthorized);
    EXPECT_EQ(player.ErrorOf(WriteTitleEventRequest{"ChatServerLog", {{"Body", "forged"}}}), Code::NotAuthorized);

    // The server's secret goes where a player's ticket would be, and from here on the calls count
    // as a server's.
    player.login.SessionTicket = services.Secrets().serverSecret;
    EXPECT_EQ(player.Send(check).Account.PlayerId, other.Id());
    EXPECT_EQ(player.ErrorOf(AuthenticateTicketRequest{"forged"}), Code::InvalidTicket);
    // The checked ticket has run out after 15 days, which is a normal answer with a mark and not
    // an error, unlike the unreadable ticket above. The server's secret still works.
    Clock::Advance(TimeSpan::FromDays(15));
    EXPECT_TRUE(player.Send(check).IsExpired);
}

TEST_F(BackendServerTest, TelemetryNeedsASignInOrTheClientsKey) {
    const std::vector<TelemetryEvent> batch = {{"game", "start", {{"seconds", 3}}}};
    // Without a ticket, the key in the request alone decides whether the batch is taken.
    player.login.SessionTicket.clear();
    EXPECT_EQ(player.ErrorOf(WriteTelemetryRequest{batch, "a guess"}), Code::NotSignedIn);
    EXPECT_EQ(player.ErrorOf(WriteTelemetryRequest{batch, services.Secrets().client.TelemetryKey}), std::nullopt);
    // The key is right here, so what is refused is the number of events.
    const std::vector<TelemetryEvent> flood(201, batch.front());
    EXPECT_EQ(player.ErrorOf(WriteTelemetryRequest{flood, services.Secrets().client.TelemetryKey}),
              Code::InvalidParams);
}

TEST_F(BackendServerTest, TheGamesReadOnlyKeysKeepTheirOwnVisibility) {
    using enum DataPermission;
    const std::pair<const char*, DataPermission> keys[] = {
        {"MysteriousFalconData", Public},  {"MysteryBoxData", Public},    {"PlayerBadgeData", Public},
        {"SocialMediaLinks", Public},      {"CurrentAdminBans", Private}, {"SmartOfferTriggerCounter", Private},
        {"AvailableSmartOffers", Private}, {"CarTuningCounter", Private}, {"EngineLevelCounters", Private},
    };
    for (const auto& [key, permission] : keys) {
        // Each write asks for the opposite of the visibility expected, so the check below passes
        // only if the server sets it by key and ignores the caller. Three of the keys hold lists
        // and the others objects, and the value has to have the right shape to be accepted. The
        // key is turned into a std::string because comparing two const char* would compare
        // addresses.
        const UpdateUserReadOnlyDataRequest write{.key = key,
                                                  .value = key == std::string("SocialMediaLinks") ||
                                                                   key == std::string("PlayerBadgeData") ||
                                                                   key == std::string("AvailableSmartOffers")
                                                               ? "[]"
                                                               : "{}",
                                                  .userDataPermission = permission == Public ? Private : Public};
        EXPECT_EQ(player.Wrapped("Update User Read Only Data", write).errorCode, FunctionCode::Success) << key;
        player.Arrange([&](Player& account) {
            EXPECT_EQ(account.AllData(DataKind::ReadOnly).at(key).Permission, permission) << key;
        });
    }
}

// Other players open these links from the profile, so the server keeps out what the game's own check would refuse.
TEST_F(BackendServerTest, ProfileLinksMustBeOnAnAllowedSite) {
    // Sets the allowed sites by name. The links below are measured against these two.
    services.Backend().PatchTitleData(
        "RemoteSettings", {{"gameSettings", {{"allowedSocialMediaDomains", {"instagram", "youtube"}}}}}, false);
    const auto write = [&](const std::string& value) {
        const UpdateUserReadOnlyDataRequest request{
            .key = "SocialMediaLinks", .value = value, .userDataPermission = DataPermission::Public};
        return player.Wrapped("Update User Read Only Data", request);
    };
    // Written first as a good value, so that the loop can show a refused write leaves it exactly
    // as it was and does not empty it.
    const std::string kept = R"([{"slotNo": 0, "domain": "instagram", "url": "https://www.instagram.com/a"}])";
    ASSERT_EQ(write(kept).errorCode, FunctionCode::Success);
    // In turn: a host that merely begins with an allowed site's name, two addresses that are not
    // web links though the first one mentions an allowed site, and an object where a list belongs.
    // Finding the name somewhere in the text is therefore not enough.
    const std::string refused[] = {
        R"([{"slotNo": 1, "domain": "instagram", "url": "https://instagram.com.evil.example/a"}])",
        R"([{"slotNo": 1, "domain": "instagram", "url": "javascript:alert(1)//instagram.com"}])",
        R"([{"slotNo": 1, "domain": "youtube", "url": "file:///etc/passwd"}])",
        R"({"slotNo": 1})",
    };
    for (const std::string& value : refused) {
        const auto answer = write(value);
        EXPECT_NE(answer.errorCode, FunctionCode::Success) << value;
        player.Arrange([&](Player& account) {
            EXPECT_EQ(account.AllData(DataKind::ReadOnly).at("SocialMediaLinks").Value, kept) << value;
        });
    }
    EXPECT_EQ(write(refused[0]).errorMessage, "Invalid Social Media URL");
}

TEST_F(BackendServerTest, KeepsOtherPlayersDataPrivate) {
    for (const char* key : {"PlayerBadgeData", "CarTuningCounter"}) {
        // Both writes ask to be public. That is granted for the badge only, as the tuning counter
        // is private by its key.
        const UpdateUserReadOnlyDataRequest write{
            .key = key, .value = "[]", .userDataPermission = DataPermission::Public};
        ASSERT_EQ(other.Wrapped("Update User Read Only Data", write).errorCode, FunctionCode::Success);
    }
    // Asks for a public key, a private one and one the server wrote itself. What may not be seen
    // is left out without an error, so one record comes back.
    const DataRecords seen = player
                                 .Send(GetReadOnlyDataRequest{
                                     other.Id(), {"PlayerBadgeData", "CarTuningCounter", "DefaultInventoryGranted"}})
                                 .Data;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen.contains("PlayerBadgeData"));

    const std::string& othersCar = other.login.Characters.at(0).Id;
    // A car of another player is answered as not found, for reading as for writing, so the refusal
    // does not tell that it exists.
    EXPECT_EQ(player.ErrorOf(GetCharacterDataRequest{othersCar, {"BodyPaint"}}), Code::CharacterNotFound);
    EXPECT_EQ(player.ErrorOf(UpdateCharacterDataRequest{othersCar, {{"BodyPaint", "{}"}}}), Code::CharacterNotFound);
}

TEST_F(BackendServerTest, BadCallsGetAnErrorAndChangeNothing) {
    // Taken once before the whole list. Since each call must change nothing, one comparison after
    // the last covers them all.
    const std::string before = Holdings(player);
    const auto buy = [](std::string item, int amount, int price) {
        return ToJson(PurchaseItemRequest{item, amount, {{Constant::KeyItemId, price}}});
    };
    // The large amounts are chosen for 32-bit arithmetic: 429496730 packs at 10 keys make
    // 4294967300, which would wrap to 4, and 4294967297 would wrap to 1. Two packs at a stated 10
    // pass the price check and fail on the 20 keys needed, so the price is given for one pack. The
    // deep brackets must end in an error and not in an exhausted stack, and one forbidden
    // statistic refuses the whole report.
    const std::tuple<const char*, std::string, Code> cases[] = {
        {"PurchaseItem", buy("nitro-pack", 1, 1), Code::WrongPrice},
        {"PurchaseItem", buy("nitro-pack", 1, -10), Code::WrongPrice},
        {"PurchaseItem", R"({"ItemId": "nitro-pack"})", Code::WrongPrice},
        {"PurchaseItem", buy("nitro-pack", -1, 10), Code::InvalidParams},
        {"PurchaseItem", buy("nitro-pack", 429496730, 10), Code::InvalidParams},
        {"PurchaseItem", R"({"ItemId": "nitro-pack", "Amount": 4294967297})", Code::InvalidParams},
        {"PurchaseItem",
         R"({"ItemId": "nitro-pack", "Amount": "1", "PriceAmounts": [{"ItemId": "key", "Amount": 10}]})",
         Code::InvalidParams},
        {"PurchaseItem", R"({"ItemId": 7})", Code::InvalidParams},
        // A key given twice makes the call unreadable, and one spelt in another letter case is unknown, as the
        // game never writes either.
        {"PurchaseItem",
         R"({"ItemId": "car-b", "ItemId": "nitro-pack", "Amount": 1, "PriceAmounts": [{"ItemId": "key", "Amount": 10}]})",
         Code::InvalidParams},
        {"PurchaseItem", R"({"itemId": "nitro-pack", "Amount": 1, "PriceAmounts": [{"ItemId": "key", "Amount": 10}]})",
         Code::ItemNotFound},
        {"UpdateDisplayName", R"({"displayName": "Spelt_otherwise"})", Code::InvalidParams},
        {"UpdateDisplayName", R"({"DisplayName": 12345})", Code::InvalidParams},
        {"UpdateDisplayName", R"({"DisplayName": true})", Code::InvalidParams},
        {"PurchaseItem", buy("nitro-pack", 2, 10), Code::InsufficientFunds},
        {"PurchaseItem", buy("car-b", 1, 1), Code::ItemNotFound},
        {"PurchaseItem", "{\"ItemId\": ", Code::InvalidParams},
        {"PurchaseItem", std::string(100'000, '['), Code::InvalidParams},
        {"UpdateUserData", std::string(2'000'000, ' '), Code::RequestTooLarge},
        {"ReportStatistics", R"({"Statistics": [{"StatisticName": "Total Drift Points", "Value": 5},
                                                {"StatisticName": "Level", "Value": 99}]})",
         Code::NotAuthorized},
        {"UpdateAvatarUrl", R"({"AvatarUrl": "file:///etc/passwd"})", Code::InvalidParams},
        {"GetInventory", R"({"ContinuationToken": "1; DROP TABLE items"})", Code::InvalidParams},
        {"GetInventory", R"({"Count": 51})", Code::InvalidParams},
        {"ExecuteFunction", R"({"FunctionName": "Give Me Keys"})", Code::FunctionNotFound},
        {"../secrets.json", "{}", Code::UnknownOperation},
    };
    for (const auto& [operation, body, error] : cases)
        EXPECT_EQ(player.ErrorOf(operation, body), error) << body.substr(0, 99);
    EXPECT_EQ(Holdings(player), before);
}

TEST_F(BackendServerTest, ANameThatHidesCharactersOrPassesForAnotherIsRefused) {
    ASSERT_EQ(other.ErrorOf(UpdateDisplayNameRequest{"Alice_chat"}), std::nullopt);
    // Two kinds of refusal: hidden, direction-changing or control characters and blanks at the
    // ends make a name invalid, while a Cyrillic capital, another letter case or a digit in place
    // of a letter give a valid name that looks like the taken one.
    const std::pair<const char*, Code> cases[] = {
        {"Alice\u200B_chat", Code::InvalidParams},   {" Alice_chat", Code::InvalidParams},
        {"Alice_chat ", Code::InvalidParams},        {"\u202EAlice_chat", Code::InvalidParams},
        {"Alice\u2066_chat", Code::InvalidParams},   {"Alice\n_chat", Code::InvalidParams},
        {"\u0410lice_chat", Code::NameNotAvailable}, {"ALICE_CHAT", Code::NameNotAvailable},
        {"A1ice_chat", Code::NameNotAvailable},
    };
    for (const auto& [name, error] : cases) EXPECT_EQ(player.ErrorOf(UpdateDisplayNameRequest{name}), error) << name;

    // One look has one spelling: the decomposed form of a taken name is taken.
    ASSERT_EQ(other.ErrorOf(UpdateDisplayNameRequest{"ignored"}), Code::NotAuthorized);
    TestPlayer jose(services);
    // Here the accent is part of the letter. The next line writes it as a letter and a combining
    // mark, which look the same and must compare as equal.
    ASSERT_EQ(jose.ErrorOf(UpdateDisplayNameRequest{"Jos\u00E9"}), std::nullopt);
    EXPECT_EQ(player.ErrorOf(UpdateDisplayNameRequest{"Jose\u0301"}), Code::NameNotAvailable);
    EXPECT_EQ(player.Send(UpdateDisplayNameRequest{"\u0635\u0642\u0631_chat"}).DisplayName, "\u0635\u0642\u0631_chat");

    // A first name has the title's bad words masked, as a rename has: no call shows others a listed word.
    services.Backend().PatchTitleData("BadWordsData", {{"englishBadWord", {"fuck"}}}, false);
    TestPlayer rude(services);
    // The spaces between the letters do not hide the word: each letter is masked and the spaces
    // stay where they were.
    EXPECT_EQ(rude.Send(UpdateDisplayNameRequest{"Big F u c k"}).DisplayName, "Big * * * *");
    // Read back through the profile to show that the masked form is what was stored, not just what
    // the rename answered.
    EXPECT_EQ(rude.Send(GetProfileRequest{rude.Id()}).DisplayName, "Big * * * *");
}

TEST_F(BackendServerTest, ANameMustShowALetterAndNotLookLikeAnotherWithoutItsMarksFillersAndBlanks) {
    ASSERT_EQ(other.ErrorOf(UpdateDisplayNameRequest{"VictimName"}), std::nullopt);
    // Each of the first letters carries four combining marks, which is refused. The Arabic name
    // after it has at most two on a letter, a vowel mark and a shadda, and must be accepted.
    const std::string zalgo = "Z\u0335\u031B\u0316\u0354a\u0334\u0321\u031B\u035Dl\u0338\u0317\u035D\u0300go";
    const std::string marked = "\u0645\u064F\u062D\u064E\u0645\u064E\u0651\u062F \u0633\u0627\u0644\u0645";
    const std::pair<std::string, std::optional<Code>> cases[] = {
        // Nothing to read: Braille blanks, blanks about a name, a tatweel's stroke, marks alone or heaped on letters.
        {"\u2800\u2800\u2800", Code::InvalidParams},
        {"\u2800Admin\u2800", Code::InvalidParams},
        {"\u0640\u0640\u0640\u0640", Code::InvalidParams},
        {"\u0301\u0301\u0301", Code::InvalidParams},
        {zalgo, Code::InvalidParams},
        // The victim's look, with a blank, a filler or a mark among its letters.
        {"Victim\u2800Name", Code::NameNotAvailable},
        {"Victim\u3000Name", Code::NameNotAvailable},
        {"Victi\u1E3FName", Code::NameNotAvailable},
        {"Victim Name", Code::NameNotAvailable},
        {"Vi\u0640ctimName", Code::NameNotAvailable},
        // Or in the wide, circled or double-struck forms of its letters.
        {"\uFF36\uFF49\uFF43\uFF54\uFF49\uFF4D \uFF2E\uFF41\uFF4D\uFF45", Code::NameNotAvailable},
        {"\u24CBictimName", Code::NameNotAvailable},
        {"\U0001D54DictimN\u24D0me", Code::NameNotAvailable},
        // Honest names: Arabic with its harakat and shadda, a stretched one, a hamza, one space, Vietnamese marks.
        {marked, std::nullopt},
        {"\u0633\u0627\u0640\u0640\u0631\u0629", std::nullopt},
        {"\u0623\u062D\u0645\u062F", std::nullopt},
        {"Sam Drift", std::nullopt},
        {"Nguy\u1EC5n V\u0103n An", std::nullopt},
    };
    for (const auto& [name, error] : cases) {
        // A fresh player for each case, because a player who has a name cannot set one again.
        TestPlayer newcomer(services);
        if (error) {
            EXPECT_EQ(newcomer.ErrorOf(UpdateDisplayNameRequest{name}), error) << name;
        } else {
            // An accepted name has to come back exactly as written. The folded form that finds
            // look-alikes serves for comparison and must not replace it.
            EXPECT_EQ(newcomer.Send(UpdateDisplayNameRequest{name}).DisplayName, name);
            EXPECT_EQ(newcomer.Send(GetProfileRequest{newcomer.Id()}).DisplayName, name);
        }
    }
    // Without its marks and its space the Arabic name is taken too.
    EXPECT_EQ(
        TestPlayer(services).ErrorOf(UpdateDisplayNameRequest{"\u0645\u062D\u0645\u062F\u0633\u0627\u0644\u0645"}),
        Code::NameNotAvailable);
}

TEST_F(BackendServerTest, BadFunctionArgumentsGetAnErrorCodeAndChangeNothing) {
    const std::string before = Holdings(player);
    // Wrap packs the text the way the game packs its arguments, and the result is turned into a
    // JSON tree so that a test can damage one member.
    const auto wrapped = [&](const char* text) { return ToJsonTree(player.Wrap(text)); };
    Json cutShort = wrapped(R"({"itemId": "nitro", "amount": 1})");
    // Keeps the first 24 characters of the packed data, so it can no longer be unpacked into the
    // argument it held.
    cutShort["argData"] = cutShort["argData"].get<std::string>().substr(0, 24);

    // The codes follow the stage a call reaches: no argument, an argument that is not packed, one
    // that cannot be unpacked or parsed, then one whose members are wrong. A key given twice fails
    // at parsing, while one in another letter case is just an unknown member, which leaves the
    // amount unset. The 6 nitro are readable but more than the 5 held.
    const std::tuple<const char*, Json, FunctionCode> cases[] = {
        {"Consume Inventory", nullptr, FunctionCode::RequireFunctionArgument},
        {"Consume Inventory", {{"itemId", "nitro"}, {"amount", 1}}, FunctionCode::RequireDataParameter},
        {"Consume Inventory", cutShort, FunctionCode::ContextParsingError},
        {"Consume Inventory", {{"argKey", 1}, {"argData", "?"}}, FunctionCode::ContextParsingError},
        {"Consume Inventory", wrapped(R"({"itemId": "nitro", "amount": -5})"), FunctionCode::NotValidArgumentParameter},
        {"Consume Inventory", wrapped(R"({"itemId": "nitro", "amount": 4294967297})"),
         FunctionCode::NotValidArgumentParameter},
        {"Consume Inventory Dev", wrapped(R"({"itemId": "nitro", "amount": 6})"), FunctionCode::NotEnoughCurrency},
        {"Consume Inventory", wrapped(R"({"itemId": "nitro", "amount": "1"})"),
         FunctionCode::NotValidArgumentParameter},
        {"Consume Inventory", wrapped(R"({"itemId": "nitro", "amount": 1, "amount": 2})"),
         FunctionCode::ContextParsingError},
        {"Consume Inventory", wrapped(R"({"itemId": "nitro", "Amount": 1})"), FunctionCode::NotValidArgumentParameter},
        {"Update User Read Only Data Dev", wrapped(R"({"key": "ModuleBanStatus", "value": "[]"})"),
         FunctionCode::NotValidArgumentParameter},
    };
    for (const auto& [function, parameter, code] : cases) {
        EXPECT_EQ(player.Plain(function, parameter).errorCode, code) << parameter;
    }
    EXPECT_EQ(Holdings(player), before);
}

TEST_F(BackendServerTest, TheDeveloperSuffixGivesNoRightsOfItsOwn) {
    // The suffix is part of the function's name and anyone can send it, so it must not open what
    // the plain name refuses.
    EXPECT_EQ(player.Plain("Reset Career Tutorial Dev").errorCode, FunctionCode::NotValidArgumentParameter);
    // The right comes from the title's settings, which list developers by id. The same player then
    // succeeds without the suffix.
    services.Backend().PatchTitleData("RemoteSettings", {{"gameSettings", {{"DeveloperBackendIDList", {player.Id()}}}}},
                                      false);
    EXPECT_EQ(player.Plain("Reset Career Tutorial").errorCode, FunctionCode::Success);
}

TEST_F(BackendServerTest, AGrantThatWouldOverflowUndoesTheCharge) {
    // After one pack a new player has 600 coins. With this grant added, the same purchase would
    // end at the largest int plus 50, so it has to be refused.
    player.Arrange([](Player& account) { account.Grant(Constant::CoinItemId, std::numeric_limits<int>::max() - 550); });
    const std::string before = Holdings(player);
    EXPECT_EQ(player.ErrorOf(BuyPack), Code::InvalidParams);
    // The charge and the grant belong to one change, so the 10 keys are back when the second part
    // fails.
    EXPECT_EQ(Holdings(player), before);
}

TEST_F(BackendServerTest, SimultaneousPurchasesSpendABalanceOnce) {
    std::atomic<int> successes = 0;
    {
        // The inner scope joins the threads: a jthread waits in its destructor, so the counts
        // below are read after the last purchase has ended.
        std::vector<std::jthread> buyers;
        // An accepted purchase has no error, and negating the empty optional adds 1. Sixteen
        // buyers share 15 keys at 10 a pack, so one can pay.
        for (int i = 0; i < 16; ++i) buyers.emplace_back([&] { successes += !player.ErrorOf(BuyPack); });
    }
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(player.Amount(Constant::KeyItemId), 5);
    EXPECT_EQ(player.Amount("nitro"), 10);
    EXPECT_EQ(player.Amount(Constant::CoinItemId), 600);
}

TEST_F(BackendServerTest, ATransferMovesWhatTheServerHoldsAndNeverMoney) {
    // Grants a single rim while the request asks for nine, so the amount moved shows whose number
    // counts.
    player.Arrange([](Player& account) { account.Grant("rim-1"); });
    TransferInventoryItemsRequest request;
    for (const char* id : {"rim-1", "rim-2", Constant::KeyItemId})
        request.itemsToTransfer["rims"].push_back({{.Id = id, .Amount = 9}});

    const auto result = player.Plain<TransferInventoryItemsResult>("Transfer Inventory Items To Collection", request);
    // The rim not held and the keys, which are money, fail. The held rim is still moved, so one
    // bad entry does not stop the others.
    EXPECT_EQ(result.failedItems.size(), 2u);
    EXPECT_EQ(player.Amount("rim-1", "rims"), 1);
    EXPECT_EQ(player.Amount("rim-1"), 0);
}

TEST_F(BackendServerTest, FriendshipsChangeOnlyByTheAllowedSteps) {
    // The caller is not the one named as holder, so the change is refused although the request is
    // otherwise a good one.
    EXPECT_FALSE(Relate(player, "sendFriendRequest", other, player)) << "in another's name";
    EXPECT_FALSE(Relate(player, "sendFriendRequest", player, player));
    EXPECT_FALSE(Relate(player, "changeFriendsTags", player, other, "Friend")) << "without a request";

    EXPECT_TRUE(Relate(player, "sendFriendRequest", player, other));
    // The request lies with both players, but only the one who received it may accept it.
    EXPECT_FALSE(Relate(player, "changeFriendsTags", player, other, "Friend")) << "one's own request";
    EXPECT_TRUE(Relate(other, "changeFriendsTags", other, player, "Blocked"));
    // Once blocked, a player can neither remove the entry, block in return nor ask again. Removing
    // it would otherwise let them start over with a new request.
    EXPECT_FALSE(Relate(player, "removeFriend", player, other));
    EXPECT_FALSE(Relate(player, "changeFriendsTags", player, other, "Blocked"));
    EXPECT_FALSE(Relate(player, "sendFriendRequest", player, other));
    // Both sides keep an entry, and the two tags tell who blocked whom.
    EXPECT_EQ(FriendTag(player) + " " + FriendTag(other), "BlockedBy Blocked");

    // The player who blocked may lift it, and that takes the entry from both lists.
    EXPECT_TRUE(Relate(other, "removeFriend", other, player));
    EXPECT_EQ(FriendTag(player) + FriendTag(other), "");
}

TEST_F(BackendServerTest, StrangersRequestsAreHeldApartAndNeverFillAPlayersOwnList) {
    const auto count = [](TestPlayer& holder, const std::string& tag) {
        const std::vector<FriendInfo> friends = holder.Send(GetFriendsRequest()).Friends;
        // Counts by the first tag, which holds the state of the relation.
        return std::ranges::count_if(friends, [&](const FriendInfo& entry) { return entry.Tags.front() == tag; });
    };
    // Guests made for it, each asking the player, and as many blocking it.
    std::list<TestPlayer> strangers;
    // Numbers 0 to 504 make 505 requests. The odd ones, 1 to 503, block the player afterwards,
    // which is 252 of them, and the other 253 leave their request standing.
    for (int i = 0; i < 505; ++i) {
        TestPlayer& stranger = strangers.emplace_back(services);
        ASSERT_TRUE(Relate(stranger, "sendFriendRequest", stranger, player)) << i;
        if (i % 2 == 1) EXPECT_TRUE(Relate(stranger, "changeFriendsTags", stranger, player, "Blocked")) << i;
    }
    // Of the 253 open requests the newest 100 are kept. The 252 blocks are not counted against
    // that limit and are all kept.
    EXPECT_EQ(count(player, "Pending"), 100);
    EXPECT_EQ(count(player, "BlockedBy"), 252);
    // The oldest requests went from both lists; the newest wait.
    EXPECT_EQ(FriendTag(strangers.front()), "");
    EXPECT_EQ(FriendTag(strangers.back()), "Request");

    // A real friend's request, and the player's own, go through and are answered.
    TestPlayer second{services};
    // The list of waiting requests is full at this point. A new one still gets in, and requests
    // the player sends are not held up by it either.
    EXPECT_TRUE(Relate(other, "sendFriendRequest", other, player));
    EXPECT_TRUE(Relate(player, "changeFriendsTags", player, other, "Friend"));
    EXPECT_TRUE(Relate(player, "sendFriendRequest", player, second));
    EXPECT_TRUE(Relate(second, "changeFriendsTags", second, player, "Friend"));
    EXPECT_EQ(count(player, "Friend"), 2);
}

TEST_F(BackendServerTest, LeaderboardsKeepTheBestOfTheirPeriod) {
    // Held at midnight, so the day cannot turn between two reports, and one day's advance leads
    // exactly to the next period.
    Clock::Hold(Clock::UtcNow().Date());
    const auto report = [](TestPlayer& reporter, int value) {
        reporter.Send(ReportStatisticsRequest{{{"Highest Drift Point", value}, {"Highest Drift Point Daily", value}}});
    };
    const auto values = [&](const char* statistic) {
        std::vector<int> ranked;
        for (const auto& entry : player.Send(GetLeaderboardRequest{statistic}).Entries) ranked.push_back(entry.Value);
        return ranked;
    };
    report(player, 500);
    report(player, 100);
    report(other, 900);
    // The later 100 does not replace the 500, and the entries come with the highest first.
    EXPECT_EQ(values("Highest Drift Point Daily"), std::vector({900, 500}));

    Clock::Advance(TimeSpan::FromDays(1));
    report(player, 50);
    // The new day starts empty: 50 is the best of today though it is below yesterday's 500, and
    // the other player is absent until they report again. The board without a period is unchanged.
    EXPECT_EQ(values("Highest Drift Point Daily"), std::vector({50}));
    EXPECT_EQ(values("Highest Drift Point"), std::vector({900, 500}));

    // Positions count from 1, so starting at 2 passes over the leader's 900 and leaves one entry,
    // even though the page has room for ten.
    const GetLeaderboardV2Request second{
        .leaderboardName = "Highest Drift Point", .startingPosition = 2, .pageSize = 10};
    const auto page = player.Plain<GetLeaderboardV2Result>("Get Leaderboard V2", second).leaderboardPlayerConfigs;
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].rank, 2);
    EXPECT_EQ(page[0].backendID, player.Id());
}

TEST_F(BackendServerTest, AScoreCardShowsAnyPlayersCardStatisticsAndNothingElse) {
    // One statistic that belongs on the card and one that does not. Only the first may appear in
    // the answer, and its score is sent as text.
    other.Arrange([](Player& account) {
        account.SetStatistic("StreetRace", 7);
        account.SetStatistic("Donation", 900);
    });
    const auto card = [&](const std::string& id) {
        return player.Plain<GetStatisticsV2Result>("Get Statistics V2", GetStatisticsV2Request{.backendId = id});
    };
    EXPECT_EQ(ToJson(card(other.Id()).statistics), R"([{"name":"StreetRace","scores":["7"]}])");
    // An id left empty and an id nobody has are different errors, the first about the argument and
    // the second from the back-end.
    EXPECT_EQ(card("").errorCode, FunctionCode::RequireArgumentBackendId);
    EXPECT_EQ(card("nobody").errorCode, FunctionCode::BackendError);
}

TEST_F(BackendServerTest, ABanHoldsEveryCallUntilItEnds) {
    player.Arrange([](Player& account) { account.Ban("Cheating", Clock::UtcNow().AddDays(1)); });
    EXPECT_EQ(player.ErrorOf(BuyPack), Code::AccountBanned);
    // Signing in again does not get around a ban either; the helper throws the refusal.
    EXPECT_THROW(player.SignInAgain(), Refusal);
    Clock::Advance(TimeSpan::FromDays(1));
    // The ticket from before the ban works again without a new sign-in, as the ban just runs out
    // and nothing has to lift it.
    EXPECT_EQ(player.ErrorOf(BuyPack), std::nullopt);
}

TEST_F(BackendServerTest, DeletingAnAccountRemovesOnlyTheCallersOnceItsWaitingPeriodIsOver) {
    // Leaves an entry in the other player's list, which the end of this test expects to have gone
    // with the account.
    Relate(player, "sendFriendRequest", player, other);
    const auto deleteAccount = [&] {
        // The call names the other player's id on purpose. The account that goes must be the
        // caller's, whatever id the argument holds.
        return player.Send(ExecuteScriptRequest{"deletePlayer", {{"authCode", ""}, {"backendId", other.Id()}}, true});
    };
    // A script error here means that no deletion was requested before; the wait cannot begin with
    // the call itself.
    EXPECT_TRUE(deleteAccount().Error) << "not asked for";
    services.Backend().PatchTitleData("RemoteSettings", {{"gameSettings", {{"daysToDeleteAccount", 7}}}}, false);
    const std::string asked = ToJson(AccountDeletionRequestData{Clock::UtcNow().Ticks()});
    // The request is stored as ordinary player data, as the game writes it, and starts the wait of
    // seven days.
    player.Send(UpdateUserDataRequest{.Data = {{Constant::PlayerRequestToDelete, asked}}});
    Clock::Advance(TimeSpan::FromDays(6));
    // A fresh ticket rules out an old one as the reason for the refusal that follows.
    player.SignInAgain();
    EXPECT_TRUE(deleteAccount().Error) << "too early";
    EXPECT_FALSE(player.ErrorOf(GetFriendsRequest()));

    // Six days and one more make the seven from the settings.
    Clock::Advance(TimeSpan::FromDays(1));
    player.SignInAgain();
    EXPECT_FALSE(deleteAccount().Error);
    // The ticket is reported as invalid and not as expired, since the account it names is gone.
    EXPECT_EQ(player.ErrorOf(GetFriendsRequest()), Code::InvalidTicket);
    // The other account still answers and has lost the entry, so the deletion tidied up both sides
    // of the relation and touched nothing more.
    EXPECT_EQ(FriendTag(other), "");
    player.SignInAgain();
    // The same device gets a new account, so nothing still ties it to the deleted one.
    EXPECT_TRUE(player.login.NewlyCreated);
}

TEST_F(BackendServerTest, AnAccountsWaitBeforeItGoesRunsFromWhenTheServerHeardItAskedWhateverTheGameWrote) {
    services.Backend().PatchTitleData("RemoteSettings", {{"gameSettings", {{"daysToDeleteAccount", 7}}}}, false);
    const auto deleteAccount = [&](TestPlayer& asker) {
        return asker.Send(ExecuteScriptRequest{"deletePlayer", {{"authCode", ""}, {"backendId", asker.Id()}}, true});
    };
    // A request dated a year back, as a made-up record or a clock behind writes it, and one dated a year ahead.
    for (const int daysOff : {-365, 365}) {
        TestPlayer asker(services);
        const std::string asked = ToJson(AccountDeletionRequestData{Clock::UtcNow().AddDays(daysOff).Ticks()});
        asker.Send(UpdateUserDataRequest{.Data = {{Constant::PlayerRequestToDelete, asked}}});
        EXPECT_TRUE(deleteAccount(asker).Error) << daysOff << ": the account is kept for its week";
        Clock::Advance(TimeSpan::FromDays(3));
        // Written again as the game saves, the request still counts from when it was first heard.
        asker.Send(UpdateUserDataRequest{.Data = {{Constant::PlayerRequestToDelete, asked}}});
        Clock::Advance(TimeSpan::FromDays(4));
        asker.SignInAgain();
        EXPECT_FALSE(deleteAccount(asker).Error) << daysOff << ": the account goes once its week is over";
        EXPECT_EQ(asker.ErrorOf(GetFriendsRequest()), Code::InvalidTicket) << daysOff;
    }
}

TEST(ServiceHostTest, KeepsItsDataAcrossStartsOnAnotherPortAndDay) {
    const TemporaryFolder folder;
    // Both hosts are built from these options, so the folder is all that the second one can know
    // of the first.
    const ServiceOptions options{.dataFolder = folder.Path(), .contentFolder = SmallTitle()};
    auto first = std::make_unique<ServiceHost>(options);
    TestPlayer before(*first, "a phone");
    // The address holds the first host's own port. The second host must show the same path under
    // its own address, so a stored link cannot keep the full address it was given.
    before.Send(UpdateAvatarUrlRequest{first->Url() + "/files/me.png"});
    // The first host is gone before the second opens the same folder, so both never work on its
    // database at once.
    first.reset();

    Clock::Advance(TimeSpan::FromDays(2));
    ServiceHost second(options);
    const TestPlayer after(second, "a phone");
    EXPECT_EQ(after.Id(), before.Id());
    EXPECT_EQ(after.login.Profile->AvatarUrl, second.Url() + "/files/me.png");
    // The title data must read the same two days later, so what the first start worked out is kept
    // and not worked out anew.
    EXPECT_EQ(after.login.TitleData.at("MysteriousFalconData"), before.login.TitleData.at("MysteriousFalconData"));
    for (const char* file : {"secrets.json", "backend.db"}) {
        using enum std::filesystem::perms;
        // Exactly read and write for the owner: both files hold data that other users of the
        // machine must not read.
        EXPECT_EQ(std::filesystem::status(folder.Path() / file).permissions(), owner_read | owner_write) << file;
    }
    // The clock is shared by the tests of the process, so the two days have to be taken back for
    // those that follow.
    Clock::Reset();
}

TEST(TitleContentTest, NamesWhatIsWrongWithAFile) {
    // Each message must contain the part that helps whoever edits the file: the id defined twice,
    // the unknown currency, the date that cannot be read, or the file's name when the JSON itself
    // is broken.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"catalog": [{"Id": "a"}, {"Id": "a"}]})", "defined twice: a"},
        {R"({"catalog": [{"Id": "a", "Prices": {"Gold": 1}}]})", "not in the catalogue: Gold"},
        {R"({"titleData": {"Event": "@date+soon"}})", "+soon"},
        {R"({"catalog": )", "broken.json"},
    };
    for (const auto& [text, complaint] : cases) {
        const TemporaryFolder folder;
        Files::WriteAtomically(folder.Path() / "broken.json", text);
        try {
            TitleContent(folder.Path(), DateTime());
            // Reached only if the faulty content was accepted, as the constructor is expected to
            // throw.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(complaint), std::string::npos) << error.what();
        }
    }
}

TEST(TitleContentTest, TheGamesTitleHoldsWhatEveryStartNeeds) {
    // Loads the content that comes with the game, so an editing mistake in it shows up here before
    // a start depends on it.
    const TitleContent title(Files::AssetsFolder() / "backend", DateTime());
    const Json& settings = title.Data("RemoteSettings");
    // The fallback of 0 makes an absent setting fail the comparison, as a batch size of 0 does.
    EXPECT_GT(settings.at("gameSettings").value("batchSizeForInventoryTransfer", 0), 0);
    EXPECT_GT(settings.at("apiSettings").value("inventoryImageRequestBatch", 0), 0);
    const CatalogItem* defaultCar = title.FindItem(title.Data("PlayerDefaultCar").at("Item").at("Id"));
    ASSERT_TRUE(defaultCar);
    EXPECT_EQ(defaultCar->ContentType, "Car");
    // Exactly one: without it a new player has no car, and twice would hand out two.
    EXPECT_EQ(std::ranges::count(title.NewPlayer().items, defaultCar->Id, &StartingItem::Id), 1);
    EXPECT_EQ(ToJson(title.NewPlayer().statistics), R"({"Level":1,"XP":0})");
    const Json& gameSettings = title.Data("DefaultGameSettings");
    EXPECT_GE(gameSettings.value("version", 0), 1);
    EXPECT_EQ(gameSettings.at("defaultGraphicPresets").size(), 4u);

    // Runs over the enumeration, so a currency added there without an item in the catalogue fails
    // here.
    for (const CurrencyType type : EnumValues<CurrencyType>()) {
        const CatalogItem* currency = title.FindItem(CurrencyItemId(type));
        ASSERT_TRUE(currency) << EnumName(type);
        std::string name = currency->Name();
        // The shown name may have spaces where the enumerator has none; without them the two must
        // be equal.
        std::erase(name, ' ');
        // Name, content type and type are joined so that one comparison covers all three and a
        // failure shows which part is off.
        EXPECT_EQ(name + currency->ContentType + currency->Type, EnumName(type) + "Currencycurrency");
    }
    const auto count = [&](const char* contentType) {
        return std::ranges::count(title.Catalog(), contentType, &CatalogItem::ContentType);
    };
    EXPECT_EQ(count("Currency"), 4);
    EXPECT_EQ(count("SimpleNitro"), 1);
    EXPECT_EQ(count("EngineFailedStack"), 1);
    const auto failedStack = std::ranges::find(title.Catalog(), "EngineFailedStack", &CatalogItem::ContentType);
    EXPECT_TRUE(failedStack != title.Catalog().end() && failedStack->Name() == "Engine Failed Stack");

    // The pairs of segment and level seen so far, by which a duplicate is noticed and the full
    // number is counted at the end.
    std::set<std::pair<std::string, int>> engineLevels;
    for (const CatalogItem& item : title.Catalog()) {
        ASSERT_FALSE(item.AlternateIds.empty()) << item.Id;
        EXPECT_EQ(item.AlternateIds.front().Type, "FriendlyId") << item.Id;
        if (item.ContentType != CarEngineContentType) continue;
        const std::string name = item.Name();
        const auto digits = std::ranges::find_if(name, [](char letter) { return std::isdigit(letter); });
        ASSERT_NE(digits, name.end()) << item.Id;
        // The level is read from the first digit of the name onwards. No sign can come into it, so
        // the level is at least 0, and atoi stops at the first character that is not a digit.
        const int level = std::atoi(&*digits);
        const std::string segment = item.DisplayProperties.value("segmentType", "");
        EXPECT_TRUE(segment == CarSegments::Suv.name || segment == CarSegments::Sedan.name) << item.Id;
        // emplace reports false for a pair that is already there, so two engines of the same
        // segment and level fail.
        EXPECT_TRUE(level <= MaxEngineLevel && engineLevels.emplace(segment, level).second) << item.Id;
        for (const CatalogPrice& price : item.PriceOptions) {
            for (const PriceAmount& amount : price.Amounts)
                EXPECT_EQ(amount.ItemId, Constant::EngineTokenId) << item.Id;
        }
    }
    // Levels lie between 0 and the maximum, segments are one of two, and no pair repeats. Reaching
    // the full count therefore proves that no level is absent in either segment.
    EXPECT_EQ(engineLevels.size(), 2u * (MaxEngineLevel + 1));

    using enum StatisticRule::Keep;
    using enum StatisticRule::Reset;
    // How a value is kept and when it is reset for the statistics a player may report: the total
    // takes the last value sent, while the highest scores keep the maximum of their period.
    const std::tuple<const char*, StatisticRule::Keep, StatisticRule::Reset> statistics[] = {
        {"Total Drift Points", Last, Never},           {"Highest Drift Point", Max, Never},
        {"Highest Drift Point Daily", Max, Daily},     {"Highest Drift Point Weekly", Max, Weekly},
        {"Highest Drift Point Monthly", Max, Monthly},
    };
    for (const auto& [name, keep, reset] : statistics) {
        const StatisticRule rule = title.Rule(name);
        EXPECT_TRUE(rule.keep == keep && rule.reset == reset && rule.reportedByPlayers) << name;
    }
}

TEST(GameStatisticsTest, APlayerMovesNoStatisticOfTheGamesBeyondWhatTheServerBounds) {
    TestServices services;
    TestPlayer cheat{services};
    // The largest value a report can carry, which would top any board if it were taken as it is.
    constexpr int Most = std::numeric_limits<int>::max();
    EXPECT_EQ(cheat.ErrorOf(ReportStatisticsRequest{{{"Donation", Most}}}), Code::NotAuthorized);
    const UpdateStatisticsRequest wrapped{.Statistics = {{"Donation", Most}}};
    // The same attempt through the packed function call, since refusing one way in is of no use
    // while the other is open.
    EXPECT_NE(cheat.Wrapped("Update Statistics", wrapped).errorCode, FunctionCode::Success);
    // No entry at all, so neither attempt left even a reduced score behind.
    EXPECT_TRUE(cheat.Send(GetLeaderboardRequest{"Donation"}).Entries.empty());

    // Whatever else a leaderboard may name, players report only drift points, which the server's clock bounds.
    for (const auto& [name, rule] : services.Backend().Title().StatisticRules())
        EXPECT_TRUE(!rule.reportedByPlayers || rule.driftPoints) << name;
    // This statistic may be reported, so the call is accepted and the value is cut down, not
    // refused. The entry must exist, as at(0) needs it, and stay below 100,000.
    cheat.Send(ReportStatisticsRequest{{{"Highest Drift Point", Most}}});
    EXPECT_LT(cheat.Send(GetLeaderboardRequest{"Highest Drift Point"}).Entries.at(0).Value, 100'000);
}

TEST(TitleContentTest, EveryPictureOfTheGamesCatalogueExists) {
    const std::filesystem::path folder = Files::AssetsFolder() / "backend";
    const TitleContent title(folder, DateTime());
    for (const CatalogItem& item : title.Catalog()) {
        for (const CatalogImage& image : item.Images) {
            // Pictures on other addresses are passed over; only those the back-end serves itself
            // can be looked up on disk.
            if (!image.Url.starts_with(OwnAddress)) continue;
            // Cutting off the address prefix leaves the path below the content folder. It has to
            // be relative, because joining an absolute path with the / operator would replace the
            // folder.
            EXPECT_TRUE(std::filesystem::exists(folder / image.Url.substr(OwnAddress.size()))) << image.Url;
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
