#include "online/car/uploaded_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

/// Where the upload service keeps players' files.
constexpr std::string_view UploadedFiles = "/files/";

}  // namespace

bool IsUploadedFile(std::string_view url) {
    const std::string prefix = BackendClient::Instance().Address() + std::string(UploadedFiles);
    if (BackendClient::Instance().Address().empty() || !url.starts_with(prefix)) return false;
    const std::string_view name = url.substr(prefix.size());
    // The service files each upload under its player's folder and the path it was sent with.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
        name.find("//") != std::string_view::npos)
        return false;
    return std::ranges::all_of(name, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '/';
    });
}

}  // namespace NORV::Velkor
