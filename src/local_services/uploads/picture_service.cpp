#include "local_services/uploads/picture_service.h"

#include <algorithm>

#include "backend/data/extension_finder.h"
#include "local_services/backend/refusal.h"
#include "local_services/backend/title_content.h"
#include "local_services/storage/store_bound.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/picture_check.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"

namespace NORV::LocalServices {
namespace {

constexpr size_t MaxPathBytes = 200;
/// The block of the disks that uploads are kept on: the least that a file takes of them.
constexpr std::uintmax_t FileBlockBytes = 4096;
constexpr size_t MaxIdsPerList = 1000;
constexpr int NameSuffixBytes = 8;
/// Bytes uploaded from one address: the shares of four players at once, then as much again each hour, so that free
/// guests can't fill the disk.
constexpr RateLimit UploadBytesPerAddress{.burst = 64 << 20, .perSecond = (64 << 20) / 3600.0};
/// Uploads of one player, each a file of its own however small: a few designs at once, then one a minute.
constexpr RateLimit UploadsPerPlayer{.burst = 20, .perSecond = 1.0 / 60};

HttpAnswer Failure(int status, const std::string& message) {
    return {status, Json{{"error", message}}.dump()};
}

/// Relative, and made of plain names only, so it cannot leave the folder that it is joined to.
bool IsPlainPath(const std::string& path) {
    const auto isAllowed = [](unsigned char letter) {
        return std::isalnum(letter) || letter == '/' || letter == '_' || letter == '-' || letter == '.';
    };
    return !path.empty() && path.size() <= MaxPathBytes && std::ranges::all_of(path, isAllowed) &&
           path.front() != '/' && path.find("..") == std::string::npos;
}

/// What a file of `size` bytes takes of the disk: a picture of a few bytes is a file of its own, which takes a whole
/// block.
std::uintmax_t KeptBytes(std::uintmax_t size) {
    return (size + FileBlockBytes - 1) / FileBlockBytes * FileBlockBytes;
}

/// What the files under the folder hold, or with `inWholeBlocks` what they and the folders among them take of the disk.
std::uintmax_t FolderBytes(const std::filesystem::path& folder, bool inWholeBlocks = false) {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (inWholeBlocks && entry.is_directory(error)) total += FileBlockBytes;
        // A file that went meanwhile has no size, which reads as the largest number.
        if (!entry.is_regular_file(error)) continue;
        if (const std::uintmax_t size = entry.file_size(error); !error) total += inWholeBlocks ? KeptBytes(size) : size;
    }
    return total;
}

/// The folders that a file written at `file` makes below `top`, which are not there yet: each takes a block of the
/// disk, as a file does, so that a path of many folders counts what it takes.
std::uintmax_t NewFolders(const std::filesystem::path& top, const std::filesystem::path& file) {
    std::uintmax_t count = 0;
    std::error_code error;
    for (std::filesystem::path folder = file.lexically_normal().parent_path();
         folder != top && folder.has_relative_path() && !std::filesystem::exists(folder, error);
         folder = folder.parent_path())
        ++count;
    return count;
}

/// "png", "jpg" or "gif"; empty for anything else.
std::string PictureExtension(std::string_view bytes) {
    const std::string extension = Velkor::ExtensionFinder::TryGetExtension(bytes).value_or("");
    return extension == "png" || extension == "jpg" || extension == "gif" ? extension : "";
}

HttpAnswer ServeFile(const std::filesystem::path& folder, const std::string& path) {
    const std::optional<std::string> content = IsPlainPath(path) ? Files::Read(folder / path) : std::nullopt;
    const std::string extension = content ? PictureExtension(*content) : "";
    if (extension.empty()) return Failure(404, "There is no such picture");
    return {.body = *content, .contentType = "image/" + (extension == "jpg" ? "jpeg" : extension)};
}

}  // namespace

PictureService::PictureService(const TitleContent& title, StoreBound& store, const ServiceSecrets& secrets,
                               std::filesystem::path uploadFolder, std::filesystem::path pictureFolder)
    : m_Title(title),
      m_Store(store),
      m_Secrets(secrets),
      m_UploadFolder(std::move(uploadFolder)),
      m_PictureFolder(std::move(pictureFolder)),
      m_UploadBytes(UploadBytesPerAddress),
      m_Uploads(UploadsPerPlayer) {
    writeFile = [](const std::filesystem::path& file, std::string_view bytes) { Files::WriteAtomically(file, bytes); };
}

void PictureService::AddRoutes(HttpHost& host) const {
    host.Post("/upload-image", [this](const HttpCall& call) { return Upload(call, true); });
    host.Post("/upload-file", [this](const HttpCall& call) { return Upload(call, false); });
    host.Post("/image-data", [this](const HttpCall& call) { return ListImages(call); });
    host.Get("/files/", [this](const HttpCall& call) { return ServeFile(m_UploadFolder, call.rest); });
    host.Get("/pictures/", [this](const HttpCall& call) { return ServeFile(m_PictureFolder, call.rest); });
    host.Get("/item-pictures/", [this](const HttpCall& call) { return ServeItemPicture(call); });
}

HttpAnswer PictureService::Upload(const HttpCall& call, bool isImageForm) const {
    if (!Crypto::SecretsEqual(call.bearer, m_Secrets.client.UploadToken))
        return Failure(401, "The upload token is wrong");
    std::string id, path, encoded, ticket;
    try {
        const Json body = ParseJson(call.body);
        id = body.at(isImageForm ? "imageid" : "fileId");
        path = body.at("path");
        encoded = body.at(isImageForm ? "profileAvatar" : "fileData");
        ticket = body.value("sessionTicket", "");
    } catch (const std::exception&) {
        return Failure(400, "The request lacks a member or is not JSON");
    }
    const std::optional<std::string> playerId = playerOfTicket ? playerOfTicket(ticket) : std::nullopt;
    if (!playerId || !IsPlainPath(*playerId) || playerId->find('/') != std::string::npos)
        return Failure(401, "The upload needs a valid session ticket");
    if (!IsPlainPath(id) || id.find('/') != std::string::npos) return Failure(400, "The id is not a plain name");
    if (!IsPlainPath(path)) return Failure(400, "The path is not a plain relative one");
    if (isImageForm) encoded.erase(0, encoded.find(',') + 1);

    const std::optional<std::string> bytes = Crypto::FromBase64(encoded);
    const std::string extension = bytes ? DecodablePictureExtension(*bytes).value_or("") : "";
    if (extension.empty()) return Failure(400, "The data is not a PNG, JPEG or GIF picture");

    // The game sends no larger avatar, and other players' games download it.
    if (path == Velkor::Constant::ProfileAvatarFilePath && bytes->size() >= Velkor::Constant::ProfileAvatarMaxBytes)
        return Failure(413, "An avatar must be smaller than 3 MB");

    // The token is the same for all players, so no upload may replace another: each gets a name of its own, under
    // its player's folder.
    const std::string name = fmt::format("{}/{}/{}-{}.{}", *playerId, path, id, RandomHex(NameSuffixBytes), extension);
    if (!IsPlainPath(name)) return Failure(400, "The path is not a plain relative one");
    KnowPlayerBytes(*playerId);
    const std::uintmax_t size = bytes->size();
    const std::uintmax_t kept =
        KeptBytes(size) + NewFolders(m_UploadFolder.lexically_normal(), m_UploadFolder / name) * FileBlockBytes;
    {
        // Counted and reserved at once, so that uploads on their way together keep every bound exactly.
        const std::lock_guard lock(m_UploadMutex);
        std::uintmax_t& playerBytes = m_PlayerBytes.at(*playerId);
        if (playerBytes + size > QuotaBytes)
            return Failure(413, "The player's uploads would take up more than their share");
        if (!m_Uploads.Take(*playerId))
            return Failure(429, fmt::format("Too many uploads; try again in {} s", m_Uploads.SecondsUntil(*playerId)));
        if (!m_UploadBytes.Take(call.address, static_cast<double>(size))) {
            return Failure(429, fmt::format("Too many uploads from this network; try again in {} s",
                                            m_UploadBytes.SecondsUntil(call.address, static_cast<double>(size))));
        }
        if (const StoreVerdict verdict = m_Store.Take(call.address, kept); verdict != StoreVerdict::Taken)
            return Failure(507, StoreRefusalMessage(verdict));
        playerBytes += size;
    }
    const auto giveBack = [&] {
        m_Store.GiveBack(call.address, kept);
        const std::lock_guard lock(m_UploadMutex);
        m_PlayerBytes.at(*playerId) -= size;
    };
    try {
        writeFile(m_UploadFolder / name, *bytes);
    } catch (const std::system_error& error) {
        giveBack();
        if (error.code() != std::errc::no_space_on_device) throw;
        Log::Error("The uploads' disk is full: {}", error.what());
        return Failure(507, StoreRefusalMessage(StoreVerdict::Full));
    } catch (...) {
        giveBack();
        throw;
    }
    return {.body = Json{{"filename", call.baseUrl + "/files/" + name}}.dump()};
}

void PictureService::HoldStoredUploads(
    const std::function<std::optional<std::string>(const std::string& playerId)>& addressOf) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_UploadFolder, error)) {
        if (!entry.is_directory(error)) continue;
        // The player's own folder is one of those that his first upload made.
        if (const std::optional<std::string> address = addressOf(entry.path().filename().string()))
            m_Store.Hold(*address, FileBlockBytes + FolderBytes(entry.path(), true));
    }
}

void PictureService::KnowPlayerBytes(const std::string& playerId) const {
    {
        const std::lock_guard lock(m_UploadMutex);
        if (m_PlayerBytes.contains(playerId)) return;
    }
    // No upload of his is written before his number is set, so whichever reading sets it first has seen them all.
    const std::uintmax_t onDisk = FolderBytes(m_UploadFolder / playerId);
    const std::lock_guard lock(m_UploadMutex);
    m_PlayerBytes.try_emplace(playerId, onDisk);
}

HttpAnswer PictureService::ListImages(const HttpCall& call) const {
    if (!Crypto::SecretsEqual(call.bearer, m_Secrets.imageDataToken)) return Failure(401, "The token is wrong");
    std::vector<std::string> ids;
    try {
        ids = ParseJson(call.body).at("ids");
    } catch (const std::exception&) {
        return Failure(400, "The request needs a list of ids");
    }
    if (ids.size() > MaxIdsPerList) return Failure(400, "The request holds too many ids");

    Json data = Json::object();
    for (const std::string& id : ids) {
        if (const CatalogItem* item = m_Title.FindItem(id); item && !item->Images.empty())
            data[id] = ToJsonTree(item->Images);
    }
    return {.body = ReplaceAll(Json{{"status", "success"}, {"data", data}}.dump(), OwnAddress, call.baseUrl + "/")};
}

HttpAnswer PictureService::ServeItemPicture(const HttpCall& call) const {
    const std::filesystem::path wanted = call.rest;
    const std::string ownPictures = std::string(OwnAddress) + "pictures/";
    if (const CatalogItem* item = m_Title.FindItem(wanted.stem())) {
        for (const CatalogImage& image : item->Images) {
            if (image.Type == wanted.parent_path() && image.Url.starts_with(ownPictures)) {
                return ServeFile(m_PictureFolder, image.Url.substr(ownPictures.size()));
            }
        }
    }
    return Failure(404, "There is no such picture");
}

}  // namespace NORV::LocalServices
