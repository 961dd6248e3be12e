// A power cut while the services answer purchases: the database and its log copied from live ones as the disk held
// them at the cut, torn or damaged as a cut leaves them, and what the services start with on that copy.
#include <gmock/gmock.h>

#include "car/data/drift_data.h"
#include "chat_service/data/chat_server_settings.h"
#include "economy/data/store_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "local_services/backend/player.h"
#include "local_services/power_cut_disk.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "platform/base/crypto.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "support/game_fixture.h"
#include "support/http_from.h"
#include "support/small_disk.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;
using namespace Velkor;

constexpr int KeysOfAReceipt = 110;

/// A cut that `keeps` of the services' log those writes since its last flush that reached the disk.
template <class Keeps>
PowerCutDisk::Reached OfTheLog(Keeps keeps) {
    return [keeps](const std::string& file, std::size_t write, std::size_t writes) {
        return file == "backend.db-wal" && keeps(write, writes);
    };
}

struct Cut {
    const char* name;
    PowerCutDisk::Reached reached;
};

class PowerCut : public testing::Test {
protected:
    /// A store receipt of its own, redeemed; true once it is answered as paid.
    bool Buy() {
        const RedeemStorePurchaseRequest receipt{
            .store = "desktop", .productId = "keys-110", .transactionId = Crypto::ToHex(Crypto::RandomBytes(16))};
        return player.Wrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt).errorCode ==
               NorvFunctionErrorCode::Success;
    }
    int BuyAll(int receipts) {
        int paid = 0;
        for (int receipt = 0; receipt < receipts; ++receipt) paid += Buy();
        return paid;
    }

    /// How many of the player's paid receipts the services hold once started on `folder`, or the line that refused it.
    std::string ReceiptsKept(const std::filesystem::path& folder, bool isKeepingLogsBeforeDamage = false) {
        try {
            ServiceHost started({.dataFolder = folder, .isKeepingLogsBeforeDamage = isKeepingLogsBeforeDamage});
            keptLogs = started.KeptLogs();
            std::optional<int> keys;
            started.Backend().Arrange([&](const Realm& realm) {
                if (const std::optional<Player> kept = Player::Find(realm, player.Id()))
                    keys = kept->Amount(Constant::KeyItemId);
            });
            if (!keys) return "no player";
            return fmt::format("{} receipts", (*keys - startingKeys) / KeysOfAReceipt);
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    TemporaryFolder running, crashed;
    /// Before the services, whose files it holds.
    PowerCutDisk disk;
    ServiceHost services{{.dataFolder = running.Path()}};
    TestPlayer player{services};
    int startingKeys = player.Amount(Constant::KeyItemId);
    std::vector<KeptLog> keptLogs;
};

TEST_F(PowerCut, EveryReceiptAnsweredBeforeACutIsThereAfterItHoweverTheCommitUnderWayWasTorn) {
    ASSERT_EQ(BuyAll(50), 50);
    disk.CopyAfterACut(running.Path(), crashed.Path(), PowerCutDisk::NoneReached);
    EXPECT_EQ(ReceiptsKept(crashed.Path()), "50 receipts") << "only what the disk held at the last answer";

    // The power goes while the next receipt is written: it is never flushed, so never answered, and the disk holds
    // any part of what was written for it, in any order.
    disk.CutFlushes();
    Buy();
    const std::size_t written = disk.Unflushed(running.Path() / "backend.db-wal");
    ASSERT_GT(written, 4u) << "a commit of several frames, each a header and a page";
    const std::vector<Cut> cuts = {
        {"nothing of it", PowerCutDisk::NoneReached},
        {"its last page torn off", OfTheLog([](std::size_t write, std::size_t writes) { return write + 1 < writes; })},
        {"its first frame's header lost, its commit whole",
         OfTheLog([](std::size_t write, std::size_t) { return write != 0; })},
        {"its first frame lost, its commit whole", OfTheLog([](std::size_t write, std::size_t) { return write > 1; })},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        disk.CopyAfterACut(running.Path(), crashed.Path(), cut.reached);
        EXPECT_EQ(ReceiptsKept(crashed.Path()), "50 receipts");
    }
}

TEST_F(PowerCut, EveryReceiptAnsweredBeforeACutIsThereAfterItAsTheLogStartsAnewOverItsOldFrames) {
    ASSERT_EQ(BuyAll(20), 20);
    // Written back to the database, the log starts anew with the next commit, its header flushed before its frames
    // are written over the old ones; the power goes as they are.
    Database(running.Path() / "backend.db").RunScript("PRAGMA wal_checkpoint(RESTART)");
    disk.CutFlushes();
    Buy();
    const std::size_t written = disk.Unflushed(running.Path() / "backend.db-wal");
    ASSERT_GT(written, 5u) << "a header and a commit of several frames";
    const std::vector<Cut> cuts = {
        {"nothing of it", PowerCutDisk::NoneReached},
        {"its header alone", OfTheLog([](std::size_t write, std::size_t) { return write == 0; })},
        {"its header and its last frame",
         OfTheLog([](std::size_t write, std::size_t writes) { return write == 0 || write + 2 >= writes; })},
        {"its header and every frame but its first",
         OfTheLog([](std::size_t write, std::size_t) { return write == 0 || write > 2; })},
        {"its header and its last page torn off",
         OfTheLog([](std::size_t write, std::size_t writes) { return write + 1 < writes; })},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        disk.CopyAfterACut(running.Path(), crashed.Path(), cut.reached);
        EXPECT_EQ(ReceiptsKept(crashed.Path()), "20 receipts");
    }
}

TEST_F(PowerCut, ALogDamagedBeforeALaterCommitIsRefusedAndTheWayBackKeepsEveryCommitBeforeTheDamage) {
    // The log's size as each receipt was answered: the frames of the next begin there.
    std::vector<std::uintmax_t> logBytes;
    for (int receipt = 0; receipt < 30; ++receipt) {
        ASSERT_TRUE(Buy());
        logBytes.push_back(std::filesystem::file_size(running.Path() / "backend.db-wal"));
    }
    ASSERT_TRUE(std::ranges::is_sorted(logBytes) && logBytes.front() < logBytes.back()) << "no checkpoint between";
    disk.CopyAfterACut(running.Path(), crashed.Path(), PowerCutDisk::NoneReached);
    const std::filesystem::path log = crashed.Path() / "backend.db-wal";
    std::string damaged = *Files::Read(log);
    ASSERT_EQ(damaged.size(), logBytes.back()) << "every answered commit on the disk";
    // Bytes of the page in the first frame of the eleventh receipt, long since flushed, are lost on the disk.
    for (std::size_t at = logBytes[9] + 24 + 100; at < logBytes[9] + 24 + 200; ++at) damaged[at] ^= 0x5a;
    Files::WriteAtomically(log, damaged);

    const std::string refusal = ReceiptsKept(crashed.Path());
    EXPECT_THAT(refusal, testing::HasSubstr("backend.db-wal is damaged")) << refusal;
    EXPECT_THAT(refusal, testing::HasSubstr(std::string("start again with ") + KeepLogBeforeDamageOption)) << refusal;
    EXPECT_THAT(refusal, testing::Not(testing::HasSubstr("move it away")));
    EXPECT_TRUE(Files::Read(log) == damaged) << "kept as it was";

    // The way back: the whole log beside the database, and every commit before the damage, which starts again.
    EXPECT_EQ(ReceiptsKept(crashed.Path(), true), "10 receipts");
    ASSERT_EQ(keptLogs.size(), 1u);
    EXPECT_EQ(keptLogs[0].setAside, crashed.Path() / "backend.db-wal.damaged");
    EXPECT_TRUE(Files::Read(keptLogs[0].setAside) == damaged) << "set aside whole";
    EXPECT_EQ(keptLogs[0].keptBytes, logBytes[9]);
    EXPECT_EQ(ReceiptsKept(crashed.Path()), "10 receipts");
    EXPECT_TRUE(keptLogs.empty());
    EXPECT_TRUE(Files::Read(crashed.Path() / "backend.db-wal.damaged") == damaged) << "never taken back";
}

TEST_F(PowerCut, AnUploadAnsweredBeforeACutIsThereAfterItAsTheReceiptsAre) {
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto upload = [&] {
        const Reply reply = PostFrom("127.0.0.1", port, "/upload-file", services.Secrets().client.UploadToken,
                                     UploadFileBody(player.login.SessionTicket, 200).dump());
        EXPECT_EQ(reply.status, 200);
        // The picture's address ends in its path under the uploads' folder.
        const std::string address = reply.body.value("filename", "");
        return address.substr(address.find("/files/") + 7);
    };
    // The player's first upload makes his folders, a later one goes into them; each answered beside a receipt.
    const std::string first = upload();
    ASSERT_TRUE(Buy());
    const std::string second = upload();
    ASSERT_TRUE(Buy());
    disk.CopyTreeAfterACut(running.Path(), crashed.Path(), PowerCutDisk::NoneReached);
    EXPECT_EQ(ReceiptsKept(crashed.Path()), "2 receipts");
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        const std::optional<std::string> answered = Files::Read(running.Path() / "uploads" / path);
        ASSERT_TRUE(answered);
        EXPECT_EQ(Files::Read(crashed.Path() / "uploads" / path), answered) << "an upload answered is on the disk";
    }
}

/// The lines of the chat server's store in `file` that are there, from the first, up to the first that is not.
int LinesKept(const std::filesystem::path& file, int lines) {
    Preferences::Open(file, Preferences::Damaged::Refuse);
    int kept = 0;
    while (kept < lines && Preferences::GetString(fmt::format("line {}", kept)) == "kept") ++kept;
    for (int line = kept; line < lines; ++line)
        if (Preferences::HasKey(fmt::format("line {}", line))) ADD_FAILURE() << "line " << line << " after a gap";
    Preferences::Close();
    return kept;
}

TEST(PowerCutOfTheChatStore, EveryLineKeptBeforeACutIsThereAfterItAndTheServicesWayBackKeepsThoseBeforeTheDamage) {
    // The chat server keeps the lines that it has acknowledged for absent players in a store of this kind, in the
    // services' folder beside their database.
    TemporaryFolder running, crashed;
    {
        const ServiceHost made({.dataFolder = crashed.Path()});
    }
    PowerCutDisk disk;
    const std::filesystem::path copy = crashed.Path() / "chat" / Chat::Server::StoreFileName;
    Preferences::Open(running.Path() / Chat::Server::StoreFileName, Preferences::Damaged::Refuse);
    for (int line = 0; line < 20; ++line) ASSERT_TRUE(Preferences::Apply({{fmt::format("line {}", line), "kept"}}));
    disk.CopyAfterACut(running.Path(), copy.parent_path(), PowerCutDisk::NoneReached);
    const std::string database = *Files::Read(copy), log = *Files::Read(copy.string() + "-wal");
    EXPECT_EQ(LinesKept(copy, 20), 20);

    // The disk has lost bytes of the log's fifth frame since: the services take the way back as they start.
    constexpr std::size_t Frame = 24 + 4096, Fifth = 32 + 4 * Frame;
    ASSERT_GT(log.size(), Fifth + 10 * Frame);
    std::string damaged = log;
    for (std::size_t at = Fifth + 24 + 100; at < Fifth + 24 + 200; ++at) damaged[at] ^= 0x5a;
    Files::WriteAtomically(copy, database);
    Files::WriteAtomically(copy.string() + "-wal", damaged);
    ASSERT_THAT(DatabaseDamage(copy).value_or(""), testing::HasSubstr("chat_server.db-wal is damaged"));
    {
        const ServiceHost services({.dataFolder = crashed.Path(), .isKeepingLogsBeforeDamage = true});
        ASSERT_EQ(services.KeptLogs().size(), 1u);
        EXPECT_EQ(services.KeptLogs()[0].setAside, copy.string() + "-wal.damaged");
        EXPECT_EQ(services.KeptLogs()[0].keptBytes, Fifth);
    }
    const int kept = LinesKept(copy, 20);
    EXPECT_TRUE(kept > 0 && kept < 20) << kept;
}

TEST(PowerCutOfAFirstStart, TheFoldersThatItMakesAreThereAfterACutWithEverythingAnsweredInThem) {
    TemporaryFolder root, crashed;
    PowerCutDisk disk;
    // A first start makes the data folder and the services' folder in it, as the game on a new phone does.
    const std::filesystem::path folder = std::filesystem::path("velkor") / ServicesFolderName;
    ServiceHost services({.dataFolder = root.Path() / folder});
    const TestPlayer player{services};
    disk.CopyTreeAfterACut(root.Path(), crashed.Path(), PowerCutDisk::NoneReached);

    ServiceHost started({.dataFolder = crashed.Path() / folder});
    bool isKept = false;
    started.Backend().Arrange([&](const Realm& realm) { isKept = Player::Find(realm, player.Id()).has_value(); });
    EXPECT_TRUE(isKept) << "the guest answered at the first start";
}

/// What the game's own store of preferences holds under `key` once opened on `file`, as the game opens it.
std::string Kept(const std::filesystem::path& file, const std::string& key) {
    Preferences::Open(file);
    std::string value = Preferences::GetString(key, "nothing");
    Preferences::Close();
    return value;
}

TEST(PowerCutOfThePhone, WhatTheGameHoldsToSendAgainIsThereAfterACutBesideTheSettingsThatItSaved) {
    TemporaryFolder running, crashed;
    PowerCutDisk disk;
    Preferences::Open(running.Path() / "preferences.db");
    Preferences::SetString("Language", "ar");
    Preferences::Save();
    // The game holds a record of play that the server did not keep, and tells the player so.
    ASSERT_TRUE(Preferences::Apply({{"Progress Held", "[3]"}}));
    disk.CopyAfterACut(running.Path(), crashed.Path(), PowerCutDisk::NoneReached);
    Preferences::Close();
    EXPECT_EQ(Kept(crashed.Path() / "preferences.db", "Progress Held"), "[3]");
    EXPECT_EQ(Kept(crashed.Path() / "preferences.db", "Language"), "ar") << "saved before the cut";
}

/// A frame of the preferences' log: its header and a page.
constexpr std::size_t Frame = 24 + 4096;

/// Garbles bytes of the page of the log's frame `number` (1 the first), as a disk that lost them since; returns the
/// log.
std::string DamageFrame(const std::filesystem::path& log, std::size_t number) {
    std::string damaged = *Files::Read(log);
    const std::size_t page = 32 + (number - 1) * Frame + 24;
    EXPECT_GT(damaged.size(), page + Frame) << "a whole frame after it";
    for (std::size_t at = page + 100; at < std::min(page + 200, damaged.size()); ++at) damaged[at] ^= 0x5a;
    Files::WriteAtomically(log, damaged);
    return damaged;
}

/// Leaves in `copy` the game's preferences as a cut left them, with 20 changes of value each held on the phone and a
/// log that the disk has damaged since at its fifth frame, with later changes whole after it; returns that log.
std::string DamagedPreferences(const std::filesystem::path& copy) {
    TemporaryFolder running;
    PowerCutDisk disk;
    Preferences::Open(running.Path() / "preferences.db");
    for (int held = 0; held < 20; ++held) EXPECT_TRUE(Preferences::Apply({{fmt::format("held {}", held), "kept"}}));
    disk.CopyAfterACut(running.Path(), copy.parent_path(), PowerCutDisk::NoneReached);
    Preferences::Close();
    return DamageFrame(copy.string() + "-wal", 5);
}

/// How many of the changes that `DamagedPreferences` made the store holds, from the first, up to the first missing.
int HeldBefore() {
    int before = 0;
    while (before < 20 && Preferences::GetString(fmt::format("held {}", before)) == "kept") ++before;
    return before;
}

TEST(PowerCutOfThePhone, ALogOfPreferencesDamagedBeforeALaterChangeIsSetAsideWholeAndWhatCameBeforeIsKept) {
    TemporaryFolder crashed;
    const std::filesystem::path copy = crashed.Path() / "preferences.db";
    constexpr std::size_t Fifth = 32 + 4 * Frame;
    const std::string damaged = DamagedPreferences(copy);

    const std::optional<KeptLog> kept = Preferences::Open(copy);
    // The game goes on writing: what came after the damage is still there for whoever would mend it.
    Preferences::SetString("Language", "ar");
    const int before = HeldBefore();
    Preferences::Close();
    EXPECT_TRUE(before > 0 && before < 20) << before;
    EXPECT_TRUE(Files::Read(copy.string() + "-wal.damaged") == damaged) << "set aside whole";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->setAside, copy.string() + "-wal.damaged");
    EXPECT_EQ(kept->keptBytes, Fifth);
    EXPECT_FALSE(Preferences::Open(copy)) << "told once";
    Preferences::Close();
}

TEST(PowerCutOfThePhone, SettingsSetAloneAreKeptThroughAnOrdinaryCutWhichStartsSilentlyWhereDamageBehindOneIsTold) {
    TemporaryFolder running;
    PowerCutDisk disk;
    Preferences::Open(running.Path() / "preferences.db");
    constexpr int Settings = 6;
    for (int set = 0; set < Settings; ++set) Preferences::SetString(fmt::format("setting {}", set), "set");
    // The control's copy: the disk as it was before the cut.
    TemporaryFolder flushed;
    disk.CopyAfterACut(running.Path(), flushed.Path(), PowerCutDisk::NoneReached);
    // The power goes as the next setting is written: the disk holds any part of it, in any order.
    disk.CutFlushes();
    Preferences::SetString("setting torn", "set");
    const auto ofTheLog = [](auto keeps) -> PowerCutDisk::Reached {
        return [keeps](const std::string& file, std::size_t write, std::size_t writes) {
            return file == "preferences.db-wal" && keeps(write, writes);
        };
    };
    const std::vector<Cut> cuts = {
        {"nothing of it", PowerCutDisk::NoneReached},
        {"its page torn off", ofTheLog([](std::size_t write, std::size_t writes) { return write + 1 < writes; })},
        {"its frame's header lost, its page whole",
         ofTheLog([](std::size_t write, std::size_t) { return write != 0; })},
    };
    // Each copied before any is opened, since opening one closes the store that is writing.
    std::vector<TemporaryFolder> crashed(cuts.size());
    for (std::size_t cut = 0; cut < cuts.size(); ++cut)
        disk.CopyAfterACut(running.Path(), crashed[cut].Path(), cuts[cut].reached);
    Preferences::Close();
    const auto settingsKept = [] {
        int kept = 0;
        while (kept < Settings && Preferences::GetString(fmt::format("setting {}", kept)) == "set") ++kept;
        return kept;
    };
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
        SCOPED_TRACE(cuts[cut].name);
        const std::optional<KeptLog> kept = Preferences::Open(crashed[cut].Path() / "preferences.db");
        EXPECT_FALSE(kept) << "the player is told that his saved progress was damaged";
        EXPECT_EQ(settingsKept(), Settings);
        Preferences::Close();
    }

    // The control: where the disk has since lost bytes of a setting that was flushed, with later ones whole after it,
    // the log is set aside and the player told.
    const std::filesystem::path copy = flushed.Path() / "preferences.db";
    const std::string damaged = DamageFrame(copy.string() + "-wal", 4);
    const std::optional<KeptLog> kept = Preferences::Open(copy);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->keptBytes, 32 + 3 * Frame);
    const int before = settingsKept();
    EXPECT_TRUE(before > 0 && before < Settings) << before;
    Preferences::Close();
    EXPECT_TRUE(Files::Read(copy.string() + "-wal.damaged") == damaged) << "set aside whole";
}

TEST(PowerCutOfThePhone, ADamagedLogThatAStartCannotSetAsideIsLeftAsItIsAndToldByTheStartThatSetsItAside) {
    TemporaryFolder folder;
    Testing::SmallDisk phone{4 << 20, folder.Path() / "phone"};
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    const std::filesystem::path copy = phone.Path() / "preferences.db";
    const std::string log = copy.string() + "-wal";
    const std::string damaged = DamagedPreferences(copy);
    const std::optional<std::string> database = Files::Read(copy);
    const auto leftAsItIs = [&] {
        EXPECT_TRUE(Files::Read(log) == damaged && Files::Read(copy) == database);
        EXPECT_FALSE(std::filesystem::exists(log + ".damaged"));
    };

    // A start that the phone's room refuses reads what it can and leaves the rest to the start that goes on.
    EXPECT_FALSE(Preferences::Open(copy, Preferences::Damaged::LeaveForLater));
    const int before = HeldBefore();
    EXPECT_TRUE(before > 0 && before < 20) << before;
    Preferences::SetString("Language", "ar");
    EXPECT_FALSE(Preferences::Apply({{"Progress Held", "[3]"}})) << "a record of play that would not be kept";
    Preferences::Close();
    leftAsItIs();

    // A phone with no room for the copy of the log: the start is refused for want of room.
    phone.FillUpTo(16 << 10);
    try {
        Preferences::Open(copy);
        ADD_FAILURE() << "a damaged log that could not be set aside was opened as if whole";
    } catch (const std::system_error& refusal) {
        EXPECT_EQ(refusal.code(), std::errc::no_space_on_device) << refusal.what();
    }
    EXPECT_EQ(HeldBefore(), before) << "what came before the damage is read, for the refusal's language";
    Preferences::Close();
    phone.Empty();
    leftAsItIs();

    // The start that has room sets the log aside, and tells the player.
    const std::optional<KeptLog> kept = Preferences::Open(copy);
    EXPECT_EQ(HeldBefore(), before);
    Preferences::Close();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Files::Read(kept->setAside) == damaged);
}

/// The game on a phone whose power a test can cut.
class PowerCutOfTheGame : public GameTest {
protected:
    /// Made before the game's first start, so that it follows each of the game's stores from its making.
    PowerCutDisk disk;
    TemporaryFolder crashed;
};

TEST_F(PowerCutOfTheGame, MissionProgressThatThePhoneHeldIsLetGoOfForGoodOnceTheServerKeepsIt) {
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nwait view HomeView");
    const std::string held = fmt::format("MissionProgressHeld.{}.{}", Services().Backend().LatestPlayerId(),
                                         MissionScriptableData::DailyMission);
    // As a round's progress that the server could not keep leaves it: the next start sends it.
    ASSERT_TRUE(
        Preferences::Apply({{held, R"([{"missionName": "CarDriftMission", "isComplete": false, "isClaimed": false,
        "actions": [{"isCompleted": false, "value": 300, "actionName": "DriftMissionAction"}]}])"}}));
    Restart();
    Play("wait log \"Sending the progress of DailyMission that the phone held\"");
    WaitUntil([&] { return !Preferences::HasKey(held); });
    // Held again after a cut, it would be sent over whatever the server keeps of the missions from now on.
    disk.CopyTreeAfterACut(options.dataFolder, crashed.Path(), PowerCutDisk::NoneReached);
    Stop();
    EXPECT_EQ(Kept(crashed.Path() / "preferences.db", held), "nothing");
}

TEST_F(PowerCutOfTheGame, TheDriftsThatThePhoneKeepsToSendAtTheNextStartAreThereAfterACut) {
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    Play("play start\nwait gone SceneLoaderView\nwait probe car.driven");
    Play("car place 0 -900 0\ninclude steps/key_drift.scenario\nkey Left up\nkey Up up");
    Play(fmt::format("wait text \"{}\"", Localized("Drift Kept")));
    WaitUntil([] { return Preferences::HasKey(DriftData::SuccessfulDriftPointsKey); });
    const std::string kept = Preferences::GetString(DriftData::SuccessfulDriftPointsKey);
    disk.CopyTreeAfterACut(options.dataFolder, crashed.Path(), PowerCutDisk::NoneReached);
    Stop();
    EXPECT_EQ(Kept(crashed.Path() / "preferences.db", DriftData::SuccessfulDriftPointsKey), kept);
}

}  // namespace
}  // namespace NORV::Testing
