#pragma once
/// Picking a picture from the phone's gallery, after asking for the photo permission. Each pick calls back once.

#include <string>

#include "platform/base/delegate.h"
#include "platform/render/render_types.h"
#include "services/data/permission_callback_type.h"

namespace NORV::Velkor::DeviceGalleryUtil {

/// Stands in the place of the extension when nothing usable was picked.
inline constexpr const char* UnknownImageExtensions = "Unknown Image Extensions";

/// Success, the permission's answer, the file's extension without its dot, and the picture.
template <class Picture>
using PickAction = Action<bool, PermissionCallbackType, const std::string&, const Picture&>;

/// For an upload: a GIF as its bytes stand, anything else cropped by the player to 256 × 256, as PNG or JPEG. The
/// gallery opens whatever the permission's answer.
void LoadImageFromGallerySupportGif(PickAction<std::string> action);
/// At most 512 pixels on its longer side. Needs the permission.
void LoadImageFromGallery(PickAction<TexturePtr> action);

void CheckReadPhotosPermission(Action<PermissionCallbackType> action);
/// Shrinks the texture in place until its longer side is at most `size`.
void ResizeTexture(Texture& texture, int size);

}  // namespace NORV::Velkor::DeviceGalleryUtil
