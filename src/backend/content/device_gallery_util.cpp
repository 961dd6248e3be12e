/*
 * Turns a picture chosen in the phone's gallery into either encoded bytes for an upload or a
 * texture for display. Both ways run as a chain of callbacks: the permission request leads to the
 * gallery, the gallery to a path, and the path to a loader that answers through the caller's
 * action. An empty path is answered as a failed pick.
 */
#include "backend/content/device_gallery_util.h"

#include "core/utility/permission_manager.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/phone/gallery.h"
#include "platform/render/texture.h"

namespace NORV::Velkor::DeviceGalleryUtil {
namespace {

constexpr int MaxCropSourceSide = 2048;
constexpr int CroppedSide = 256;
constexpr int MaxTextureSide = 512;

// Keeps the case of the letters: "a/b.PNG" gives "PNG". A name without an extension gives an empty
// text, which is returned before `substr(1)` could throw on it.
std::string ExtensionOf(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension();
    return extension.empty() ? extension : extension.substr(1);
}

void LoadForUpload(const std::string& path, PermissionCallbackType permission, const PickAction<std::string>& action) {
    const std::string extension = ExtensionOf(path);
    Log::Info(extension);
    if (extension == "gif") {
        const std::optional<std::string> bytes = Files::Read(path);
        return action(bytes.has_value(), permission, bytes ? extension : "", bytes.value_or(""));
    }

    std::optional<Bitmap> picture = Gallery::LoadPicture(path, MaxCropSourceSide);
    if (!picture) {
        Log::Error("Unable to load texture at : " + path);
        return action(false, permission, UnknownImageExtensions, "");
    }
    // The reported extension follows the encoding, not the file: a "heic" picture goes out as JPEG
    // and is reported as "jpg". The action is captured by copy because the crop may answer after
    // this function has returned. A null bitmap means that no crop was made.
    const auto encode = [isPng = EqualsIgnoreCase(extension, "png"), permission, action](const Bitmap* cropped) {
        if (!cropped) return action(false, permission, "", "");
        const std::vector<uint8_t> bytes = isPng ? EncodePng(*cropped) : EncodeJpeg(*cropped);
        action(true, permission, isPng ? "png" : "jpg", std::string(bytes.begin(), bytes.end()));
    };
    Gallery::CropSquare(std::move(*picture), CroppedSide, {ApplicationOwner(), encode});
}

void PrepareUpload(const std::string& path, PermissionCallbackType permission, PickAction<std::string> action) {
    Log::Info("File path: " + path);
    if (path.empty()) return action(false, permission, UnknownImageExtensions, "");
    // An exception from reading or decoding becomes a failed pick, so the caller still gets an
    // answer.
    try {
        LoadForUpload(path, permission, action);
    } catch (const std::exception& fault) {
        Log::Exception(fault, "preparing a picture for upload");
        action(false, permission, "", "");
    }
}

void LoadTexture(const std::string& path, PickAction<TexturePtr> action) {
    constexpr PermissionCallbackType Granted = PermissionCallbackType::Granted;
    Log::Info("Image path: " + path);
    if (path.empty()) {
        Log::Error("Galley Image Path Null");
        return action(false, Granted, "", nullptr);
    }
    std::optional<Bitmap> picture = Gallery::LoadPicture(path, MaxTextureSide);
    if (!picture) {
        Log::Info("Couldn't load texture from " + path);
        Log::Error("Failed to load texture url:" + path);
        return action(false, Granted, "", nullptr);
    }
    const TexturePtr texture = Texture::Create(std::move(*picture), TextureSettings::Mipmapped());
    ResizeTexture(*texture, MaxTextureSide);
    Log::Info("Image Loaded from url:" + path);
    action(true, Granted, ExtensionOf(path), texture);
}

}  // namespace

void LoadImageFromGallerySupportGif(PickAction<std::string> action) {
    const auto pick = [action](PermissionCallbackType permission) {
        Gallery::PickPicture(
            {ApplicationOwner(), [=](const std::string& path) { PrepareUpload(path, permission, action); }});
    };
    CheckReadPhotosPermission({ApplicationOwner(), pick});
}

void LoadImageFromGallery(PickAction<TexturePtr> action) {
    const auto pick = [action](PermissionCallbackType permission) {
        // A refusal ends the chain here, with the permission's answer passed on and the gallery
        // unopened.
        if (permission != PermissionCallbackType::Granted) return action(false, permission, "", nullptr);
        Gallery::PickPicture({ApplicationOwner(), [action](const std::string& path) { LoadTexture(path, action); }});
    };
    CheckReadPhotosPermission({ApplicationOwner(), pick});
}

void CheckReadPhotosPermission(Action<PermissionCallbackType> action) {
    PermissionManager::RequestReadPhotosPermission(std::move(action));
}

void ResizeTexture(Texture& texture, int size) {
    const int longerSide = std::max(texture.Width(), texture.Height());
    if (longerSide <= size) return;
    // Multiplies before dividing, as integer division would otherwise lose the ratio. With size
    // 512, 2000 × 1000 becomes 512 × 256. A very thin picture such as 4000 × 3 would get a height
    // of 0, so each side is kept at 1 or more.
    const auto shrunk = [&](int side) { return std::max(side * size / longerSide, 1); };
    texture.SetPixels(texture.ReadPixels().Resized(shrunk(texture.Width()), shrunk(texture.Height())));
}

}  // namespace NORV::Velkor::DeviceGalleryUtil
