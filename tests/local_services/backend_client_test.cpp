// The game's client of the back-end, against the real services over their sockets.
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend_client/backend_client.h"
#include "platform/base/owner.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;
using Code = BackendErrorCode;

class BackendClientTest : public testing::Test {
protected:
    // The client is one instance for the whole process, so each test has to point it at the
    // address of its own services.
    BackendClientTest() { client.SetAddress(services.Url()); }

    /// Sends the request and lets it be answered. Each callback notes what it heard in `heard`.
    template <class Request>
    void Call(const Request& request) {
        // The owner passed with each callback is the application itself, which outlasts the call.
        client.Send(request, {ApplicationOwner(), [this](const auto&) { Hear("result"); }},
                    {ApplicationOwner(), [this](const BackendError& error) {
                         Hear(error.CodeName);
                         lastError = error;
                     }});
        // Answers come over a socket and reach their callbacks while frames run. The number of
        // frames is the time a call has to finish before the test looks at heard.
        RunFrames(30);
    }

    void SignIn(const std::string& deviceId) { Call(SignInRequest{.Identity = {CredentialKind::CustomId, deviceId}}); }

    void Hear(std::string what) {
        // The suffix makes a callback on a wrong thread fail the exact comparison of heard,
        // without a check in each test.
        if (std::this_thread::get_id() != m_MainThread) what += " off the main thread";
        heard.push_back(std::move(what));
    }

    TestServices services{SmallTitle()};
    BackendClient& client = BackendClient::Instance();
    std::vector<std::string> heard;
    BackendError lastError;

private:
    // Initialised on the thread that builds the test object, which is the one that runs the test.
    std::thread::id m_MainThread = std::this_thread::get_id();
};

TEST_F(BackendClientTest, ASuccessfulAnswerReportsTheServersClockAheadOfItsResult) {
    SignIn("a phone");
    const DateTime now = Clock::UtcNow().Date().AddHours(7.5);
    Clock::Hold(now);
    // Added after the sign-in, so the first entry is a bare result. The refused profile call at
    // the end reports its error and no time.
    client.serverTimeReported.Add(ApplicationOwner(), [this](DateTime time) { Hear(time.ToIso8601()); });
    Call(GetFriendsRequest());
    Call(GetProfileRequest{"nobody"});
    EXPECT_EQ(heard, (std::vector<std::string>{"result", now.ToIso8601(), "result", "AccountNotFound"}));
}

TEST_F(BackendClientTest, EveryCallEndsInOneCallbackOnTheMainThread) {
    Call(GetFriendsRequest());
    SignIn("a phone");
    Call(GetFriendsRequest());
    // One id more than a call may hold, so it is refused for its size.
    Call(GetCatalogItemsRequest{std::vector<std::string>(MaxItemsPerCall + 1, "nitro")});
    Call(ExecuteFunctionRequest{"Give Me Keys"});
    client.ForgetCredentials();
    Call(GetFriendsRequest());
    // The services stop after the credentials are forgotten, so the last call has to report the
    // lost connection and not the absent sign-in.
    services.Stop();
    Call(GetFriendsRequest());
    EXPECT_EQ(heard, (std::vector<std::string>{"NotSignedIn", "result", "result", "InvalidParams", "FunctionNotFound",
                                               "NotSignedIn", "ConnectionError"}));
}

TEST_F(BackendClientTest, ABanArrivesWithItsReasonAndEnd) {
    SignIn("a phone");
    const std::string id = services.Backend().LatestPlayerId();
    const DateTime end = Clock::UtcNow().Date().AddDays(3);
    const std::pair<std::optional<DateTime>, std::string> cases[] = {{std::nullopt, "Indefinite"},
                                                                     {end, end.ToIso8601()}};
    for (const auto& [until, shown] : cases) {
        services.Backend().Arrange([&](const Realm& realm) { Player::Get(realm, id).Ban("Cheating", until); });
        // Both paths must carry the ban: a call on the session from before it, and a new sign-in.
        // In the second case the old session is used again after a refused sign-in, so that
        // refusal must not drop it.
        for (const bool isSignIn : {false, true}) {
            lastError = {};
            isSignIn ? SignIn("a phone") : Call(GetFriendsRequest());
            EXPECT_EQ(lastError.Code, Code::AccountBanned) << shown;
            EXPECT_FALSE(lastError.Message.empty());
            // The reason and the player's id form the key, and the end of the ban, or the word for
            // none, is its one value.
            EXPECT_EQ(ToJson(lastError.Details),
                      ToJson(OrderedMap<std::string, std::vector<std::string>>{{"Cheating:" + id, {shown}}}))
                << shown;
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
