#pragma once
/// The back-end: one `POST /api/<Operation>` is one transaction. docs/protocols.md describes the wire.

#include "local_services/backend/cloud_functions.h"
#include "local_services/caller_pace.h"
#include "local_services/http_host.h"
#include "local_services/secrets.h"

#include <shared_mutex>

namespace NORV {
class StoreBound;
}  // namespace NORV

namespace NORV::LocalServices {

class BackendServer {
public:
    /// What players add to their data is counted against `store`, the whole store's bound.
    BackendServer(Database& database, StoreBound& store, const ServiceSecrets& secrets,
                  const std::filesystem::path& contentFolder);

    /// `call.rest` names the operation.
    HttpAnswer Handle(const HttpCall& call);

    const TitleContent& Title() const { return m_Title; }

    /// Runs the operator's `work` as one transaction.
    void Arrange(const std::function<void(const Realm&)>& work);
    /// Changes one title-data key (see `TitleContent::PatchData`), for this run or for good.
    void PatchTitleData(const std::string& key, const Json& patch, bool isKept);
    /// The address that made the player, against which what is stored of him counts on the disk; none for one made
    /// before addresses were kept, or by the server.
    std::optional<std::string> AddressOfPlayer(const std::string& playerId);
    /// The player who signed in last; empty when nobody has.
    std::string LatestPlayerId();
    /// Voids the account's tokens and the session tickets of its player, as they stand now. Inside the caller's
    /// transaction, if there is one.
    void RevokeAccount(const std::string& accountId);

    /// Hears the name and parameter of every function call, as sent, on the server's thread. Set it before the
    /// first call, or inside `Arrange`.
    std::function<void(const ExecuteFunctionRequest&)> functionObserver;
    /// Hears each party's members as the chat server reports them, on the server's thread. Set it before the first
    /// call.
    std::function<void(const std::string& partyId, const std::vector<std::string>& members)> partyObserver;

private:
    struct Call;
    /// What runs inside the database, which returns the making of the answer, for after.
    using Step = std::function<std::function<Json()>(Call&)>;
    struct Operation {
        /// Reads the request, before the database is touched.
        std::function<Step(const Json& body)> prepare;
        /// Inside one transaction; beside the writes of other calls, for what only reads; or neither, for what
        /// opens its own.
        enum class Scope { Write, Read, Own } scope = Scope::Write;
    };

    template <class Request, class Handler>
    void Add(Handler handler);
    template <class Request, class Handler>
    void AddRead(Handler handler);
    template <class Request, class Handler>
    void AddOwn(Handler handler);
    void AddAccountOperations();
    void AddDataOperations();
    /// Counts what a call added to its player's data against its address's pace, and refuses the call beyond it.
    /// `recordOfPlayBytes`: what of the growth the player's record of play added, which may take its share of the
    /// reserve.
    void CountGrowth(const Call& call, std::int64_t grownBytes, std::int64_t recordOfPlayBytes = 0);
    void AddEconomyOperations();
    void AddSocialOperations();
    void AddServerOperations();

    /// A new player counts against the pace of `address`. It writes what it must first, and then reads what it
    /// answers beside the writes of other calls.
    LoginResult SignIn(const Realm& realm, const SignInRequest& request, const std::string& address);
    /// What stands for the credential in the database, which holds no credential itself.
    std::string CredentialDigest(const Credential& credential, DateTime now) const;

    Database& m_Database;
    StoreBound& m_Store;
    const ServiceSecrets& m_Secrets;
    TitleContent m_Title;
    /// Title data changes while calls that only read may be reading it.
    std::shared_mutex m_TitleChanges;
    CloudFunctions m_Functions;
    std::map<std::string, Operation> m_Operations;
    CallerPace m_NewPlayers;
    /// The bytes by which the players of an address grow their data.
    CallerPace m_DataBytes;
};

}  // namespace NORV::LocalServices
