/*
 * Encrypts and decrypts text with AES, taking and giving binary values as Base64. EncryptData and
 * DecryptData add the back-end client's key and hand over to the functions that take a key. The
 * vector that encryption gives out must be kept with its cipher text, as decryption needs both.
 */
#include "backend/data/security_utils.h"

#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"

namespace NORV::Velkor::SecurityUtils {
namespace {

std::string Decode(const std::string& base64) {
    if (std::optional<std::string> bytes = Crypto::FromBase64(base64)) return *bytes;
    throw std::invalid_argument("The text is not Base64");
}

const std::string& SecurityKey() {
    return BackendClient::Instance().Settings().SecurityKey;
}

}  // namespace

std::string EncryptData(const std::string& data, std::string& requestIv) {
    return EncryptDataWithAes(data, SecurityKey(), requestIv);
}

std::string DecryptData(const std::string& data, const std::string& requestIv) {
    return DecryptDataWithAes(data, SecurityKey(), requestIv);
}

std::string EncryptDataWithAes(const std::string& plainText, const std::string& keyBase64, std::string& vectorBase64) {
    // A fresh vector makes equal texts encrypt differently, so cipher texts cannot be compared to
    // tell whether their contents match.
    const std::string vector = Crypto::RandomBytes(Crypto::AesIvSize);
    vectorBase64 = Crypto::ToBase64(vector);
    return Crypto::ToBase64(Crypto::AesEncrypt(plainText, Decode(keyBase64), vector));
}

std::string DecryptDataWithAes(const std::string& cipherText, const std::string& keyBase64,
                               const std::string& vectorBase64) {
    if (auto plainText = Crypto::AesDecrypt(Decode(cipherText), Decode(keyBase64), Decode(vectorBase64)))
        return *plainText;
    // Decryption reports failure by an empty result, which becomes an exception here.
    throw std::invalid_argument("The cipher text is broken");
}

}  // namespace NORV::Velkor::SecurityUtils
