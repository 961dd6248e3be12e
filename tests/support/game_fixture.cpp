/*
 * Owns one game and the driver that plays scenario lines on it, both made on first use: Play and
 * Services reach them through GetDriver, which calls Restart when no game exists. The data folder
 * belongs to the fixture and outlives each game, which is how progress carries over a restart.
 * Options and the two switches take effect in Restart, so a test sets them before its first line.
 */
#include "support/game_fixture.h"

#include "backend/data/backend_player.h"
#include "driver/script.h"
#include "driver/several_games.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/date_time.h"
#include "platform/base/files.h"
#include "platform/base/random.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::Testing {

GameTest::GameTest() {
    options.dataFolder = m_Folder.Path();
    options.display = Velkor::GameOptions::Display::None;
    options.language = "en";
    options.isClockHeld = true;
    Log::SetConsoleEnabled(false);
    Random::InitState(1);
}

GameTest::~GameTest() {
    // The log tail is read while the driver still exists, and only for a failed test.
    if (m_Driver && HasFailure()) {
        for (const std::string& line : m_Driver->LogTail(40)) fmt::print(stderr, "log: {}\n", line);
    }
    m_Game.reset();
    Clock::Reset();
}

void GameTest::Play(const std::string& lines) {
    Script script(lines, Files::AssetsFolder().parent_path() / "tests/scenarios");
    while (const std::optional<ScriptLine> line = script.Next()) {
        try {
            line->text == "restart" ? Restart() : GetDriver().Run(line->text);
        } catch (const ScenarioFailure& failure) {
            // Puts the place and text of the line before the message, so that a failure inside an
            // included file can be found.
            throw ScenarioFailure(fmt::format("{}: {}: {}", line->place, line->text, failure.what()));
        }
    }
}

void GameTest::ConnectToTheMasterServer(RealtimeMultiplayer::NetworkPlayer player) {
    using namespace RealtimeMultiplayer;
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    const LoginResult& login = Asset<Velkor::BackendPlayerScriptableData>()->Value().loginResult;
    // The title data value is itself JSON text, holding an address and port under each server
    // version; at throws if the key is absent.
    const Json servers = Json::parse(login.TitleData.at(MasterServerTitleKey));
    client->masterServerConnectionConfig.serverIp = servers[ServerVersion]["ip"];
    client->masterServerConnectionConfig.serverPort = servers[ServerVersion]["port"];
    player.playerId = login.PlayerId;
    client->Connect(player, login.SessionTicket, ServerConnection::MasterServer);
}

void GameTest::Restart() {
    // Leaves a clock that is already held alone, as ProgressionTest holds its own date, and does
    // not set back the time when a running game restarts.
    if (!m_Game && options.isClockHeld && !Clock::IsHeld()) HoldClockAtMidday();
    // The old game goes before the driver attached to it, and the new driver is there before the
    // new game.
    m_Game.reset();
    m_Driver.reset();
    m_Driver = std::make_unique<Driver>();
    m_Game = std::make_unique<Velkor::GameHost>(options);
    // The services live in the host, so the switch can be patched only once it is built; a host
    // without services skips this.
    if (!meetsTutorial && m_Game->Services()) {
        m_Game->Services()->Backend().PatchTitleData(TutorialSwitch::Key, ParseJson(TutorialSwitch::Off), false);
    }
    if (!meetsCalendar && m_Game->Services()) {
        m_Game->Services()->Backend().PatchTitleData(CalendarSwitch::Key, ParseJson(CalendarSwitch::Off), false);
    }
    m_Driver->Attach(*m_Game, !options.isClockHeld);
}

void GameTest::Stop() {
    m_Game.reset();
    m_Driver.reset();
}

LocalServices::ServiceHost& GameTest::Services() {
    GetDriver();
    return *m_Game->Services();
}

Driver& GameTest::GetDriver() {
    if (!m_Game) Restart();
    return *m_Driver;
}

}  // namespace NORV::Testing
