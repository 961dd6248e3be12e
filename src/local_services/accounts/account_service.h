#pragma once
/// E-mail and mobile accounts with one-time codes. A sign-in here yields a token that the back-end trusts. Nothing is
/// really sent: each code is written to a file of the mailbox folder, named after its receiver.

#include "local_services/caller_pace.h"
#include "local_services/http_host.h"
#include "local_services/secrets.h"

namespace NORV {
class StoreBound;
}

namespace NORV::LocalServices {

class Database;

class AccountService {
public:
    /// A mailed code passes the disk's bound of the address that asked for it, until the code is gone.
    AccountService(Database& database, StoreBound& store, const ServiceSecrets& secrets,
                   std::filesystem::path mailboxFolder);

    /// The workers that answer the service's calls, apart from those of every other call: they hash passwords.
    static constexpr std::size_t HashingWorkers = 2;

    /// `call.rest` names the endpoint.
    HttpAnswer Handle(const HttpCall& call);

    /// Called inside the transaction that resets an account's password, with the account's id, to end what the old
    /// password opened.
    std::function<void(const std::string& accountId)> onPasswordReset;

private:
    struct Account {
        std::string id;
        std::string passwordHash;
    };
    struct Caller {
        /// The e-mail address or mobile number that the call is about.
        std::string contact;
        /// Where the call comes from.
        std::string address;
    };

    Json Register(const Caller& caller, const Json& body);
    Json Login(const Caller& caller, const Json& body);
    Json SendRegistrationCode(const Caller& caller, const Json& body);
    Json VerifyCode(const Caller& caller, const Json& body);
    Json ForgotPassword(const Caller& caller, const Json& body);
    Json ResetPassword(const Caller& caller, const Json& body);

    std::optional<Account> FindAccount(const std::string& contact);
    /// Takes what the contact's waits and codes hold as stamped no later than now, each keeping its own length.
    void HoldToNow(const std::string& contact);
    /// Refuses a try while the account waits after wrong passwords.
    void RefuseWhileWaiting(const std::string& contact);
    /// Counts a password hash against the caller's address, or refuses it. Every cheap check comes before.
    void TakeHash(const Caller& caller);
    /// Refuses a try while the account waits after wrong passwords; otherwise counts it as wrong until it proves right.
    void CountPasswordTry(const std::string& contact);
    Json SendCode(const Caller& caller);
    /// Refuses a code that is none of the contact's good ones, counting the try against each of them and the
    /// caller's address; refuses any code while that address waits after its wrong ones.
    void CheckCode(const Caller& caller, const Json& body);
    /// Runs `change` and spends the contact's codes, as one transaction.
    void SpendCode(const std::string& contact, const std::function<void()>& change);
    Json TokenAnswer(const std::string& accountId) const;

    Database& m_Database;
    StoreBound& m_Store;
    const ServiceSecrets& m_Secrets;
    std::filesystem::path m_MailboxFolder;
    CallerPace m_Hashes;
    CallerPace m_Codes;
    /// Wrong codes of each address, at any receivers' codes.
    CallerPace m_WrongCodes;
};

}  // namespace NORV::LocalServices
