#pragma once
/// The keys of one installation of the services, and what is made with them.

#include "platform/backend_client/operations.h"
#include "platform/base/crypto.h"

#include <filesystem>

namespace NORV::LocalServices {

struct ServiceSecrets {
    ClientSettings client;
    std::string imageDataToken;
    /// Lets the chat and game servers check tickets and write title events.
    std::string serverSecret;
    /// Lets a tool read the chat server's monitoring socket.
    std::string chatMonitoringSecret;
    std::string ticketKey;
    std::string accountTokenKey;
    /// Makes the digests that stand for the passwords of games.
    std::string gamePasswordKey;

    /// Reads the file, first filling in whatever it lacks. Only its owner can read it.
    static ServiceSecrets LoadOrCreate(const std::filesystem::path& file);
};

/// A subject and an expiry that only the holder of the key can have put together.
/// How long the account service's tokens last: a little more than the 165 hours for which the game keeps one.
inline constexpr int AccountTokenLifetimeDays = 7;

struct SignedToken {
    std::string subject;
    DateTime expiry;

    std::string Write(const std::string& key) const;
    /// Nothing for a forged or malformed token. An expired one is still read.
    static std::optional<SignedToken> Read(std::string_view token, const std::string& key);
};

/// Upper-case hexadecimal text of fresh random bytes.
std::string RandomHex(int bytes);
/// SHA-256, as hexadecimal text.
std::string Digest(std::string_view text);

/// An scrypt hash with its parameters and a fresh salt.
std::string HashPassword(const std::string& password);
bool PasswordMatches(const std::string& password, const std::string& hash);

}  // namespace NORV::LocalServices
