#pragma once

/// The player's pictures. On a desktop, those in the data folder's "gallery" and in the user's "Pictures".

#include <optional>
#include <string>

#include "platform/base/delegate.h"
#include "platform/render/image.h"

namespace NORV::Gallery {

/// Calls back with the path of a PNG, JPEG or GIF file; with an empty one when the player cancels.
void PickPicture(Action<const std::string&> onPicked);

/// At most `maxSide` pixels on its longer side; of a GIF, the first frame. Nothing when the file is no sound picture.
std::optional<Bitmap> LoadPicture(const std::string& path, int maxSide);

/// Lets the player choose a square of the picture, and calls back with it at `side` pixels; with null when they cancel.
void CropSquare(Bitmap picture, int side, Action<const Bitmap*> onCropped);

}  // namespace NORV::Gallery
