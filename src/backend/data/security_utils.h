#pragma once
/// The cipher of wrapped function arguments: AES-256-CBC, with keys, vectors and cipher texts in Base64. Each function
/// throws on a key of the wrong size, on text that is not Base64 and on broken cipher text.

#include <string>

namespace NORV::Velkor::SecurityUtils {

/// Under the key that the back-end client holds. `requestIv` receives a fresh initialisation vector.
std::string EncryptData(const std::string& data, std::string& requestIv);
std::string DecryptData(const std::string& data, const std::string& requestIv);

std::string EncryptDataWithAes(const std::string& plainText, const std::string& keyBase64, std::string& vectorBase64);
std::string DecryptDataWithAes(const std::string& cipherText, const std::string& keyBase64,
                               const std::string& vectorBase64);

}  // namespace NORV::Velkor::SecurityUtils
