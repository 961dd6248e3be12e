// The lines that arrange the in-process services.
#include "apps/game_host.h"
#include "driver/driver.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/backend_server.h"
#include "local_services/functions/challenge_functions.h"
#include "local_services/service_host.h"
#include "platform/base/enum_names.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;

ServiceHost& Services(const Driver& driver) {
    if (ServiceHost* services = driver.Game().Services()) return *services;
    throw ScenarioFailure("the server lines need the game's own services");
}

/// Works on the player who signed in last. The game sees the change at its next sign-in.
void ArrangePlayer(const Driver& driver, const std::function<void(Player&, const TitleContent&)>& work) {
    BackendServer& backend = Services(driver).Backend();
    const std::string playerId = backend.LatestPlayerId();
    if (playerId.empty()) throw ScenarioFailure("nobody has signed in yet");
    backend.Arrange([&](const Realm& realm) {
        Player player = Player::Get(realm, playerId);
        work(player, realm.title);
    });
}

/// "ITEM N [COLLECTION]"; a negative N takes away.
void Grant(const Driver& driver, const Words& words) {
    ArrangePlayer(driver, [&](Player& player, const TitleContent& title) {
        const CatalogItem* item = title.FindItemOrCurrency(words.Text(0));
        if (!item) throw ScenarioFailure("the catalogue has no " + words.Text(0));
        const int amount = static_cast<int>(words.Number(1));
        const std::string collection = words.Count() > 2 ? words.Text(2) : DefaultCollection;
        amount < 0 ? player.Take(item->Id, -amount, collection) : void(player.Grant(item->Id, amount, collection));
    });
}

/// "NAME N": sets one of the player's statistics, such as a career's experience.
void SetStatistic(const Driver& driver, const Words& words) {
    ArrangePlayer(driver, [&](Player& player, const TitleContent&) {
        player.SetStatistic(words.Text(0), static_cast<int>(words.Number(1)));
    });
}

/// "PACK HOURS…": a gift from the game itself, one unit for each number of hours it lasts; 0 never ends.
void Gift(const Driver& driver, const Words& words) {
    ArrangePlayer(driver, [&](Player& player, const TitleContent& title) {
        if (!title.FindItem(words.Text(0))) throw ScenarioFailure("the catalogue has no " + words.Text(0));
        Json details = {{"senderPlayerId", "system"},
                        {"senderName", "Velkor"},
                        {"senderAvatarUrl", ""},
                        {"sendingTime", Json::array()},
                        {"expireTime", Json::array()}};
        const DateTime now = Clock::UtcNow();
        for (size_t unit = 1; unit < words.Count(); ++unit) {
            const double hours = words.Number(unit);
            details["sendingTime"].push_back(now.Ticks() + static_cast<int64_t>(unit));
            details["expireTime"].push_back(hours == 0 ? -1 : now.AddHours(hours).Ticks());
        }
        player.PutItem({.Id = words.Text(0),
                        .StackId = "gift_donation_system",
                        .Amount = static_cast<int>(words.Count() - 1),
                        .DisplayProperties = details});
    });
}

/// "REASON [DAYS]"
void Ban(const Driver& driver, const Words& words) {
    const auto end = words.Count() > 1 ? std::optional(Clock::UtcNow().AddDays(words.Number(1))) : std::nullopt;
    ArrangePlayer(driver, [&](Player& player, const TitleContent&) { player.Ban(words.Text(0), end); });
}

/// "TYPE": a game server saw the player who signed in last win a challenge of that type, which he is owed.
void Vouch(const Driver& driver, const Words& words) {
    const auto type = ParseEnum<Velkor::ChallengeModeType>(words.Text(0));
    if (!type) throw ScenarioFailure("no challenge type is called " + words.Text(0));
    BackendServer& backend = Services(driver).Backend();
    Database* database = nullptr;
    backend.Arrange([&](const Realm& realm) { database = &realm.database; });
    RecordChallengeWin(*database, backend.Title(), backend.LatestPlayerId(), "", static_cast<uint8_t>(*type));
}

/// "KEY JSON", in which "@player" stands for the id of the player who signed in last.
void PatchTitle(const Driver& driver, const Words& words) {
    BackendServer& backend = Services(driver).Backend();
    backend.PatchTitleData(words.Text(0), ParseJson(ReplaceAll(words.Rest(1), "@player", backend.LatestPlayerId())),
                           true);
}

/// "KEY JSON": the read-only data of the player who signed in last, as the back-end keeps it for him alone.
void SetReadOnlyData(const Driver& driver, const Words& words) {
    ArrangePlayer(driver, [&](Player& player, const TitleContent&) {
        player.SetData(DataKind::ReadOnly, words.Text(0), ParseJson(words.Rest(1)).dump());
    });
}

/// "ADDRESS": types the last one-time code that was sent there.
void TypeCode(Driver& driver, const Words& words) {
    const auto mail = Files::Read(Services(driver).MailboxFolder() / (words.Text(0) + ".txt"));
    if (!mail) throw ScenarioFailure("the mailbox holds nothing for " + words.Text(0));
    driver.Run("type \"" + Split(Split(*mail, '\n').front(), ' ').back() + "\"");
}

/// Where a cut leaves the services' database and its log of writes until the next start.
std::filesystem::path CutFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "power-cut";
}

/// "torn" or "damaged": the power goes now, as the services write a commit that is not answered yet, so that only its
/// first frame's first half reached the disk; or, damaged, the disk has since lost bytes of a frame that was flushed in
/// the middle of the log. With "preferences" after it, the game's own store of preferences is cut in place of the
/// services' database. The next `restart` starts on what the disk holds, in place of what the game's own stop leaves.
void CutThePower(const Driver& driver, const Words& words) {
    const bool isPreferences = words.Count() > 1 && words.Text(1) == "preferences";
    if (words.Count() > 1 && !isPreferences) throw ScenarioFailure("write preferences, or nothing, after the cut");
    const std::filesystem::path dataFolder =
        isPreferences ? Files::DataFolder() : Services(driver).MailboxFolder().parent_path().parent_path();
    const std::filesystem::path file =
        isPreferences ? dataFolder / "preferences.db" : dataFolder / ServicesFolderName / "backend.db";
    const std::optional<std::string> database = Files::Read(file);
    std::optional<std::string> log = Files::Read(file.string() + "-wal");
    // A header of 32 bytes, with the page size at 8; frames of a header of 24 bytes and a page each.
    if (!database || !log || log->size() < 32) throw ScenarioFailure(file.string() + " has no log of writes");
    const std::size_t frameBytes = 24 + ((std::uint32_t(std::uint8_t((*log)[10])) << 8) | std::uint8_t((*log)[11]));
    const std::size_t frames = (log->size() - 32) / frameBytes;
    if (frames < 4) throw ScenarioFailure("the log holds too few frames to cut");
    if (words.Text(0) == "torn") {
        // The first half of the next commit's first frame: its header, as the log's last frame is, and half a page.
        log->append(log->substr(log->size() - frameBytes, frameBytes / 2));
    } else if (words.Text(0) == "damaged") {
        const std::size_t page = 32 + frames / 2 * frameBytes + 24;
        for (std::size_t at = page + 100; at < page + 200; ++at) (*log)[at] ^= 0x5a;
    } else {
        throw ScenarioFailure("write torn or damaged");
    }
    const std::filesystem::path kept = CutFolder(dataFolder) / file.lexically_relative(dataFolder);
    Files::WriteAtomically(kept, *database);
    Files::WriteAtomically(kept.string() + "-wal", *log);
}

}  // namespace

void LeaveWhatThePowerCutLeft(const std::filesystem::path& dataFolder) {
    const std::filesystem::path cut = CutFolder(dataFolder);
    if (!std::filesystem::exists(cut)) return;
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cut))
        if (entry.is_regular_file()) kept.push_back(entry.path());
    for (const std::filesystem::path& file : kept) {
        const std::filesystem::path place = dataFolder / file.lexically_relative(cut);
        // The index of the log that the game's own stop left would be read beside the log that the cut left.
        if (place.extension() == ".db") std::filesystem::remove(place.string() + "-shm");
        std::filesystem::rename(file, place);
    }
    std::filesystem::remove_all(cut);
}

void AddServerCommands(Driver& driver) {
    driver.AddCommand("server cut", [&driver](const Words& words) { CutThePower(driver, words); });
    driver.AddCommand("server grant", [&driver](const Words& words) { Grant(driver, words); });
    driver.AddCommand("server statistic", [&driver](const Words& words) { SetStatistic(driver, words); });
    driver.AddCommand("server ban", [&driver](const Words& words) { Ban(driver, words); });
    driver.AddCommand("server gift", [&driver](const Words& words) { Gift(driver, words); });
    driver.AddCommand("server vouch", [&driver](const Words& words) { Vouch(driver, words); });
    driver.AddCommand("server readonly", [&driver](const Words& words) { SetReadOnlyData(driver, words); });
    driver.AddCommand("server title", [&driver](const Words& words) { PatchTitle(driver, words); });
    driver.AddCommand("server down", [&driver](const Words&) { Services(driver).Stop(); });
    driver.AddCommand("server up", [&driver](const Words&) { Services(driver).Start(); });
    driver.AddCommand("type code", [&driver](const Words& words) { TypeCode(driver, words); });
}

}  // namespace NORV::Testing
