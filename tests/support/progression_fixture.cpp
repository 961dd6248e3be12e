/*
 * Puts a signed-in player on top of GameTest and compares what the game shows with what its server
 * holds. Actions run as scenario lines or game events, and most then call Settle so that answers
 * arrive before the test looks. OnServer reaches past the game into the backend's own record of
 * the player.
 */
#include "support/progression_fixture.h"

#include "economy/data/currency_data.h"
#include "gameplay/career/data/career_data.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "services/data/notification_badge_data.h"

namespace NORV::Testing {

using namespace Velkor;

ProgressionTest::ProgressionTest() {
    Clock::SetTimeZone(TimeSpan::Zero());
    // Held before the first start, so Restart finds a held clock and keeps this date.
    Clock::Hold(DateTime(2030, 3, 10, 12));
}

void ProgressionTest::SignIn(const Json& titleData) {
    // The first of these lines starts the game, so the patches reach a running server ahead of the
    // sign-in steps.
    for (const auto& [key, patch] : titleData.items()) Play("server title " + key + " " + JsonText(patch));
    Play("include steps/sign_in.scenario");
    Settle();
}

void ProgressionTest::Reopen() {
    Play("restart\nwait probe game.initialized");
    Settle();
}

ProgressionTest::Answer ProgressionTest::ChooseCareer(CareerType career) {
    std::optional<Answer> answer;
    Owner asker;
    Asset<CareerData>()->onCareerSelection(
        career, {&asker, [&](bool isSuccess, const std::string& message) { answer = {isSuccess, message}; }});
    // The callback writes into locals of this method, so it waits here for the answer before they
    // go out of scope.
    WaitUntil([&] { return answer.has_value(); });
    Settle();
    return *answer;
}

void ProgressionTest::OnServer(const std::function<void(LocalServices::Player&)>& work) {
    LocalServices::BackendServer& backend = GetDriver().Game().Services()->Backend();
    const std::string playerId = backend.LatestPlayerId();
    backend.Arrange([&](const LocalServices::Realm& realm) {
        // The player is looked up inside Arrange because it needs the realm handed out there; work
        // must not keep the reference, which ends with this call.
        LocalServices::Player player = LocalServices::Player::Get(realm, playerId);
        work(player);
    });
}

int ProgressionTest::Balance(CurrencyType currency) const {
    return Asset<CurrencyScriptableData>()->Balance(currency);
}

void ProgressionTest::ExpectInStepWithServer() {
    OnServer([this](LocalServices::Player& player) {
        for (const CurrencyType currency : EnumValues<CurrencyType>()) {
            // EXPECT_EQ lets the loop go on, so one run names every currency that differs.
            EXPECT_EQ(Balance(currency), player.Amount(CurrencyItemId(currency))) << EnumName(currency);
        }
    });
    Play("wait probe ui.spinner == false");
}

bool ProgressionTest::HasBadge(const std::string& key) const {
    return Asset<NotificationBadgeData>()->Value().contains(key);
}

}  // namespace NORV::Testing
