/*
 * Loads the installation's keys, fills in the missing ones and saves them, and with keys that
 * callers pass in signs and checks tokens. It also hashes and checks passwords. Writing and
 * reading a token go through one signature helper, and making and checking a password hash through
 * one scrypt helper, so both sides of each pair build their text alike.
 */
#include "local_services/secrets.h"

#include <openssl/evp.h>

#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::LocalServices {

DEFINE_JSON(ServiceSecrets, (),
            (client, imageDataToken, serverSecret, chatMonitoringSecret, ticketKey, accountTokenKey, gamePasswordKey));

namespace {

constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;
constexpr int ScryptCost = 1 << 15;
constexpr int ScryptBlockSize = 8;
// scrypt needs about 128 * cost * block size bytes: 128 * 32768 * 8 is 32 MiB, within this 64 MiB.
// Doubling the cost would reach the limit and make the hashing fail, so raise the two together.
constexpr uint64_t ScryptMemoryLimit = 64 << 20;

std::string Signature(std::string_view claims, const std::string& key) {
    return Crypto::ToHex(Crypto::HmacSha256(key, claims));
}

/// "scrypt$cost$salt$hash"
std::string Scrypt(const std::string& password, const std::string& salt, int cost) {
    std::string hash(KeyBytes, '\0');
    if (!EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                        salt.size(), cost, ScryptBlockSize, 1, ScryptMemoryLimit,
                        reinterpret_cast<unsigned char*>(hash.data()), hash.size())) {
        throw std::runtime_error("The password could not be hashed");
    }
    return "scrypt$" + std::to_string(cost) + "$" + salt + "$" + Crypto::ToHex(hash);
}

}  // namespace

ServiceSecrets ServiceSecrets::LoadOrCreate(const std::filesystem::path& file) {
    const std::string stored = Files::Read(file).value_or("{}");
    std::optional<ServiceSecrets> secrets = TryFromJson<ServiceSecrets>(stored);
    // The reader's own message could quote a key.
    if (!secrets) throw std::runtime_error(file.string() + " is damaged");

    ClientSettings& client = secrets->client;
    if (client.SecurityKey.empty()) client.SecurityKey = Crypto::ToBase64(Crypto::RandomBytes(Crypto::AesKeySize));
    for (std::string* key :
         {&client.AccountApiToken, &client.UploadToken, &client.TelemetryKey, &client.ChatSecret,
          &secrets->chatMonitoringSecret, &secrets->imageDataToken, &secrets->serverSecret, &secrets->ticketKey,
          &secrets->accountTokenKey, &client.RealtimeSecret, &secrets->gamePasswordKey, &client.StoreReceiptKey}) {
        if (key->empty()) *key = RandomHex(KeyBytes);
    }
    // Compares whole texts, so a file that is already complete is not rewritten, while a missing
    // one, read as "{}", is created here.
    if (const std::string complete = ToJson(*secrets, {.indented = true}); complete != stored) {
        Files::WriteAtomically(file, complete, Files::Access::OwnerOnly);
    }
    return *secrets;
}

std::string SignedToken::Write(const std::string& key) const {
    const std::string claims = subject + "." + std::to_string(expiry.Ticks());
    return claims + "." + Signature(claims, key);
}

std::optional<SignedToken> SignedToken::Read(std::string_view token, const std::string& key) {
    const std::vector<std::string> parts = Split(token, '.');
    // The claims are signed as text, so the signature is checked before the expiry is parsed. A
    // subject with a dot of its own gives four parts and is refused.
    if (parts.size() != 3 || !Crypto::SecretsEqual(parts[2], Signature(parts[0] + "." + parts[1], key))) {
        return std::nullopt;
    }
    return SignedToken{parts[0], DateTime(ParseInt64(parts[1]).value_or(0))};
}

std::string RandomHex(int bytes) {
    return ToUpper(Crypto::ToHex(Crypto::RandomBytes(bytes)));
}

std::string Digest(std::string_view text) {
    return Crypto::ToHex(Crypto::Sha256(text));
}

std::string HashPassword(const std::string& password) {
    return Scrypt(password, RandomHex(SaltBytes), ScryptCost);
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
    const std::vector<std::string> parts = Split(hash, '$');
    // Cost and salt come from the stored text, not from the constants above, so hashes made with a
    // lower cost still match after ScryptCost is raised.
    return parts.size() == 4 && Crypto::SecretsEqual(Scrypt(password, parts[2], ParseInt(parts[1]).value_or(0)), hash);
}

}  // namespace NORV::LocalServices
