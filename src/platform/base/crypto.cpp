/*
 * Wraps OpenSSL so that callers pass and get back plain strings of bytes, through small helpers
 * that turn a string into the pointer and length the library takes. Failure goes two ways:
 * hashing, signing, key derivation, random bytes and encryption throw through Require, while
 * decryption and Base64 decoding return nothing for input that does not fit. Both directions of
 * AES share RunAes.
 */
#include "platform/base/crypto.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace NORV::Crypto {
namespace {

const unsigned char* In(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}
unsigned char* Out(std::string& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}
int Size(std::string_view data) {
    return static_cast<int>(data.size());
}

void Require(bool succeeded, const char* what) {
    if (!succeeded) throw std::runtime_error(fmt::format("Cannot {}.", what));
}

std::string Digest(const EVP_MD* algorithm, std::string_view data) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    Require(EVP_Digest(data.data(), data.size(), Out(digest), nullptr, algorithm, nullptr), "hash");
    return digest;
}

std::optional<std::string> RunAes(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so shorter strings would be
    // read past their end.
    if (key.size() != AesKeySize || iv.size() != AesIvSize) return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so one block more than the input is room enough: 20 bytes
    // encrypt to 32, within the 36 reserved here.
    std::string output(input.size() + AesIvSize, '\0');
    int bodySize = 0;
    int tailSize = 0;
    // The final step writes right behind the body; in decryption it is what fails on wrong padding
    // or a partial last block.
    if (!EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, In(key), In(iv), encrypt) ||
        !EVP_CipherUpdate(context.get(), Out(output), &bodySize, In(input), Size(input)) ||
        !EVP_CipherFinal_ex(context.get(), Out(output) + bodySize, &tailSize)) {
        return std::nullopt;
    }
    output.resize(bodySize + tailSize);
    return output;
}

}  // namespace

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(Out(bytes), Size(bytes)) == 1, "get random bytes");
    return bytes;
}

std::string NewGuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version 4.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // The standard variant.
    std::string text = ToHex(bytes);
    // Each position counts the hyphens already put in, so the order must be ascending: 13 is 12
    // digits and one hyphen.
    for (const size_t hyphen : {8, 13, 18, 23}) text.insert(hyphen, "-");
    return text;
}

std::string Sha1(std::string_view data) {
    return Digest(EVP_sha1(), data);
}
std::string Sha256(std::string_view data) {
    return Digest(EVP_sha256(), data);
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    std::string mac(SHA256_DIGEST_LENGTH, '\0');
    Require(HMAC(EVP_sha256(), key.data(), Size(key), In(data), data.size(), Out(mac), nullptr), "sign");
    return mac;
}

std::string DeriveKey(std::string_view password, std::string_view salt, int iterations) {
    std::string key(SHA256_DIGEST_LENGTH, '\0');
    Require(PKCS5_PBKDF2_HMAC(password.data(), Size(password), In(salt), Size(salt), iterations, EVP_sha256(),
                              Size(key), Out(key)),
            "derive a key");
    return key;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    auto cipher = RunAes(plain, key, iv, true);
    Require(cipher.has_value(), "encrypt with this key and initialisation vector");
    return std::move(*cipher);
}

std::optional<std::string> AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return RunAes(cipher, key, iv, false);
}

std::string ToBase64(std::string_view data) {
    // Four characters for each started group of three bytes, and one for the null that
    // EVP_EncodeBlock adds, which the resize cuts off: 4 bytes reserve 9 and leave 8.
    std::string text((data.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(data), Size(data)));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    const std::string_view body = text.substr(0, text.size() - padding);
    // EVP_DecodeBlock skips white space around the text, so the alphabet is checked first; this
    // also refuses an equals sign that is not trailing padding.
    if (text.size() % 4 != 0 || body.find_first_not_of(Alphabet) != std::string_view::npos) return std::nullopt;
    std::string data(text.size() / 4 * 3, '\0');
    if (!text.empty() && EVP_DecodeBlock(Out(data), In(text), Size(text)) < 0) return std::nullopt;
    // Padding is decoded as zero bytes, which are cut here: "TQ==" decodes to 3 bytes and keeps 1.
    data.resize(data.size() - padding);
    return data;
}

std::string ToHex(std::string_view data) {
    return fmt::format("{:02x}", fmt::join(In(data), In(data) + data.size(), ""));
}

}  // namespace NORV::Crypto
