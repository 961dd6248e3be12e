/*
 * Runs the back-end inside the test's process and calls it as a signed-in player. Typed requests,
 * function calls and sign-ins come down to Post, which passes the current session ticket along and
 * turns a failed answer into a Refusal. Arrange goes round that path and works on the account in
 * the server's realm.
 */
#include "support/test_services.h"

#include "backend/data/security_utils.h"
#include "backend/services/login_service.h"
#include "platform/base/files.h"

namespace NORV::Testing {

using namespace LocalServices;

std::filesystem::path SmallTitle() {
    return Files::AssetsFolder().parent_path() / "tests/support/small_title";
}

// TemporaryFolder is the first base, so the folder exists before the host is given its path and
// outlives the host.
TestServices::TestServices(const std::filesystem::path& contentFolder)
    : ServiceHost({.dataFolder = Path(), .contentFolder = contentFolder}) {}

// The comma sets the folder before the options are moved from, replacing one that the caller set.
TestServices::TestServices(LocalServices::ServiceOptions options)
    : ServiceHost((options.dataFolder = Path(), std::move(options))) {}

TestPlayer::TestPlayer(ServiceHost& services, std::string deviceId)
    : m_Services(services), m_DeviceId(std::move(deviceId)) {
    // The first sign-in tells whether the account is new. Only then is the default inventory
    // granted, and the second sign-in brings `login` up to date with it.
    SignInAgain();
    if (!login.NewlyCreated) return;
    Plain(Velkor::Constant::FunctionGrantDefaultInventories);
    SignInAgain();
}

void TestPlayer::SignInAgain() {
    static const auto Keys = LoadTuning<Velkor::LoginKeys>("tuning/login.json");
    login = Send(SignInRequest{.Identity = {CredentialKind::AndroidDevice, m_DeviceId},
                               .TitleDataKeys = Keys.titleDataKeys,
                               .ReadOnlyDataKeys = Keys.readonlyDataKeys});
}

std::optional<BackendErrorCode> TestPlayer::ErrorOf(const std::string& operation, const std::string& body) {
    try {
        Post(operation, body);
        return std::nullopt;
    } catch (const Refusal& refusal) {
        return refusal.error.Code;
    }
}

Velkor::EncryptedFunctionArgument TestPlayer::Wrap(const std::string& text) const {
    Velkor::EncryptedFunctionArgument argument;
    argument.argData =
        Velkor::SecurityUtils::EncryptDataWithAes(text, m_Services.Secrets().client.SecurityKey, argument.argKey);
    return argument;
}

void TestPlayer::Arrange(const std::function<void(Player&)>& work) {
    m_Services.Backend().Arrange([&](const Realm& realm) {
        // This Player lives only for the callback, so `work` must copy out what it needs, as
        // Amount does.
        Player player = Player::Get(realm, Id());
        work(player);
    });
}

int TestPlayer::Amount(const std::string& itemId, const std::string& collection) {
    int amount = 0;
    Arrange([&](Player& player) { amount = player.Amount(itemId, collection); });
    return amount;
}

std::string TestPlayer::Post(const std::string& operation, const std::string& body) {
    const HttpAnswer answer = m_Services.Backend().Handle({operation, body, login.SessionTicket, m_Services.Url()});
    // A default-constructed answer carries the status of success.
    if (answer.status == HttpAnswer().status) return answer.body;
    const auto error = FromJson<BackendError>(answer.body);
    throw Refusal(error.Code, error.Message);
}

}  // namespace NORV::Testing
