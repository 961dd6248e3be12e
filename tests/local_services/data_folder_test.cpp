// The services' data folder and the disk under it: what all players together may keep, what a client is told once the
// disk is full, and which folders the services refuse to start in. The disk is a small filesystem of the test's own.
#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "backend/data/security_utils.h"
#include "car/decals/data/decal_functions.h"
#include "car/decals/data/decal_layer.h"
#include "economy/data/inventory.h"
#include "local_services/backend/player.h"
#include "local_services/storage/database.h"
#include "local_services/storage/store_bound.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/http_from.h"
#include "support/small_disk.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;

class DiskSpaceTest : public testing::Test {
protected:
    static constexpr std::uint64_t ReserveBytes = 4 << 20;
    static constexpr std::uint64_t CrowdedBytes = 8 << 20;

    void SetUp() override {
        if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
        Start();
    }
    void Start() {
        services.reset();
        services.emplace(ServiceOptions{.dataFolder = disk.Path() / "services",
                                        .contentFolder = SmallTitle(),
                                        .store = {.reserveBytes = ReserveBytes, .crowdedBytes = CrowdedBytes}});
        port = std::stoi(Split(services->Url(), ':').back());
    }

    Reply Api(const std::string& from, const std::string& operation, const Json& body, const std::string& ticket = "") {
        return PostFrom(from, port, "/api/" + operation, ticket, body.dump());
    }
    /// A new guest's sign-in, with his default inventory, or its refusal.
    Reply SignIn(const std::string& from, const std::string& device) {
        return Api(from, "SignIn", {{"Identity", {{"Kind", "CustomId"}, {"Value", device}}}, {"CreateAccount", true}});
    }
    Reply NewGuest(const std::string& from, const std::string& device = Crypto::NewGuid()) {
        const Reply login = SignIn(from, device);
        if (login.status != 200) return login;
        const Reply granted =
            Api(from, "ExecuteFunction", {{"FunctionName", "Grant Default Inventories"}, {"Parameter", Json::object()}},
                Ticket(login));
        return granted.status == 200 ? login : granted;
    }
    static std::string Ticket(const Reply& login) { return login.body.value("SessionTicket", ""); }
    Reply Write(const std::string& from, const std::string& ticket, const std::string& key, std::size_t bytes) {
        return Api(from, "UpdateUserData", {{"Data", {{key, std::string(bytes, 'x')}}}}, ticket);
    }
    Reply Buy(const std::string& from, const std::string& ticket) {
        return Api(from, "PurchaseItem",
                   ToJsonTree(PurchaseItemRequest{"nitro-pack", 1, {{Velkor::Constant::KeyItemId, 10}}}), ticket);
    }
    /// The script's answer: "Error" is null once the request is kept.
    Json AskFriend(const std::string& from, const Reply& sender, const Reply& receiver) {
        const Json entry = {{"BackendId", sender.body.value("PlayerId", "")},
                            {"FriendBackendId", receiver.body.value("PlayerId", "")},
                            {"Tags", {""}}};
        const Json argument = {{"ScriptName", "sendFriendRequest"}, {"Argument", {{"requestSend", entry}}}};
        return Api(from, "ExecuteScript", argument, Ticket(sender)).body;
    }
    Reply SendCode(const std::string& from, const std::string& email) {
        return PostFrom(from, port, "/account/send-code", services->Secrets().client.AccountApiToken,
                        Json{{"email", email}}.dump());
    }
    /// Registers the receiver of the newest code mailed to him.
    Reply Register(const std::string& from, const std::string& email, const std::string& firstName,
                   const std::string& lastName) {
        const std::string mail = Files::Read(services->MailboxFolder() / (email + ".txt")).value_or("");
        const Json body = {{"email", email},
                           {"password", "Dunes2030"},
                           {"verification_code", Split(Split(mail, '\n').front(), ' ').back()},
                           {"first_name", firstName},
                           {"last_name", lastName}};
        return PostFrom(from, port, "/account/register", services->Secrets().client.AccountApiToken, body.dump());
    }
    int Upload(const std::string& from, const std::string& ticket, std::size_t bytes) {
        const std::string body = UploadFileBody(ticket, bytes).dump();
        return PostFrom(from, port, "/upload-file", services->Secrets().client.UploadToken, body).status;
    }

    TemporaryFolder folder;
    SmallDisk disk{32 << 20, folder.Path() / "disk"};
    std::optional<ServiceHost> services;
    int port = 0;
};

TEST_F(DiskSpaceTest, ACrowdOfAddressesFillsOnlyUpToTheBoundAndANewcomersDataIsStillTaken) {
    // Sixteen addresses, a guest each, take turns to add 299,000 bytes at a time until each is refused: together they
    // could keep 64 MiB of data on a disk of 32, each within his own share and his address's pace.
    std::vector<std::pair<std::string, std::string>> crowd;
    for (int address = 1; address <= 16; ++address) {
        const std::string from = fmt::format("127.0.10.{}", address);
        crowd.emplace_back(from, Ticket(NewGuest(from)));
    }
    std::vector<Reply> refusals(crowd.size());
    std::vector<int> kept(crowd.size());
    for (int key = 0; key < 14; ++key) {
        for (std::size_t each = 0; each < crowd.size(); ++each) {
            if (refusals[each].status != 0) continue;
            const auto& [from, ticket] = crowd[each];
            const Reply reply = Write(from, ticket, fmt::format("Key{}", key), 299'000);
            reply.status == 200 ? void(++kept[each]) : void(refusals[each] = reply);
        }
    }
    for (const Reply& refusal : refusals) {
        ASSERT_EQ(refusal.status, 507);
        EXPECT_EQ(refusal.body.value("CodeName", ""), "OutOfSpace");
    }
    EXPECT_GE(disk.FreeBytes(), ReserveBytes + CrowdedBytes / 2);

    // A newcomer's data and upload are taken; the crowd's are not, and it is told why.
    const std::string newcomer = Ticket(NewGuest("127.0.10.200"));
    EXPECT_EQ(Write("127.0.10.200", newcomer, "Design", 200'000).status, 200);
    EXPECT_EQ(Upload("127.0.10.200", newcomer, 100'000), 200);
    const auto& [most, mostTicket] = crowd[std::ranges::max_element(kept) - kept.begin()];
    const Reply crowded = Write(most, mostTicket, "More", 1'000);
    EXPECT_EQ(crowded.status, 507);
    EXPECT_THAT(crowded.body.value("Message", ""), testing::HasSubstr("this network keeps more than others"));
    EXPECT_EQ(Upload(most, mostTicket, 100'000), 507);
    // The server's own records go on: a purchase, and a data change that frees room.
    EXPECT_EQ(Buy(crowd[1].first, crowd[1].second).status, 200);
    EXPECT_EQ(Api(crowd[2].first, "UpdateUserData", {{"KeysToRemove", {"Key0"}}}, crowd[2].second).status, 200);

    // Once only the reserve is left, nobody's new data is taken, a newcomer's neither, but purchases still are.
    disk.FillUpTo(ReserveBytes - (1 << 20));
    const Reply full = Write("127.0.10.200", newcomer, "Design2", 1'000);
    EXPECT_EQ(full.status, 507);
    EXPECT_EQ(full.body.value("CodeName", ""), "OutOfSpace");
    EXPECT_EQ(Upload("127.0.10.200", newcomer, 1'000), 507);
    // A shared server's reserve is not for a crowd's missions either, which their games keep until there is room.
    EXPECT_EQ(Write("127.0.10.200", newcomer, "DailyMission", 1'000).status, 507);
    EXPECT_EQ(Buy("127.0.10.200", newcomer).status, 200);
}

TEST_F(DiskSpaceTest, CountersThatTheGameKeepsThroughAFunctionCountAgainstTheirAddressAsItsOtherDataDoes) {
    // Sixteen addresses, three guests each, keep three counters of 299,000 bytes through the function that writes the
    // game's own read-only data: more than the whole disk together.
    const auto keep = [&](const std::string& from, const std::string& ticket, const std::string& key) {
        Velkor::UpdateUserReadOnlyDataRequest request;
        request.key = key;
        request.value = std::string(299'000, '7');
        Velkor::EncryptedFunctionArgument argument;
        argument.argData = Velkor::SecurityUtils::EncryptDataWithAes(
            ToJson(request), services->Secrets().client.SecurityKey, argument.argKey);
        const Reply reply =
            Api(from, "ExecuteFunction",
                {{"FunctionName", "Update User Read Only Data"}, {"Parameter", ToJsonTree(argument)}}, ticket);
        return reply.status == 200 ? reply.body["FunctionResult"]
                                   : Json{{"status", reply.status}, {"errorMessage", reply.body.value("Message", "")}};
    };
    std::vector<std::pair<std::string, std::string>> crowd;
    for (int address = 1; address <= 16; ++address) {
        const std::string from = fmt::format("127.0.19.{}", address);
        for (int guest = 0; guest < 3; ++guest) crowd.emplace_back(from, Ticket(NewGuest(from)));
    }
    std::map<std::string, int> answers;
    for (const char* key : {"CarTuningCounter", "EngineLevelCounters", "CurrentAdminBans"}) {
        for (const auto& [from, ticket] : crowd) {
            const Json answer = keep(from, ticket, key);
            ++answers[answer.value("errorCode", -1) == 0 ? "kept" : answer.value("errorMessage", answer.dump())];
        }
    }
    EXPECT_GT(answers["kept"], 0) << testing::PrintToString(answers);
    EXPECT_GT(answers[StoreRefusalMessage(StoreVerdict::Crowded)] + answers[StoreRefusalMessage(StoreVerdict::Full)], 0)
        << "the crowd is refused once the band is reached: " << testing::PrintToString(answers);
    EXPECT_GE(disk.FreeBytes(), ReserveBytes) << "the reserve stays the purchases'";
    // A newcomer's save and an old guest's purchase are still taken.
    const std::string newcomer = Ticket(NewGuest("127.0.19.200"));
    EXPECT_EQ(Write("127.0.19.200", newcomer, "Design", 200'000).status, 200);
    EXPECT_EQ(Buy(crowd[0].first, crowd[0].second).status, 200);
}

TEST_F(DiskSpaceTest, DecalDesignsCountAgainstTheirAddressAsTheCarsOtherDataDoes) {
    services->Backend().PatchTitleData(
        Velkor::Constant::TitleDataCarDecalData,
        {{"decalCategories", {{{"categoryId", "Letters"}, {"decals", {{{"decalId", "Text"}, {"isFree", true}}}}}}}},
        false);
    // A free text decal, as many times as a design holds it: two such designs a car.
    const auto design = [](Velkor::DecalSystemType system) {
        Velkor::DecalDesign design;
        auto& layers = design[Velkor::DecalCameraMode::Right];
        while (std::ssize(layers) < Velkor::MaxDecalLayersPerSurface) {
            auto layer = std::make_shared<Velkor::TextDecalLayer>();
            layer->decalCategoryId = "Letters";
            layer->decalId = "Text";
            layer->decalSystemType = system;
            layer->textContent = std::string(128, static_cast<char>('a' + layers.size() % 26));
            layer->SetLayerAndLayerOrder(Velkor::DecalCameraMode::Right, static_cast<int>(layers.size()));
            layers.push_back(layer);
        }
        return ToJson(design, {.omitDefaults = true});
    };
    const Velkor::PurchaseDecalRequest request{.decalLayers = design(Velkor::DecalSystemType::CarBody),
                                               .windowDecalLayers = design(Velkor::DecalSystemType::Window)};
    struct Guest {
        std::string from, ticket;
        std::vector<std::string> cars;
    };
    // A guest with his first car and `moreCars` more.
    const auto newGuest = [&](const std::string& from, int moreCars) {
        const std::string device = Crypto::NewGuid();
        NewGuest(from, device);
        const Reply login = SignIn(from, device);
        Guest guest{from, Ticket(login), {login.body["Characters"].at(0).value("Id", "")}};
        services->Backend().Arrange([&](const Realm& realm) {
            Player player = Player::Get(realm, login.body.value("PlayerId", ""));
            for (int car = 0; car < moreCars; ++car) guest.cars.push_back(player.GiveCarCharacter("car-a").StackId);
        });
        return guest;
    };
    const auto save = [&](const Guest& guest, const std::string& car) {
        Velkor::PurchaseDecalRequest mine = request;
        mine.characterId = car;
        Velkor::EncryptedFunctionArgument argument;
        argument.argData = Velkor::SecurityUtils::EncryptDataWithAes(
            ToJson(mine), services->Secrets().client.SecurityKey, argument.argKey);
        return Api(guest.from, "ExecuteFunction",
                   {{"FunctionName", Velkor::Constant::FunctionPurchaseDecal}, {"Parameter", ToJsonTree(argument)}},
                   guest.ticket);
    };
    const auto stored = [&](const Guest& guest, const std::string& car) {
        return Api(guest.from, "GetCharacterData", {{"CharacterId", car}, {"Keys", {"DecalLayers"}}}, guest.ticket)
            .body.dump()
            .size();
    };

    // Sixteen addresses, three guests each with three cars, cover every car, on a disk already in its crowded band.
    std::vector<Guest> crowd;
    for (int address = 1; address <= 16; ++address) {
        for (int guest = 0; guest < 3; ++guest) crowd.push_back(newGuest(fmt::format("127.0.21.{}", address), 2));
    }
    disk.FillUpTo(ReserveBytes + CrowdedBytes);
    std::map<std::string, int> answers;
    for (std::size_t car = 0; car < 3; ++car) {
        for (const Guest& guest : crowd) {
            const std::size_t before = stored(guest, guest.cars[car]);
            const Reply reply = save(guest, guest.cars[car]);
            if (reply.status == 200) {
                const Json result = reply.body["FunctionResult"];
                ++answers[result.value("errorCode", -1) == 0 ? "kept" : "answered " + result.dump()];
                continue;
            }
            EXPECT_EQ(reply.status, 507);
            EXPECT_EQ(reply.body.value("CodeName", ""), "OutOfSpace");
            ++answers[reply.body.value("Message", "")];
            EXPECT_EQ(stored(guest, guest.cars[car]), before) << "a refused design keeps nothing of itself";
        }
    }
    EXPECT_GT(answers["kept"], 0) << testing::PrintToString(answers);
    EXPECT_GT(answers[StoreRefusalMessage(StoreVerdict::Crowded)], 0)
        << "the crowd is refused at its share of the band: " << testing::PrintToString(answers);
    EXPECT_GE(disk.FreeBytes(), ReserveBytes);
    // A newcomer's design is still taken.
    const Guest newcomer = newGuest("127.0.21.200", 0);
    const Reply taken = save(newcomer, newcomer.cars[0]);
    ASSERT_EQ(taken.status, 200);
    EXPECT_EQ(taken.body["FunctionResult"].value("errorCode", -1), 0) << taken.body.dump();
    EXPECT_GT(stored(newcomer, newcomer.cars[0]), request.decalLayers.size());
}

TEST_F(DiskSpaceTest, AWriteThatMeetsAFullDiskIsToldSoAndLeavesNothingHalfDone) {
    const std::string device = Crypto::NewGuid();
    const std::string ticket = Ticket(NewGuest("127.0.11.1", device));
    disk.FillUpTo(0);
    // New players' rows, and a purchase's, need pages that the disk no longer has.
    Reply refused;
    for (int guest = 0; guest < 40 && refused.status == 0; ++guest) {
        if (const Reply login = NewGuest(fmt::format("127.0.11.{}", guest + 2)); login.status != 200) refused = login;
    }
    EXPECT_EQ(refused.status, 507);
    EXPECT_EQ(refused.body.value("CodeName", ""), "OutOfSpace");
    EXPECT_EQ(refused.body.value("Message", ""), "The server is out of space: it takes no new data for now");

    // The account service's mailed code and new account alike.
    const auto account = [&](const std::string& endpoint, const Json& body) {
        return PostFrom("127.0.11.1", port, "/account/" + endpoint, services->Secrets().client.AccountApiToken,
                        body.dump());
    };
    const Reply mailed = account("send-code", {{"email", "sara@example.com"}});
    EXPECT_EQ(mailed.status, 507);
    EXPECT_EQ(mailed.body.value("code", 0), 1011);

    // Room again: what was refused had changed nothing, and everything goes on, kept as it was acknowledged.
    disk.Empty();
    EXPECT_EQ(account("send-code", {{"email", "sara@example.com"}}).body.value("code", 0), 200);
    const Reply bought = Buy("127.0.11.1", ticket);
    EXPECT_EQ(bought.status, 200) << bought.body;
    EXPECT_EQ(NewGuest("127.0.11.100").status, 200);
    Start();
    EXPECT_EQ(SignIn("127.0.11.1", device).body["Currencies"].value(Velkor::Constant::KeyItemId, 0), 15 - 10);
}

TEST_F(DiskSpaceTest, TelemetryFromACrowdOfAddressesIsTheFirstToGoAndFailsNoSignInOrPurchase) {
    // Events of 9,900 bytes, with the key that every game holds and no account, from fifty addresses, a batch of
    // a hundred each: five times the disk in all. Kept, it would fill the disk; the bound keeps as much as the reserve.
    const std::string key = services->Secrets().client.TelemetryKey;
    const Json event = {{"Namespace", "flood"}, {"Name", "frame"}, {"Payload", {{"pad", std::string(9'850, 'e')}}}};
    const Json batch = {{"Events", std::vector<Json>(100, event)}, {"TelemetryKey", key}};
    const auto flood = [&](int from, int to) {
        std::map<int, int> statuses;
        for (int address = from; address <= to; ++address)
            ++statuses[Api(fmt::format("127.0.12.{}", address), "WriteTelemetry", batch).status];
        return statuses;
    };
    const auto keptBytes = [&] {
        Database data(disk.Path() / "services" / "backend.db");
        return data.Integer("SELECT sum(length(name) + length(body)) FROM events WHERE name = 'flood.frame'")
            .value_or(0);
    };
    EXPECT_EQ(flood(1, 30), (std::map<int, int>{{200, 30}}));
    EXPECT_LE(keptBytes(), static_cast<std::int64_t>(ReserveBytes));
    EXPECT_GE(disk.FreeBytes(), 16u << 20);

    // Once the disk nears the crowded band, telemetry is refused first, and the players' data, sign-ins and
    // purchases go on.
    disk.FillUpTo(ReserveBytes + CrowdedBytes - (1 << 20));
    EXPECT_EQ(flood(31, 50), (std::map<int, int>{{507, 20}}));
    const Reply newcomer = NewGuest("127.0.12.200");
    ASSERT_EQ(newcomer.status, 200) << newcomer.body;
    EXPECT_EQ(Buy("127.0.12.200", Ticket(newcomer)).status, 200);
    EXPECT_EQ(Write("127.0.12.200", Ticket(newcomer), "Paint", 100'000).status, 200);
    // A player's own telemetry is refused alike, as the only thing that his call writes.
    const Reply own =
        Api("127.0.12.200", "WriteTelemetry", {{"Events", {event}}, {"TelemetryKey", ""}}, Ticket(newcomer));
    EXPECT_EQ(own.status, 507);
    EXPECT_EQ(own.body.value("CodeName", ""), "OutOfSpace");
}

TEST_F(DiskSpaceTest, NewGuestsAndFriendRequestsCountAgainstTheirAddressInTheCrowdedBand) {
    // An address that has made three guests and saved much, and an honest one with one guest, before the disk fills
    // to its crowded band.
    std::vector<Reply> crowd;
    for (int guest = 0; guest < 3; ++guest) crowd.push_back(NewGuest("127.0.13.1"));
    ASSERT_EQ(Write("127.0.13.1", Ticket(crowd[0]), "Design", 300'000).status, 200);
    const Reply honest = NewGuest("127.0.13.2");
    const Reply other = NewGuest("127.0.13.3");
    disk.FillUpTo(ReserveBytes + CrowdedBytes / 2);

    // The address holding the most makes no new guest, nor a friend request, and is told why.
    const Reply refusedGuest = NewGuest("127.0.13.1");
    EXPECT_EQ(refusedGuest.status, 507);
    EXPECT_THAT(refusedGuest.body.value("Message", ""), testing::HasSubstr("this network keeps more than others"));
    EXPECT_EQ(AskFriend("127.0.13.1", crowd[0], other)["Error"].value("Error", ""), "OutOfSpace");
    // The honest address, which holds less, asks; a newcomer's guest is made.
    const Json asked = AskFriend("127.0.13.2", honest, other);
    EXPECT_TRUE(asked["Error"].is_null()) << asked.dump();
    EXPECT_EQ(NewGuest("127.0.13.4").status, 200);
}

TEST_F(DiskSpaceTest, ACrowdThatFilledItsShareIsStillRefusedAfterARestart) {
    // Four addresses of a crowd make three guests each, who save, ask an honest player to be friends and upload; two
    // honest addresses have a guest each, one of whom saves a little.
    const Reply honest = NewGuest("127.0.17.100"), other = NewGuest("127.0.17.101");
    ASSERT_EQ(Write("127.0.17.100", Ticket(honest), "Paint", 20'000).status, 200);
    std::vector<std::pair<std::string, Reply>> crowd;
    std::optional<Reply> asker;
    for (int address = 1; address <= 4; ++address) {
        const std::string from = fmt::format("127.0.17.{}", address);
        for (int guest = 0; guest < 3; ++guest) {
            const Reply made = NewGuest(from);
            ASSERT_EQ(made.status, 200) << made.body;
            ASSERT_EQ(Write(from, Ticket(made), "Design", 100'000).status, 200);
            ASSERT_TRUE(AskFriend(from, made, honest)["Error"].is_null());
            if (!asker) asker = made;
        }
        crowd.emplace_back(from, NewGuest(from));
        ASSERT_EQ(Upload(from, Ticket(crowd.back().second), 60'000), 200);
        ASSERT_EQ(SendCode(from, fmt::format("crowd{}@example.com", address)).status, 200);
    }
    // The honest player accepts one of them: the two are friends by his call, and the relation is his address's.
    const Json entry = {{"BackendId", honest.body.value("PlayerId", "")},
                        {"FriendBackendId", asker->body.value("PlayerId", "")},
                        {"Tags", {"Friend"}}};
    const Reply accepted =
        Api("127.0.17.100", "ExecuteScript",
            {{"ScriptName", "changeFriendsTags"}, {"Argument", {{"requestSendTag", entry}}}}, Ticket(honest));
    ASSERT_TRUE(accepted.body["Error"].is_null()) << accepted.body;
    std::map<std::string, std::uint64_t> held;
    for (const char* from : {"127.0.17.1", "127.0.17.2", "127.0.17.3", "127.0.17.4", "127.0.17.100", "127.0.17.101"})
        held[from] = services->Store().HeldBy(from);
    disk.FillUpTo(ReserveBytes + CrowdedBytes / 2);

    // Each of the crowd's addresses holds more than the mean of the others, in the crowded band: none of its guests,
    // saves, requests or uploads is taken, before the restart and after it.
    const auto expectCrowdRefused = [&](const std::string& when) {
        for (const auto& [from, guest] : crowd) {
            EXPECT_EQ(NewGuest(from).status, 507) << from << " " << when;
            EXPECT_EQ(Write(from, Ticket(guest), "More", 1'000).status, 507) << from << " " << when;
            EXPECT_EQ(AskFriend(from, guest, other)["Error"].value("Error", ""), "OutOfSpace") << from << " " << when;
            EXPECT_EQ(Upload(from, Ticket(guest), 1'000), 507) << from << " " << when;
        }
    };
    expectCrowdRefused("before the restart");
    Start();
    // Every address holds what it held, found again in what is stored.
    for (const auto& [from, bytes] : held) EXPECT_EQ(services->Store().HeldBy(from), bytes) << from;
    expectCrowdRefused("after the restart");

    // The honest players go on: a save of the one who holds little, a newcomer's guest and his first save.
    EXPECT_EQ(Write("127.0.17.101", Ticket(other), "Paint", 100'000).status, 200);
    const Reply newcomer = NewGuest("127.0.17.200");
    ASSERT_EQ(newcomer.status, 200) << newcomer.body;
    EXPECT_EQ(Write("127.0.17.200", Ticket(newcomer), "Design", 100'000).status, 200);
}

TEST_F(DiskSpaceTest, ANewcomersWriteLargerThanTheMeanIsTakenInTheCrowdedBand) {
    const std::string first = Ticket(NewGuest("127.0.14.1")), second = Ticket(NewGuest("127.0.14.2"));
    ASSERT_EQ(Write("127.0.14.1", first, "Design", 20'000).status, 200);
    ASSERT_EQ(Write("127.0.14.2", second, "Design", 20'000).status, 200);
    disk.FillUpTo(ReserveBytes + CrowdedBytes / 2);
    // A newcomer's first save, ten times what each of the others saved, is his to make; a second one as large, past
    // a newcomer's share and their mean, is not.
    const std::string newcomer = Ticket(NewGuest("127.0.14.3"));
    EXPECT_EQ(Write("127.0.14.3", newcomer, "Design", 200'000).status, 200);
    EXPECT_EQ(Write("127.0.14.3", newcomer, "Design2", 200'000).status, 507);
    EXPECT_EQ(Write("127.0.14.1", first, "Small", 1'000).status, 200);
}

TEST_F(DiskSpaceTest, CodesMailedToMadeUpReceiversFromACrowdOfAddressesTakeNoMoreThanTheBoundAndFailNoPurchase) {
    const std::string buyer = Ticket(NewGuest("127.0.15.1"));
    disk.FillUpTo(ReserveBytes + CrowdedBytes + (8 << 20));
    // A hundred and fifty addresses ask for a code each for as many made-up receivers as they are let mail at once:
    // each mail is a file of its own, and together they would fill the disk.
    std::map<int, int> statuses;
    Reply refused;
    for (int address = 1; address <= 150; ++address) {
        for (int receiver = 0; receiver < 32; ++receiver) {
            const std::string from = fmt::format("127.0.16.{}", address);
            const Reply reply = SendCode(from, fmt::format("nobody{}.{}@example.com", address, receiver));
            ++statuses[reply.status];
            if (reply.status == 507) refused = reply;
        }
    }
    EXPECT_GT(statuses[507], 0) << "mails beyond the bound are refused";
    EXPECT_EQ(refused.body.value("code", 0), 1011);
    EXPECT_THAT(refused.body.value("message", ""), testing::HasSubstr("out of space"));
    EXPECT_GE(disk.FreeBytes(), ReserveBytes) << "the reserve is the records of value's";
    const Reply bought = Buy("127.0.15.1", buyer);
    EXPECT_EQ(bought.status, 200) << bought.body;

    // Once its codes have lapsed and their receivers are forgotten, the room is the players' again.
    Clock::Advance(TimeSpan::FromMinutes(21));
    EXPECT_EQ(SendCode("127.0.16.150", "nobody.more@example.com").status, 200);
    EXPECT_EQ(SendCode("127.0.15.2", "sara@example.com").status, 200);
}

TEST_F(DiskSpaceTest, AccountsCountAgainstTheAddressThatRegisteredThemAndHoldNoMoreThanANameNeeds) {
    const Reply buyer = NewGuest("127.0.19.100");
    // Three addresses of a crowd ask for as many codes as they are let mail at once, and an honest player for one,
    // while the disk is roomy.
    const auto receiver = [](int address, int each) { return fmt::format("racer{}.{}@example.com", address, each); };
    for (int address = 1; address <= 3; ++address) {
        for (int each = 0; each < 32; ++each)
            ASSERT_EQ(SendCode(fmt::format("127.0.19.{}", address), receiver(address, each)).status, 200);
    }
    ASSERT_EQ(SendCode("127.0.19.101", "sahra@example.com").status, 200);
    disk.FillUpTo(ReserveBytes + (2 << 20));

    // Names of 3,900 bytes each are kept by no account, and the codes stay good.
    const std::string longName(3'900, 'x');
    std::map<int, int> codes;
    for (int address = 1; address <= 3; ++address) {
        for (int each = 0; each < 32; ++each) {
            const Reply reply =
                Register(fmt::format("127.0.19.{}", address), receiver(address, each), longName, longName);
            ++codes[reply.body.value("code", 0)];
        }
    }
    EXPECT_EQ(codes[200], 0) << "accounts with names of 3,900 bytes were registered";
    EXPECT_GE(disk.FreeBytes(), ReserveBytes) << "the reserve is the records of value's";

    // Names as long as the game's own are kept, in either script, and each account counts against the address that
    // registered it, after a restart too.
    const std::string arabicName = "عبدالرحمنالسديري";
    ASSERT_EQ(Utf16Length(arabicName), 16);
    for (int each = 0; each < 32; ++each) {
        const Reply reply = Register("127.0.19.1", receiver(1, each), arabicName, "Abcdefgh Ijklmno");
        ASSERT_EQ(reply.body.value("code", 0), 200) << reply.body;
    }
    const Reply honest = Register("127.0.19.101", "sahra@example.com", "Sahra", "Noor");
    ASSERT_EQ(honest.body.value("code", 0), 200) << honest.body;
    const std::uint64_t crowdHeld = services->Store().HeldBy("127.0.19.1");
    const std::uint64_t honestHeld = services->Store().HeldBy("127.0.19.101");
    EXPECT_GE(crowdHeld, 32 * (arabicName.size() + 16)) << "the crowd's accounts count against its address";
    EXPECT_GE(honestHeld, sizeof("sahra@example.com") + sizeof("SahraNoor")) << "so does the honest player's";
    Start();
    EXPECT_EQ(services->Store().HeldBy("127.0.19.1"), crowdHeld);
    EXPECT_EQ(services->Store().HeldBy("127.0.19.101"), honestHeld);
    const Reply bought = Buy("127.0.19.100", Ticket(buyer));
    EXPECT_EQ(bought.status, 200) << bought.body;

    // With no room left beyond the reserve, an account is refused as out of space, and its code stays good and
    // counts against its asker until the account is registered once there is room.
    const std::uint64_t askerHeld = services->Store().HeldBy("127.0.19.2");
    disk.FillUpTo(ReserveBytes + 256);
    const Reply full = Register("127.0.19.2", receiver(2, 0), "Sahra", "Noor");
    EXPECT_EQ(full.status, 507);
    EXPECT_EQ(full.body.value("code", 0), 1011);
    EXPECT_EQ(services->Store().HeldBy("127.0.19.2"), askerHeld);
    disk.Empty();
    EXPECT_EQ(Register("127.0.19.2", receiver(2, 0), "Sahra", "Noor").body.value("code", 0), 200);
}

TEST_F(DiskSpaceTest, PicturesOfAFewBytesCountWhatTheyTakeOfTheDiskInTheCrowdedBand) {
    // One address's four guests upload the smallest picture that is taken, as often as each may, hour after hour:
    // each is a file of its own, which takes a block of the disk however few its bytes.
    std::vector<std::string> guests;
    for (int guest = 0; guest < 4; ++guest) guests.push_back(Ticket(NewGuest("127.0.18.1")));
    const std::string bystander = Ticket(NewGuest("127.0.18.2"));
    ASSERT_EQ(Write("127.0.18.2", bystander, "Design", 20'000).status, 200);
    disk.FillUpTo(ReserveBytes + CrowdedBytes / 2);
    std::map<int, int> statuses;
    for (int round = 0; round < 20 && !statuses.contains(507); ++round) {
        for (const std::string& guest : guests) {
            for (int upload = 0; upload < 20; ++upload) ++statuses[Upload("127.0.18.1", guest, 43)];
        }
        Clock::Advance(TimeSpan::FromMinutes(20));
    }
    EXPECT_GT(statuses[507], 0) << "the address holding the most is held back in the band";
    // A newcomer's first save is taken there, as the band keeps room for him.
    const std::string newcomer = Ticket(NewGuest("127.0.18.3"));
    EXPECT_EQ(Write("127.0.18.3", newcomer, "Design", 200'000).status, 200);
}

TEST_F(DiskSpaceTest, TheFoldersThatAnUploadMakesCountAgainstItsAddressAsItsFileDoes) {
    // Each upload of a guest goes into a folder of its own, seventy folders deep: each folder takes a block of a disk
    // as a file does, seventy for each picture of one block.
    const std::string guest = Ticket(NewGuest("127.0.20.1"));
    const std::uint64_t before = services->Store().HeldBy("127.0.20.1");
    for (int upload = 0; upload < 20; ++upload) {
        Json body = UploadFileBody(guest, 43);
        std::string path = fmt::format("u{}", upload);
        while (path.size() < 150) path += "/d";
        body["path"] = path;
        ASSERT_EQ(
            PostFrom("127.0.20.1", port, "/upload-file", services->Secrets().client.UploadToken, body.dump()).status,
            200);
    }
    // What the uploads made, a block for each folder and for each file's blocks.
    std::uint64_t made = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(disk.Path() / "services" / "uploads"))
        made += entry.is_directory() ? 4096 : (entry.file_size() + 4095) / 4096 * 4096;
    const std::uint64_t held = services->Store().HeldBy("127.0.20.1") - before;
    EXPECT_GE(held, made) << "the folders count for nothing";
    Start();
    EXPECT_EQ(services->Store().HeldBy("127.0.20.1"), before + held) << "nor after a restart";
}

/// A disk of 100 MiB that one player has to himself, and the bound sized to it.
TEST(LonePlayerDiskTest, ALonePlayerOnARoomyDiskSavesAgainAndAgain) {
    TemporaryFolder folder;
    SmallDisk disk{100 << 20, folder.Path() / "disk"};
    if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
    ServiceHost services({.dataFolder = disk.Path() / "services", .contentFolder = SmallTitle()});
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto api = [&](const std::string& operation, const Json& body, const std::string& ticket = "") {
        return PostFrom("127.0.16.1", port, "/api/" + operation, ticket, body.dump());
    };
    const std::string ticket =
        api("SignIn", {{"Identity", {{"Kind", "CustomId"}, {"Value", "phone"}}}, {"CreateAccount", true}})
            .body.value("SessionTicket", "");
    for (int save = 0; save < 6; ++save) {
        const Reply saved =
            api("UpdateUserData", {{"Data", {{fmt::format("Car{}", save), std::string(300'000, 'p')}}}}, ticket);
        EXPECT_EQ(saved.status, 200) << save << " " << saved.body;
    }
    EXPECT_EQ(PostFrom("127.0.16.1", port, "/upload-file", services.Secrets().client.UploadToken,
                       UploadFileBody(ticket, 200'000).dump())
                  .status,
              200);
}

/// The services that a game keeps for its own player, on a phone whose disk has 40 MiB left.
TEST(LonePlayerDiskTest, TheGamesOwnServicesOnAPhoneKeepAReserveOfOnePlayer) {
    TemporaryFolder folder;
    SmallDisk disk{128 << 20, folder.Path() / "disk"};
    if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
    ServiceHost services({.dataFolder = disk.Path() / "services",
                          .contentFolder = SmallTitle(),
                          .store = StoreBoundSettings::OnePlayer()});
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto api = [&](const std::string& operation, const Json& body, const std::string& ticket = "") {
        return PostFrom("127.0.0.1", port, "/api/" + operation, ticket, body.dump());
    };
    const Reply login =
        api("SignIn", {{"Identity", {{"Kind", "CustomId"}, {"Value", "phone"}}}, {"CreateAccount", true}});
    const std::string ticket = login.body.value("SessionTicket", "");
    std::string car;
    services.Backend().Arrange([&](const Realm& realm) {
        Player player = Player::Get(realm, login.body.value("PlayerId", ""));
        player.Grant("car-a");
        car = player.GiveCarCharacter("car-a").StackId;
    });
    disk.FillUpTo(40 << 20);
    // A paint, a tuning and an upload.
    EXPECT_EQ(
        api("UpdateCharacterData", {{"CharacterId", car}, {"Data", {{"BodyPaint", std::string(2'000, 'p')}}}}, ticket)
            .status,
        200);
    EXPECT_EQ(api("UpdateUserData", {{"Data", {{"Tuning", std::string(20'000, 't')}}}}, ticket).status, 200);
    EXPECT_EQ(PostFrom("127.0.0.1", port, "/upload-file", services.Secrets().client.UploadToken,
                       UploadFileBody(ticket, 100'000).dump())
                  .status,
              200);
    // Within its reserve a save is refused: what is left is for what he buys, and for his record of play, as much as
    // his missions' progress needs, under its own keys only.
    disk.FillUpTo(4 << 20);
    EXPECT_EQ(api("UpdateUserData", {{"Data", {{"Tuning2", std::string(2'000, 't')}}}}, ticket).status, 507);
    disk.FillUpTo(1 << 20);
    for (const char* key : {"DailyMission", "DrifterCareerMission", "PoliceCareerMission"})
        EXPECT_EQ(api("UpdateUserData", {{"Data", {{key, std::string(20'000, 'm')}}}}, ticket).status, 200) << key;
    EXPECT_EQ(api("UpdateUserData", {{"Data", {{"dailyMission", std::string(2'000, 'm')}}}}, ticket).status, 507);
    const Reply both =
        api("UpdateUserData",
            {{"Data", {{"DailyMission", std::string(30'000, 'm')}, {"Tuning2", std::string(10, 't')}}}}, ticket);
    EXPECT_EQ(both.status, 507) << "a save of other data beside the record of play takes nothing of the reserve";
    // The last half MiB is for what he buys alone.
    disk.FillUpTo(256 << 10);
    EXPECT_EQ(api("UpdateUserData", {{"Data", {{"DailyMission", std::string(40'000, 'm')}}}}, ticket).status, 507);
    EXPECT_EQ(api("UpdateUserData", {{"Data", {{"DailyMission", std::string(10'000, 'm')}}}}, ticket).status, 200)
        << "a record that shrinks takes nothing";
}

/// Starts the services on the folder, and says what stopped them, if anything did.
std::string StartIn(const std::filesystem::path& folder) {
    try {
        ServiceHost services({.dataFolder = folder, .contentFolder = SmallTitle()});
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST(DataFolderTest, PlayersMadeBeforeTheirAddressesWereKeptOpenAndCountAgainstNoAddress) {
    TemporaryFolder folder;
    const auto signIn = [&](ServiceHost& services, const std::string& device) {
        const int port = std::stoi(Split(services.Url(), ':').back());
        const Json body = {{"Identity", {{"Kind", "CustomId"}, {"Value", device}}}, {"CreateAccount", true}};
        return PostFrom("127.0.18.1", port, "/api/SignIn", "", body.dump());
    };
    {
        ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
        ASSERT_EQ(signIn(services, "old phone").status, 200);
    }
    Database(folder.Path() / "backend.db").Run("ALTER TABLE players DROP COLUMN address");

    // The old guest signs in again, and nobody holds his rows; a new guest of the same address counts for it, then
    // and after the next start.
    std::uint64_t held = 0;
    {
        ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
        EXPECT_EQ(services.Store().HeldBy("127.0.18.1"), 0u);
        const Reply old = signIn(services, "old phone");
        EXPECT_EQ(old.status, 200) << old.body;
        EXPECT_FALSE(old.body.value("NewlyCreated", true));
        ASSERT_EQ(signIn(services, "new phone").status, 200);
        held = services.Store().HeldBy("127.0.18.1");
        EXPECT_GT(held, 0u);
    }
    ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
    EXPECT_EQ(services.Store().HeldBy("127.0.18.1"), held);
}

TEST(DataFolderTest, ADamagedDatabaseIsRefusedAtStartAndKeptAsItIs) {
    TemporaryFolder folder;
    std::int64_t rootPage = 0;
    {
        ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
        for (int player = 0; player < 20; ++player) TestPlayer guest(services);
        services.Backend().Arrange([&](const Realm& realm) {
            rootPage = *realm.database.Integer("SELECT rootpage FROM sqlite_schema WHERE name = 'players'");
        });
    }
    const std::filesystem::path file = folder.Path() / "backend.db";
    std::string bytes = *Files::Read(file);
    ASSERT_GT(bytes.size(), static_cast<std::size_t>(rootPage) * 4096);
    // One page of garbage where the players' table begins.
    for (std::size_t at = (rootPage - 1) * 4096; at < static_cast<std::size_t>(rootPage) * 4096; ++at)
        bytes[at] = static_cast<char>((at * 131) % 251);
    Files::WriteAtomically(file, bytes);

    const std::string refusal = StartIn(folder.Path());
    EXPECT_THAT(refusal, testing::HasSubstr("backend.db is damaged")) << refusal;
    EXPECT_EQ(*Files::Read(file), bytes);
}

/// Puts `to` wherever `from`, of the same length, stands in `bytes`; false when it stands nowhere.
bool ReplaceEverywhere(std::string& bytes, const std::string& from, const std::string& to) {
    bool isFound = false;
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        isFound = true;
    }
    return isFound;
}

TEST(DataFolderTest, AnIndexEntryThatPointsElsewhereIsRefusedAtStartAndKeptAsItIs) {
    // An index entry is its key's values one after the other, then the row's number. Each page of the file is whole,
    // so only the full check finds that an entry points at the wrong row or has its key spelt otherwise.
    struct Case {
        const char* name;
        /// The bytes of an entry of the index, and the same entry damaged.
        std::function<std::pair<std::string, std::string>(Database&, const std::string& player)> entry;
    };
    const std::vector<Case> cases = {
        {"the items' entry of a player's keys points at his coins",
         [](Database& database, const std::string& player) {
             const auto row = [&](const char* item) {
                 for (auto rows = database.Query("SELECT position, collection, item, stack FROM items "
                                                 "WHERE player = ? AND item = ?",
                                                 player, std::string(item));
                      rows.Next();)
                     return std::pair(rows.Integer(0), player + rows.Text(1) + rows.Text(2) + rows.Text(3));
                 return std::pair(std::int64_t{0}, std::string());
             };
             const auto [keysRow, keysEntry] = row(Velkor::Constant::KeyItemId);
             const auto [coinsRow, coinsEntry] = row(Velkor::Constant::CoinItemId);
             // A row number from 2 to 127 is one byte.
             EXPECT_TRUE(keysRow >= 2 && keysRow < 128 && coinsRow >= 2 && coinsRow < 128) << keysRow << coinsRow;
             return std::pair(keysEntry + char(keysRow), keysEntry + char(coinsRow));
         }},
        {"a sign-in's entry is one letter off",
         [](Database& database, const std::string& player) {
             const std::string digest = *database.Text("SELECT digest FROM credentials WHERE player = ?", player);
             std::string otherPlayer = player;
             otherPlayer.back() = otherPlayer.back() == 'A' ? 'B' : 'A';
             return std::pair(player + digest, otherPlayer + digest);
         }},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        TemporaryFolder folder;
        std::pair<std::string, std::string> entry;
        {
            ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
            // The second, whose rows come after the first's: the number 1 is written with no byte at all.
            TestPlayer first(services), guest(services);
            for (TestPlayer* player : {&first, &guest}) player->Plain("Grant Default Inventories");
            services.Backend().Arrange([&](const Realm& realm) { entry = damage.entry(realm.database, guest.Id()); });
        }
        const std::filesystem::path file = folder.Path() / "backend.db";
        std::string bytes = *Files::Read(file);
        ASSERT_TRUE(ReplaceEverywhere(bytes, entry.first, entry.second));
        Files::WriteAtomically(file, bytes);

        const std::string refusal = StartIn(folder.Path());
        EXPECT_THAT(refusal, testing::HasSubstr("backend.db is damaged")) << refusal;
        EXPECT_EQ(*Files::Read(file), bytes);
    }
}

/// The database and its log of writes, as a crash would leave them while the services run.
void CopyAsAfterACrash(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const char* file : {"backend.db", "backend.db-wal"})
        std::filesystem::copy_file(from / file, to / file, std::filesystem::copy_options::overwrite_existing);
}

/// How many of the players the services find in the folder once started on it, or the line that refused it.
std::string PlayersKept(const std::filesystem::path& folder, const std::vector<std::string>& players) {
    try {
        ServiceHost services({.dataFolder = folder, .contentFolder = SmallTitle()});
        int kept = 0;
        services.Backend().Arrange([&](const Realm& realm) {
            for (const std::string& player : players) kept += Player::Find(realm, player).has_value();
        });
        return fmt::format("{} of {} players", kept, players.size());
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST(DataFolderTest, ALogOfWritesDamagedBeforeItsLastCommitIsRefusedAndATornLastFrameIsNot) {
    TemporaryFolder running, crashed;
    ServiceHost services({.dataFolder = running.Path(), .contentFolder = SmallTitle()});
    std::vector<std::string> players;
    for (int player = 0; player < 6; ++player) players.push_back(TestPlayer(services).Id());
    // The last commit, which the crash tears below, is none of theirs.
    services.Backend().PatchTitleData("CrashTest", {{"kept", true}}, true);
    CopyAsAfterACrash(running.Path(), crashed.Path());
    const std::filesystem::path log = crashed.Path() / "backend.db-wal";
    const std::string whole = *Files::Read(log);
    // A header of 32 bytes, then frames of a header of 24 bytes and a page each.
    constexpr std::size_t PageSize = 4096, Frame = 24 + PageSize;
    ASSERT_GT(whole.size(), 32 + 4 * Frame);
    const auto garbled = [&](std::size_t frame) {
        std::string bytes = whole;
        for (std::size_t at = 32 + frame * Frame + 24 + 100; at < 32 + frame * Frame + 24 + 200; ++at)
            bytes[at] ^= 0x5a;
        return bytes;
    };

    // Damage in its first frame, with the commits of every player after it: refused, naming the log, and kept.
    Files::WriteAtomically(log, garbled(0));
    const std::string refusal = StartIn(crashed.Path());
    EXPECT_THAT(refusal, testing::HasSubstr("backend.db-wal is damaged")) << refusal;
    EXPECT_TRUE(Files::Read(log) == garbled(0)) << "kept as it was";

    // The last frame torn by the crash, or cut short: what was committed before it is all there.
    const std::size_t frames = (whole.size() - 32) / Frame;
    CopyAsAfterACrash(running.Path(), crashed.Path());
    Files::WriteAtomically(log, garbled(frames - 1));
    EXPECT_EQ(StartIn(crashed.Path()), "");
    CopyAsAfterACrash(running.Path(), crashed.Path());
    Files::WriteAtomically(log, whole.substr(0, whole.size() - PageSize / 2));
    EXPECT_EQ(PlayersKept(crashed.Path(), players), "6 of 6 players");
}

TEST(DataFolderTest, ALogWhoseHeaderOrAFramesHeaderIsGarbledBeforeACommitIsRefusedAndOneLeftByARestartIsNot) {
    TemporaryFolder running, crashed;
    ServiceHost services({.dataFolder = running.Path(), .contentFolder = SmallTitle()});
    std::vector<std::string> players;
    for (int player = 0; player < 6; ++player) players.push_back(TestPlayer(services).Id());
    // The last commit is one frame, right after the frame that ends the commit before it.
    services.Backend().PatchTitleData("CrashTest", {{"kept", true}}, true);
    const std::filesystem::path database = running.Path() / "backend.db", log = running.Path() / "backend.db-wal";
    const std::string unwritten = *Files::Read(database), whole = *Files::Read(log);
    // Written back to the database, which then holds every player, the log starts anew with the next commit, over
    // its old frames.
    Database(database).RunScript("PRAGMA wal_checkpoint(RESTART)");
    const std::string writtenBack = *Files::Read(database);
    players.push_back(TestPlayer(services).Id());
    const std::string restartedDatabase = *Files::Read(database), restarted = *Files::Read(log);

    // A header of 32 bytes (magic, version, page size, checkpoints, two salts, its sum), then frames of a header of
    // 24 bytes (page, database size at a commit, salts, sum) and a page each.
    constexpr std::size_t PageSize = 4096, Frame = 24 + PageSize;
    const std::size_t frames = (whole.size() - 32) / Frame;
    const auto endsCommit = [&](std::size_t frame) {
        return whole.substr(32 + frame * Frame + 4, 4) != std::string(4, '\0');
    };
    ASSERT_TRUE(frames > 40 && endsCommit(frames - 1) && endsCommit(frames - 2));
    ASSERT_EQ(restarted.size(), whole.size()) << "the log started anew over its old frames";
    ASSERT_NE(restarted.substr(12, 12), whole.substr(12, 12)) << "with a checkpoint more and salts of its own";
    const auto garbled = [&](std::initializer_list<std::pair<std::size_t, std::size_t>> spans) {
        std::string bytes = whole;
        for (const auto [from, to] : spans)
            for (std::size_t at = from; at < to; ++at) bytes[at] ^= 0x5a;
        return bytes;
    };
    const auto pageSize = [&](std::uint32_t size) {
        std::string bytes = whole;
        for (int at = 0; at < 4; ++at) bytes[8 + at] = static_cast<char>(size >> (24 - 8 * at));
        return bytes;
    };
    const std::size_t beforeLast = 32 + (frames - 2) * Frame;

    struct Damage {
        const char* name;
        std::string log;
        std::string found;
        int playersKept = 6;
    };
    const std::vector<Damage> damaged = {
        {"the header of the frame before a last commit of one frame", garbled({{beforeLast, beforeLast + 24}}),
         fmt::format("frame {} is broken, and frame {} after it ends a commit", frames - 1, frames)},
        {"the header's page size", pageSize(0), "its header is broken, and frame"},
        {"the header's page size, another one", pageSize(1024), "its header is broken, and frame"},
        {"the header's magic", garbled({{0, 4}}), "its header is broken, and frame"},
        {"the header's salts", garbled({{16, 24}}), "its header is broken, and frame"},
        {"the header's salts and sum", garbled({{16, 32}}), "its header is broken, and frame"},
        {"the header's checkpoints and sum", garbled({{12, 16}, {24, 32}}), "its header is broken, and frame"},
        {"the header zeroed", std::string(32, '\0') + whole.substr(32), "its header is broken, and frame"},
    };
    for (const Damage& damage : damaged) {
        SCOPED_TRACE(damage.name);
        Files::WriteAtomically(crashed.Path() / "backend.db", unwritten);
        Files::WriteAtomically(crashed.Path() / "backend.db-wal", damage.log);
        const std::string refusal = StartIn(crashed.Path());
        EXPECT_THAT(refusal, testing::HasSubstr("backend.db-wal is damaged (" + damage.found)) << refusal;
        EXPECT_TRUE(Files::Read(crashed.Path() / "backend.db-wal") == damage.log) << "kept as it was";
        // The way back keeps what the frames before the damage hold, under the header they were written under.
        ASSERT_TRUE(KeepLogBeforeDamage(crashed.Path() / "backend.db"));
        EXPECT_EQ(PlayersKept(crashed.Path(), players), fmt::format("{} of 7 players", damage.playersKept));
        std::filesystem::remove(crashed.Path() / "backend.db-wal.damaged");
    }

    // What the database reads as an empty log, or reads up to the frames of the log before it started anew, while
    // every commit is in the database or in the log's own frames.
    struct Honest {
        const char* name;
        std::string database, log;
        int players;
    };
    const std::vector<Honest> honest = {
        {"an empty log", writtenBack, "", 6},
        {"a header alone", writtenBack, whole.substr(0, 32), 6},
        {"a header torn with no whole frame after it", writtenBack, garbled({{16, 32}}).substr(0, 32 + 24 + 100), 6},
        {"a log started anew over its old frames", restartedDatabase, restarted, 7},
        // As it was written anew over the old frames, before any frame of its own.
        {"a new header torn, its checkpoints new", writtenBack, restarted.substr(0, 16) + whole.substr(16), 6},
        {"a new header torn, its salts and sum new", writtenBack,
         whole.substr(0, 16) + restarted.substr(16, 16) + whole.substr(32), 6},
    };
    for (const Honest& log : honest) {
        SCOPED_TRACE(log.name);
        Files::WriteAtomically(crashed.Path() / "backend.db", log.database);
        Files::WriteAtomically(crashed.Path() / "backend.db-wal", log.log);
        EXPECT_EQ(PlayersKept(crashed.Path(), players), fmt::format("{} of 7 players", log.players));
    }
}

TEST(DataFolderTest, AFolderOfTheServicesWithoutItsDatabaseIsRefusedAndANewOneStartsAfresh) {
    TemporaryFolder folder;
    {
        ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
        TestPlayer guest(services);
    }
    const std::filesystem::path database = folder.Path() / "backend.db";
    const std::string secrets = *Files::Read(folder.Path() / "secrets.json");

    // Emptied beside its secrets, then gone beside its uploads alone: refused, and nothing is made anew.
    std::filesystem::resize_file(database, 0);
    EXPECT_THAT(StartIn(folder.Path()),
                testing::HasSubstr("holds the services' secrets.json but its backend.db is missing"));
    EXPECT_EQ(std::filesystem::file_size(database), 0u);
    EXPECT_EQ(*Files::Read(folder.Path() / "secrets.json"), secrets);
    std::filesystem::remove(database);
    std::filesystem::remove(folder.Path() / "secrets.json");
    std::filesystem::create_directories(folder.Path() / "uploads" / "sara");
    EXPECT_THAT(StartIn(folder.Path()),
                testing::HasSubstr("holds the services' uploads but its backend.db is missing"));
    EXPECT_FALSE(std::filesystem::exists(database));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "secrets.json"));

    // A new folder starts, and so does one whose first start was stopped as its database was being made.
    TemporaryFolder fresh;
    EXPECT_EQ(StartIn(fresh.Path() / "services"), "");
    TemporaryFolder stopped;
    Files::WriteAtomically(stopped.Path() / "backend.db", "");
    EXPECT_EQ(StartIn(stopped.Path()), "");
}

}  // namespace
}  // namespace NORV::Testing
