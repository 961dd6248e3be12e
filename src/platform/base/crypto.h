#pragma once

/// Hashes, ciphers and encodings. Binary data travels in `std::string`. Any thread may call these.

#include <optional>
#include <string>
#include <string_view>

namespace NORV::Crypto {

inline constexpr size_t AesKeySize = 32;
inline constexpr size_t AesIvSize = 16;

std::string RandomBytes(size_t count);
/// A random id of 36 characters, such as "3f2a9c1e-7b40-4d11-9a5e-0c6f1d2e8b73".
std::string NewGuid();

std::string Sha1(std::string_view data);
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
/// PBKDF2 with SHA-256, for stored passwords; 32 bytes.
std::string DeriveKey(std::string_view password, std::string_view salt, int iterations);
/// Compares secrets in a time that does not tell where they differ.
bool SecretsEqual(std::string_view a, std::string_view b);

/// AES-256-CBC with PKCS#7 padding. Throws when the key or the initialisation vector has the wrong size.
std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
/// Nothing when a size or the padding is wrong.
std::optional<std::string> AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

std::string ToBase64(std::string_view data);
std::optional<std::string> FromBase64(std::string_view text);
/// Lower case.
std::string ToHex(std::string_view data);

}  // namespace NORV::Crypto
