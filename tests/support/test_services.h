#pragma once

// The services without the game, for tests of the server's own rules.
//
//     TestServices services;
//     TestPlayer player(services);                       // a new account with its default inventory
//     player.Arrange([](Player& account) { account.Grant("nitro", 3); });
//     EXPECT_EQ(player.Wrapped<ConsumeInventoryResult>("Consume Inventory", request).errorCode, ...);
//     EXPECT_EQ(player.Amount("nitro"), 2);

#include "backend/data/function_records.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "support/frames.h"

namespace NORV::Testing {

/// The folder of a tiny title of its own, for tests that should not depend on the game's prices.
std::filesystem::path SmallTitle();

class TestServices : private TemporaryFolder, public LocalServices::ServiceHost {
public:
    /// With the game's own catalogue and title data, unless another folder is given.
    explicit TestServices(const std::filesystem::path& contentFolder = {});
    /// With these options, over a folder of its own.
    explicit TestServices(LocalServices::ServiceOptions options);
    ~TestServices() { Clock::Reset(); }

    using TemporaryFolder::Path;
};

/// One account, and calls in its name. They skip the socket, and so answer at once, on any thread.
class TestPlayer {
public:
    /// Signs in, as a new player unless the device id has been used.
    explicit TestPlayer(LocalServices::ServiceHost& services, std::string deviceId = Crypto::NewGuid());

    const std::string& Id() const { return login.PlayerId; }
    void SignInAgain();

    /// The back-end's error is thrown as a `Refusal`.
    template <class Request>
    typename Request::Result Send(const Request& request) {
        return FromJson<typename Request::Result>(Post(Request::Operation, ToJson(request)));
    }
    /// Nothing when the call succeeds.
    template <class Request>
    std::optional<BackendErrorCode> ErrorOf(const Request& request) {
        return ErrorOf(Request::Operation, ToJson(request));
    }
    std::optional<BackendErrorCode> ErrorOf(const std::string& operation, const std::string& body);

    template <class Result = Velkor::BackendCommonFunctionResult, class Request>
    Result Wrapped(const std::string& function, const Request& request) {
        return Plain<Result>(function, Wrap(ToJson(request)));
    }
    template <class Result = Velkor::BackendCommonFunctionResult, class Request = Velkor::BackendCommonFunctionRequest>
    Result Plain(const std::string& function, const Request& request = {}) {
        return FromJsonTree<Result>(Send(ExecuteFunctionRequest{function, ToJsonTree(request)}).FunctionResult);
    }
    Velkor::EncryptedFunctionArgument Wrap(const std::string& text) const;

    /// Reads or changes the account as the server holds it.
    void Arrange(const std::function<void(LocalServices::Player&)>& work);
    int Amount(const std::string& itemId, const std::string& collection = DefaultCollection);

    LoginResult login;

private:
    std::string Post(const std::string& operation, const std::string& body);

    LocalServices::ServiceHost& m_Services;
    std::string m_DeviceId;
};

}  // namespace NORV::Testing
