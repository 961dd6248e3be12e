#include "local_services/accounts/account_service.h"

#include <algorithm>
#include <cmath>

#include "backend/data/open_id_error_code.h"
#include "backend/data/password_rule.h"
#include "local_services/storage/database.h"
#include "local_services/storage/store_bound.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::LocalServices {
namespace {

using Velkor::OpenIDErrorCode;

constexpr int CodeLifetimeMinutes = 10;
/// What a mailed code keeps on the disk until it is gone, a fixed figure as measured: a block of its receiver's mail
/// file, which is a file of its own however short, its rows and their share of the database's log.
constexpr std::uint64_t MailBytes = 6 << 10;
/// What an account keeps on the disk beside the bytes of its texts: its row's share of a page, with room to spare. The
/// log that its writes grow is the one log of every write, bounded by its checkpoints.
constexpr std::uint64_t AccountRowBytes = 512;
/// The most characters of a first or a last name, as of the name that the game shows for a player.
constexpr int LongestName = 16;
/// Wrong codes in a row from one address for one receiver's codes that cost nothing. After them that address, and
/// only that one, waits before its next try at the receiver's codes, right or wrong, for 30 s, doubled by each further
/// wrong one up to a code's lifetime, so that it guesses no faster than about one code in ten minutes; a new code
/// does not end the wait, a right code does, and so do 24 hours without a wrong one.
constexpr int FreeWrongCodesPerAddress = 5;
constexpr double FirstCodeWaitSeconds = 30;
constexpr double LongestCodeWaitSeconds = 60.0 * CodeLifetimeMinutes;
constexpr int WrongCodeMemoryHours = 24;
/// Wrong tries at one code from every address together before it is void. The owner keeps his code through the free
/// tries of four other addresses; a guesser from ever new addresses has 25 tries of a million codes, 1 in 40,000 (three
/// times that while three are good, which his tries void together), and the codes that he voids come ever later, at the
/// most one in ten minutes.
constexpr int WrongTriesPerCode = 25;
/// Between two codes to one contact. The screen waits 30 s from the tap; this leaves room for the way there.
constexpr double ResendWaitSeconds = 25;
/// Codes of one contact that stay good together, each until it lapses or runs out of wrong tries: a new one voids
/// none of the earlier, so that whoever asks again keeps the owner from none that he was mailed. With them all good,
/// nobody gets another, which bounds a stranger's mails to one mailbox at three in a code's lifetime; the owner has
/// the three.
constexpr int GoodCodesPerContact = 3;
/// Of those, the ones asked from one address, so that a stranger alone leaves the owner room to ask.
constexpr int GoodCodesPerAsker = 2;
/// Each code in a row that ran out of wrong tries doubles the wait for the next, up to a code's lifetime, so that
/// guessing from many addresses stays as slow as 25 tries in ten minutes while the owner is never kept from a new
/// code for longer.
constexpr double LongestResendWaitSeconds = 60.0 * CodeLifetimeMinutes;
/// Wrong passwords in a row that cost nothing; each further one doubles the wait before the account's next try.
constexpr int FreeWrongPasswords = 5;
constexpr double FirstPasswordWaitSeconds = 30;
constexpr double LongestPasswordWaitSeconds = 15 * 60;
/// After this long without a wrong password, the count starts again.
constexpr int WrongPasswordMemoryHours = 24;
constexpr int CodeRange = 1'000'000;
constexpr size_t MaxBodyBytes = 8192;
constexpr size_t MaxEmailBytes = 200;
constexpr size_t MinMobileDigits = 7;
constexpr size_t MaxMobileDigits = 15;
constexpr int AccountIdBytes = 16;
/// Password hashes for one address: as many at once as 32 players behind one router signing in together, then one a
/// second, so that one caller can't hold the hashing workers that every sign-in needs.
constexpr RateLimit HashesPerAddress{.burst = 32, .perSecond = 1};
/// Mailed codes for one address, to any receivers: a few a minute once a class has signed up together, so that made-up
/// receivers can't fill the mailbox.
constexpr RateLimit CodesPerAddress{.burst = 32, .perSecond = 1.0 / 30};
/// Wrong codes from one address, at any receivers' codes: a typo for each of a class signing up together, then one
/// every 30 s, so that one address can't spread its guesses over many receivers' codes.
constexpr RateLimit WrongCodesPerAddress{.burst = 32, .perSecond = 1.0 / 30};

struct AccountRefusal {
    OpenIDErrorCode code;
    std::string message;
};

std::string TextMember(const Json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : "";
}

/// What passes is also safe as a file name.
bool IsEmailAddress(const std::string& text) {
    const auto isAllowed = [](unsigned char letter) {
        return std::isalnum(letter) || std::string_view("@._+-%'").find(static_cast<char>(letter)) != std::string::npos;
    };
    const size_t at = text.find('@');
    const size_t dot = text.rfind('.');
    return text.size() <= MaxEmailBytes && std::ranges::all_of(text, isAllowed) && std::ranges::count(text, '@') == 1 &&
           at > 0 && text.front() != '.' && dot != std::string::npos && dot > at + 1 && dot + 1 < text.size();
}

/// The e-mail address, in lower case, or the mobile number that the request is about.
std::string ReadContact(const Json& body) {
    if (body.contains("mobile")) {
        const std::string mobile = TextMember(body, "mobile");
        if (mobile.empty()) throw AccountRefusal{OpenIDErrorCode::EMPTY_MOBILE, "The mobile number is empty"};
        const std::string digits = mobile.substr(mobile.starts_with('+') ? 1 : 0);
        if (digits.size() < MinMobileDigits || digits.size() > MaxMobileDigits ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            throw AccountRefusal{OpenIDErrorCode::INVALID_MOBILE, "That is no mobile number"};
        }
        return digits;
    }
    const std::string email = TextMember(body, "email");
    if (email.empty()) throw AccountRefusal{OpenIDErrorCode::EMPTY_EMAIL, "The e-mail address is empty"};
    if (!IsEmailAddress(email)) throw AccountRefusal{OpenIDErrorCode::INVALID_EMAIL, "That is no e-mail address"};
    return ToLower(email);
}

/// The new password, once it keeps the screen's rule.
std::string NewPassword(const Json& body, const char* key) {
    std::string password = TextMember(body, key);
    if (password.empty()) throw AccountRefusal{OpenIDErrorCode::INVALID_CREDENTIALS, "The password is empty"};
    if (!Velkor::IsStrongPassword(password)) {
        throw AccountRefusal{OpenIDErrorCode::WEAK_PASSWORD,
                             "A password needs 8 characters or more, with a lower-case and an upper-case letter and a "
                             "digit"};
    }
    return password;
}

/// The first or last name, once it is no longer than a name needs; the game's own sign-up leaves both empty.
std::string NameMember(const Json& body, const char* key) {
    std::string name = TextMember(body, key);
    if (Utf16Length(name) > LongestName)
        throw AccountRefusal{OpenIDErrorCode::COMMON_ERROR_MESSAGE,
                             fmt::format("A first or last name has {} characters at most", LongestName)};
    return name;
}

/// `first` doubled for each step, up to `longest`.
TimeSpan DoubledWait(double first, int steps, double longest) {
    return TimeSpan::FromSeconds(std::min(first * std::exp2(std::clamp(steps, 0, 30)), longest));
}

[[noreturn]] void RefuseUntil(DateTime until, const char* what) {
    const int seconds = static_cast<int>(std::ceil((until - Clock::UtcNow()).TotalSeconds()));
    throw AccountRefusal{OpenIDErrorCode::TOO_MANY_ATTEMPTS,
                         fmt::format("{}; try again in {} s", what, std::max(seconds, 1))};
}

Json Outcome(OpenIDErrorCode code, std::string_view message) {
    return {{"code", static_cast<int>(code)}, {"message", message}};
}

HttpAnswer Failure(int status, const char* message) {
    return {status, Outcome(OpenIDErrorCode::COMMON_ERROR_MESSAGE, message).dump()};
}

}  // namespace

AccountService::AccountService(Database& database, StoreBound& store, const ServiceSecrets& secrets,
                               std::filesystem::path mailboxFolder)
    : m_Database(database),
      m_Store(store),
      m_Secrets(secrets),
      m_MailboxFolder(std::move(mailboxFolder)),
      m_Hashes(HashesPerAddress),
      m_Codes(CodesPerAddress),
      m_WrongCodes(WrongCodesPerAddress) {
    database.Transact([&] {
        database.RunScript(R"(
            CREATE TABLE IF NOT EXISTS accounts (
                contact TEXT PRIMARY KEY, id TEXT NOT NULL, first_name TEXT NOT NULL, last_name TEXT NOT NULL,
                password_hash TEXT NOT NULL, address TEXT NOT NULL DEFAULT '') WITHOUT ROWID;
            DROP TABLE IF EXISTS one_time_codes;
            CREATE TABLE IF NOT EXISTS code_receivers (
                contact TEXT PRIMARY KEY, issued INTEGER NOT NULL, expires INTEGER NOT NULL,
                used_up_codes INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
            CREATE INDEX IF NOT EXISTS code_receivers_by_expiry ON code_receivers (expires);
            CREATE TABLE IF NOT EXISTS sent_codes (
                contact TEXT NOT NULL, asker TEXT NOT NULL, digest TEXT NOT NULL, expires INTEGER NOT NULL,
                wrong_tries INTEGER NOT NULL DEFAULT 0);
            CREATE INDEX IF NOT EXISTS sent_codes_by_contact ON sent_codes (contact, expires);
            CREATE INDEX IF NOT EXISTS sent_codes_by_expiry ON sent_codes (expires);
            CREATE TABLE IF NOT EXISTS wrong_passwords (
                contact TEXT PRIMARY KEY, count INTEGER NOT NULL, last INTEGER NOT NULL,
                locked_until INTEGER NOT NULL) WITHOUT ROWID;
            CREATE TABLE IF NOT EXISTS wrong_codes (
                contact TEXT NOT NULL, address TEXT NOT NULL, count INTEGER NOT NULL, last INTEGER NOT NULL,
                locked_until INTEGER NOT NULL, PRIMARY KEY (contact, address)) WITHOUT ROWID;
            CREATE INDEX IF NOT EXISTS wrong_codes_by_last ON wrong_codes (last);
        )");
        // Databases of before kept one code a contact, with its receiver's counts.
        if (database.Integer("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'mailed_codes'")
                .value_or(0) > 0) {
            database.RunScript(R"(
                INSERT OR IGNORE INTO code_receivers SELECT contact, issued, expires, used_up_codes FROM mailed_codes;
                INSERT INTO sent_codes SELECT contact, '', digest, expires, wrong_tries FROM mailed_codes;
                DROP TABLE mailed_codes;
            )");
        }
        // The address that registered each account, against which it counts on the disk. Nothing stored says where
        // accounts made before it came from: they count against no address.
        if (!database.Integer("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'address'"))
            database.RunScript("ALTER TABLE accounts ADD COLUMN address TEXT NOT NULL DEFAULT ''");
        // The codes kept from before a restart count against their askers' addresses, as they did when they were
        // mailed, until each is spent or lapses; those from before askers were kept count against none.
        for (Rows row = database.Query("SELECT asker, count(*) FROM sent_codes WHERE asker != '' GROUP BY asker");
             row.Next();)
            store.Hold(row.Text(0), static_cast<std::uint64_t>(row.Integer(1)) * MailBytes);
        // So do the accounts, as they did when they were registered.
        for (Rows row = database.Query(
                 "SELECT address, count(*), sum(length(CAST(contact AS BLOB)) + length(CAST(id AS BLOB)) + "
                 "length(CAST(first_name AS BLOB)) + length(CAST(last_name AS BLOB)) + "
                 "length(CAST(password_hash AS BLOB)) + length(CAST(address AS BLOB))) "
                 "FROM accounts WHERE address != '' GROUP BY address");
             row.Next();)
            store.Hold(row.Text(0), static_cast<std::uint64_t>(row.Integer(1)) * AccountRowBytes +
                                        static_cast<std::uint64_t>(row.Integer(2)));
    });
}

namespace {

constexpr int InsufficientStorage = 507;

HttpAnswer OutOfSpace(const std::exception& error) {
    Log::Error("The account service's disk is full: {}", error.what());
    return {InsufficientStorage,
            Outcome(OpenIDErrorCode::OUT_OF_SPACE, StoreRefusalMessage(StoreVerdict::Full)).dump()};
}

/// A mail or an account that the disk's bound does not let its caller's address keep now.
struct NoRoom {
    StoreVerdict verdict;
};

/// What the codes that are about to go kept, by asker, given back to their askers' addresses: `askers` holds each
/// asker and his count of them.
std::vector<std::pair<std::string, std::uint64_t>> GiveBackMails(StoreBound& store, Rows askers) {
    std::vector<std::pair<std::string, std::uint64_t>> given;
    while (askers.Next()) {
        given.emplace_back(askers.Text(0), static_cast<std::uint64_t>(askers.Integer(1)) * MailBytes);
        store.GiveBack(given.back().first, given.back().second);
    }
    return given;
}

/// What an account's row keeps on the disk.
std::uint64_t AccountBytes(std::initializer_list<std::string_view> texts) {
    std::uint64_t bytes = AccountRowBytes;
    for (const std::string_view text : texts) bytes += text.size();
    return bytes;
}

}  // namespace

HttpAnswer AccountService::Handle(const HttpCall& call) {
    static const std::map<std::string, Json (AccountService::*)(const Caller&, const Json&)> Endpoints = {
        {"register", &AccountService::Register},
        {"login", &AccountService::Login},
        {"send-code", &AccountService::SendRegistrationCode},
        {"verify-code", &AccountService::VerifyCode},
        {"forgot-password", &AccountService::ForgotPassword},
        {"reset-password", &AccountService::ResetPassword},
    };
    if (!Crypto::SecretsEqual(call.bearer, m_Secrets.client.AccountApiToken))
        return Failure(401, "The API token is wrong");
    const auto endpoint = Endpoints.find(call.rest);
    if (endpoint == Endpoints.end()) return Failure(404, "There is no such endpoint");
    if (call.body.size() > MaxBodyBytes) return Failure(413, "The request is too large");
    Json body;
    try {
        body = ParseClientJson(call.body);
    } catch (const JsonError&) {
        body = Json(Json::value_t::discarded);
    }
    if (!body.is_object()) return Failure(400, "The request is not a JSON object");

    try {
        const Caller caller{ReadContact(body), call.address};
        HoldToNow(caller.contact);
        return {.body = (this->*endpoint->second)(caller, body).dump()};
    } catch (const AccountRefusal& refusal) {
        return {.body = Outcome(refusal.code, refusal.message).dump()};
    } catch (const NoRoom& refusal) {
        return {InsufficientStorage,
                Outcome(OpenIDErrorCode::OUT_OF_SPACE, StoreRefusalMessage(refusal.verdict)).dump()};
    } catch (const DiskFullError& error) {
        return OutOfSpace(error);
    } catch (const OutOfFilesError& error) {
        // As the services answer a connection that they have no socket for: the call is sound, and soon taken.
        Log::Warning("The account service is out of files: {}", error.what());
        constexpr int ServiceUnavailable = 503;
        return {ServiceUnavailable,
                Outcome(OpenIDErrorCode::COMMON_ERROR_MESSAGE, "The services are busy; try again soon").dump()};
    } catch (const std::system_error& error) {
        // A mailed code's file that the disk had no room for.
        if (error.code() != std::errc::no_space_on_device) throw;
        return OutOfSpace(error);
    }
}

void AccountService::HoldToNow(const std::string& contact) {
    // Each wait keeps its own length, counted from now: stamped on a clock ahead of time (the services once started on
    // a wrong clock), one wrong password, one wrong code or one code asked for kept the owner from his account and
    // from a new code for as long as that clock was ahead. Kept so, and apart from the call, which may be refused.
    const DateTime now = Clock::UtcNow();
    m_Database.Transact([&] {
        m_Database.Run(
            "UPDATE wrong_passwords SET locked_until = locked_until - (last - ?2), last = ?2 "
            "WHERE contact = ?1 AND last > ?2",
            contact, now.Ticks());
        m_Database.Run(
            "UPDATE wrong_codes SET locked_until = locked_until - (last - ?2), last = ?2 "
            "WHERE contact = ?1 AND last > ?2",
            contact, now.Ticks());
        m_Database.Run(
            "UPDATE code_receivers SET expires = expires - (issued - ?2), issued = ?2 "
            "WHERE contact = ?1 AND issued > ?2",
            contact, now.Ticks());
        m_Database.Run("UPDATE sent_codes SET expires = ?2 WHERE contact = ?1 AND expires > ?2", contact,
                       now.AddMinutes(CodeLifetimeMinutes).Ticks());
    });
}

Json AccountService::Register(const Caller& caller, const Json& body) {
    const std::string& contact = caller.contact;
    const std::string password = NewPassword(body, "password");
    const std::string firstName = NameMember(body, "first_name"), lastName = NameMember(body, "last_name");
    CheckCode(caller, body);
    TakeHash(caller);
    const std::string hash = HashPassword(password);
    const std::string id = RandomHex(AccountIdBytes);
    // The account counts against the address that registers it, as the code that it spends did against its asker's.
    const std::uint64_t bytes = AccountBytes({contact, id, firstName, lastName, hash, caller.address});
    bool isTaken = false;
    try {
        SpendCode(contact, [&] {
            if (m_Database.Integer("SELECT 1 FROM accounts WHERE contact = ?", contact))
                throw AccountRefusal{OpenIDErrorCode::ACCOUNT_ALREADY_EXISTS, "The account already exists"};
            if (const StoreVerdict verdict = m_Store.Take(caller.address, bytes); verdict != StoreVerdict::Taken)
                throw NoRoom{verdict};
            isTaken = true;
            m_Database.Run("INSERT INTO accounts VALUES (?, ?, ?, ?, ?, ?)", contact, id, firstName, lastName, hash,
                           caller.address);
        });
    } catch (...) {
        if (isTaken) m_Store.GiveBack(caller.address, bytes);
        throw;
    }
    return TokenAnswer(id);
}

Json AccountService::Login(const Caller& caller, const Json& body) {
    const std::string& contact = caller.contact;
    const std::optional<Account> account = FindAccount(contact);
    if (!account) throw AccountRefusal{OpenIDErrorCode::USER_NOT_FOUND, "There is no such account"};
    // A try that the account's wait or the address's pace refuses costs the owner none of the free tries.
    RefuseWhileWaiting(contact);
    TakeHash(caller);
    CountPasswordTry(contact);
    if (!PasswordMatches(TextMember(body, "password"), account->passwordHash))
        throw AccountRefusal{OpenIDErrorCode::INVALID_CREDENTIALS, "The password is wrong"};
    m_Database.Transact([&] { m_Database.Run("DELETE FROM wrong_passwords WHERE contact = ?", contact); });
    return TokenAnswer(account->id);
}

void AccountService::RefuseWhileWaiting(const std::string& contact) {
    m_Database.Transact([&] {
        const std::optional<int64_t> lockedUntil =
            m_Database.Integer("SELECT locked_until FROM wrong_passwords WHERE contact = ?", contact);
        if (lockedUntil && DateTime(*lockedUntil) > Clock::UtcNow())
            RefuseUntil(DateTime(*lockedUntil), "Too many wrong passwords");
    });
}

void AccountService::TakeHash(const Caller& caller) {
    if (!m_Hashes.Take(caller.address)) {
        throw AccountRefusal{OpenIDErrorCode::TOO_MANY_ATTEMPTS,
                             fmt::format("Too many sign-ins from this network; try again in {} s",
                                         m_Hashes.SecondsUntil(caller.address))};
    }
}

void AccountService::CountPasswordTry(const std::string& contact) {
    // Counted as wrong before the hash is compared, so that tries sent at once cannot all pass before the first
    // is counted; a right password then clears the count.
    const DateTime now = Clock::UtcNow();
    m_Database.Transact([&] {
        int count = 0;
        if (Rows row =
                m_Database.Query("SELECT count, last, locked_until FROM wrong_passwords WHERE contact = ?", contact);
            row.Next()) {
            if (DateTime(row.Integer(2)) > now) RefuseUntil(DateTime(row.Integer(2)), "Too many wrong passwords");
            if (DateTime(row.Integer(1)).AddHours(WrongPasswordMemoryHours) > now) count = row.Int(0);
        }
        ++count;
        const DateTime lockedUntil =
            count < FreeWrongPasswords
                ? now
                : now + DoubledWait(FirstPasswordWaitSeconds, count - FreeWrongPasswords, LongestPasswordWaitSeconds);
        m_Database.Run("INSERT OR REPLACE INTO wrong_passwords VALUES (?, ?, ?, ?)", contact, count, now.Ticks(),
                       lockedUntil.Ticks());
    });
}

Json AccountService::SendRegistrationCode(const Caller& caller, const Json&) {
    if (FindAccount(caller.contact))
        throw AccountRefusal{OpenIDErrorCode::ACCOUNT_ALREADY_EXISTS, "The account already exists"};
    return SendCode(caller);
}

Json AccountService::VerifyCode(const Caller& caller, const Json& body) {
    CheckCode(caller, body);
    return Outcome(OpenIDErrorCode::SUCCESS, "The code is right");
}

Json AccountService::ForgotPassword(const Caller& caller, const Json&) {
    if (!FindAccount(caller.contact)) throw AccountRefusal{OpenIDErrorCode::USER_NOT_FOUND, "There is no such account"};
    return SendCode(caller);
}

Json AccountService::ResetPassword(const Caller& caller, const Json& body) {
    const std::string& contact = caller.contact;
    const std::string password = NewPassword(body, "new_password");
    CheckCode(caller, body);
    TakeHash(caller);
    const std::string hash = HashPassword(password);
    SpendCode(contact, [&] {
        if (m_Database.Run("UPDATE accounts SET password_hash = ? WHERE contact = ?", hash, contact) == 0) {
            throw AccountRefusal{OpenIDErrorCode::USER_NOT_FOUND, "There is no such account"};
        }
        // Whoever reads the mailbox is the owner, and the new password has had no wrong tries.
        m_Database.Run("DELETE FROM wrong_passwords WHERE contact = ?", contact);
        const std::optional<std::string> id = m_Database.Text("SELECT id FROM accounts WHERE contact = ?", contact);
        if (onPasswordReset && id) onPasswordReset(*id);
    });
    return Outcome(OpenIDErrorCode::SUCCESS, "The password has been changed");
}

std::optional<AccountService::Account> AccountService::FindAccount(const std::string& contact) {
    std::optional<Account> account;
    m_Database.Transact([&] {
        Rows row = m_Database.Query("SELECT id, password_hash FROM accounts WHERE contact = ?", contact);
        if (row.Next()) account = {row.Text(0), row.Text(1)};
    });
    return account;
}

Json AccountService::SendCode(const Caller& caller) {
    const std::string& contact = caller.contact;
    const std::string code = fmt::format("{:06}", std::stoull(RandomHex(sizeof(uint64_t)), nullptr, 16) % CodeRange);
    const DateTime now = Clock::UtcNow();
    m_Database.Transact([&] {
        // A receiver is kept past his last code's end for as long as the longest wait, which it may still be
        // counting; his mail goes with him, since every code in it is void.
        const int64_t forgotten = (now - TimeSpan::FromSeconds(LongestResendWaitSeconds)).Ticks();
        for (Rows row = m_Database.Query("SELECT contact FROM code_receivers WHERE expires <= ?", forgotten);
             row.Next();) {
            std::error_code ignored;
            std::filesystem::remove(m_MailboxFolder / (row.Text(0) + ".txt"), ignored);
        }
        m_Database.Run("DELETE FROM code_receivers WHERE expires <= ?", forgotten);
        GiveBackMails(
            m_Store,
            m_Database.Query("SELECT asker, count(*) FROM sent_codes WHERE expires <= ? GROUP BY asker", now.Ticks()));
        m_Database.Run("DELETE FROM sent_codes WHERE expires <= ?", now.Ticks());
        m_Database.Run("DELETE FROM wrong_codes WHERE last <= ?", now.AddHours(-WrongCodeMemoryHours).Ticks());
    });
    bool isMailTaken = false;
    try {
        m_Database.Transact([&] {
            // A new code has a count of wrong tries of its own, so that nobody's guesses spend the next code that the
            // mailbox gets; asking for codes again and again is what waits.
            int usedUp = 0;
            std::optional<DateTime> issued;
            if (Rows row =
                    m_Database.Query("SELECT issued, used_up_codes FROM code_receivers WHERE contact = ?", contact);
                row.Next()) {
                issued = DateTime(row.Integer(0));
                usedUp = row.Int(1);
            }
            const TimeSpan wait = std::max(TimeSpan::FromSeconds(ResendWaitSeconds),
                                           DoubledWait(ResendWaitSeconds, usedUp - 1, LongestResendWaitSeconds));
            if (issued && *issued + wait > now) RefuseUntil(*issued + wait, "A code has just been sent");
            // With as many good codes as the contact, or this address among their askers, may have, none comes until
            // the oldest of them lapses.
            const auto refuseAt = [&](Rows good, int most) {
                if (good.Next() && good.Int(0) >= most)
                    RefuseUntil(DateTime(good.Integer(1)), "A code has just been sent");
            };
            refuseAt(m_Database.Query("SELECT count(*), min(expires) FROM sent_codes "
                                      "WHERE contact = ? AND expires > ? AND wrong_tries < ?",
                                      contact, now.Ticks(), WrongTriesPerCode),
                     GoodCodesPerContact);
            refuseAt(m_Database.Query("SELECT count(*), min(expires) FROM sent_codes "
                                      "WHERE contact = ? AND expires > ? AND wrong_tries < ? AND asker = ?",
                                      contact, now.Ticks(), WrongTriesPerCode, caller.address),
                     GoodCodesPerAsker);
            if (!m_Codes.Take(caller.address)) {
                throw AccountRefusal{OpenIDErrorCode::TOO_MANY_ATTEMPTS,
                                     fmt::format("Too many codes for this network; try again in {} s",
                                                 m_Codes.SecondsUntil(caller.address))};
            }
            // Made-up receivers, each a file of his own, would fill the disk for a crowd of addresses: a mail counts
            // against its asker's address, as anything else that a caller makes the services keep.
            if (const StoreVerdict verdict = m_Store.Take(caller.address, MailBytes); verdict != StoreVerdict::Taken)
                throw NoRoom{verdict};
            isMailTaken = true;
            const DateTime expires = now.AddMinutes(CodeLifetimeMinutes);
            m_Database.Run("INSERT OR REPLACE INTO code_receivers VALUES (?, ?, ?, ?)", contact, now.Ticks(),
                           expires.Ticks(), usedUp);
            m_Database.Run("INSERT INTO sent_codes VALUES (?, ?, ?, ?, 0)", contact, caller.address,
                           Digest(contact + code), expires.Ticks());
            // The newest mail first, above the earlier ones that may still be good, as a mailbox shows them.
            std::string mails =
                fmt::format("Your Velkor code is {}\nIt is valid for {} minutes.\n", code, CodeLifetimeMinutes);
            if (issued) {
                const std::string earlier = Files::Read(m_MailboxFolder / (contact + ".txt")).value_or("");
                const std::vector<std::string> lines = Split(earlier, '\n');
                for (size_t line = 0; line + 1 < lines.size() && line < 2 * (GoodCodesPerContact - 1); ++line)
                    mails += lines[line] + "\n";
            }
            Files::WriteAtomically(m_MailboxFolder / (contact + ".txt"), mails, Files::Access::OwnerOnly);
        });
    } catch (...) {
        if (isMailTaken) m_Store.GiveBack(caller.address, MailBytes);
        throw;
    }
    Log::Info("A one-time code has been put into {}", m_MailboxFolder.string());
    return Outcome(OpenIDErrorCode::SUCCESS, "The code has been sent");
}

void AccountService::CheckCode(const Caller& caller, const Json& body) {
    const std::string& contact = caller.contact;
    const DateTime now = Clock::UtcNow();
    bool isRight = false;
    m_Database.Transact([&] {
        // The address's waits are kept before the code is compared, so that a right guess tells nothing while it
        // waits; they are the address's own, so that a stranger's guesses keep no other address from its code.
        int wrongFromHere = 0;
        if (Rows row =
                m_Database.Query("SELECT count, last, locked_until FROM wrong_codes WHERE contact = ? AND address = ?",
                                 contact, caller.address);
            row.Next()) {
            if (DateTime(row.Integer(2)) > now) RefuseUntil(DateTime(row.Integer(2)), "Too many wrong codes");
            if (DateTime(row.Integer(1)).AddHours(WrongCodeMemoryHours) > now) wrongFromHere = row.Int(0);
        }
        if (!m_WrongCodes.Allows(caller.address)) {
            throw AccountRefusal{OpenIDErrorCode::TOO_MANY_ATTEMPTS,
                                 fmt::format("Too many wrong codes from this network; try again in {} s",
                                             m_WrongCodes.SecondsUntil(caller.address))};
        }
        // The try is held against each of the contact's good codes, and counts as wrong against each.
        const std::string tried = Digest(contact + TextMember(body, "verification_code"));
        int good = 0, usedUp = 0;
        for (Rows row = m_Database.Query(
                 "SELECT digest, wrong_tries FROM sent_codes WHERE contact = ? AND expires > ? AND wrong_tries < ?",
                 contact, now.Ticks(), WrongTriesPerCode);
             row.Next();) {
            ++good;
            isRight |= Crypto::SecretsEqual(tried, row.Text(0));
            usedUp += row.Int(1) + 1 == WrongTriesPerCode;
        }
        if (good == 0) return;
        if (isRight) {
            m_Database.Run("DELETE FROM wrong_codes WHERE contact = ? AND address = ?", contact, caller.address);
            return;
        }
        m_Database.Run(
            "UPDATE sent_codes SET wrong_tries = wrong_tries + 1 WHERE contact = ? AND expires > ? AND wrong_tries < ?",
            contact, now.Ticks(), WrongTriesPerCode);
        m_Database.Run("UPDATE code_receivers SET used_up_codes = used_up_codes + ? WHERE contact = ?", usedUp,
                       contact);
        ++wrongFromHere;
        const DateTime lockedUntil =
            wrongFromHere < FreeWrongCodesPerAddress
                ? now
                : now + DoubledWait(FirstCodeWaitSeconds, wrongFromHere - FreeWrongCodesPerAddress,
                                    LongestCodeWaitSeconds);
        m_Database.Run("INSERT OR REPLACE INTO wrong_codes VALUES (?, ?, ?, ?, ?)", contact, caller.address,
                       wrongFromHere, now.Ticks(), lockedUntil.Ticks());
        m_WrongCodes.Take(caller.address);
    });
    if (!isRight) throw AccountRefusal{OpenIDErrorCode::INVALID_OTP, "The code is wrong or has expired"};
}

void AccountService::SpendCode(const std::string& contact, const std::function<void()>& change) {
    std::vector<std::pair<std::string, std::uint64_t>> givenBack;
    try {
        m_Database.Transact([&] {
            // Another call may have spent the code while this one hashed its password. Spending one voids the
            // contact's others; their room is given back first, so that what the change keeps may take it.
            givenBack = GiveBackMails(
                m_Store,
                m_Database.Query("SELECT asker, count(*) FROM sent_codes WHERE contact = ? GROUP BY asker", contact));
            if (m_Database.Run("DELETE FROM sent_codes WHERE contact = ?", contact) == 0) {
                throw AccountRefusal{OpenIDErrorCode::INVALID_OTP, "The code has been used"};
            }
            m_Database.Run("DELETE FROM code_receivers WHERE contact = ?", contact);
            change();
        });
    } catch (...) {
        // Nothing was spent: the codes are still kept, and count against their askers again.
        for (const auto& [asker, bytes] : givenBack) m_Store.Hold(asker, bytes);
        throw;
    }
    // The receiver's mail goes with his codes, which are all void now, as it goes once he is forgotten.
    std::error_code ignored;
    std::filesystem::remove(m_MailboxFolder / (contact + ".txt"), ignored);
}

Json AccountService::TokenAnswer(const std::string& accountId) const {
    const SignedToken token{accountId, Clock::UtcNow().AddDays(AccountTokenLifetimeDays)};
    Json answer = Outcome(OpenIDErrorCode::SUCCESS, "Signed in");
    answer["data"]["token"] = token.Write(m_Secrets.accountTokenKey);
    return answer;
}

}  // namespace NORV::LocalServices
