#include "content/ui/workshop_content.h"

#include "platform/render/texture_painter.h"
#include "platform/scene/catalogue.h"
#include "ui/screens/workshop/workshop_assets.h"
#include "ui/screens/workshop/workshop_views.h"

namespace NORV::Velkor {
namespace {

SpritePtr PaintHueWheel(const std::string&) {
    constexpr int Size = 128;
    const auto hueAt = [](Vector2 uv, Color) {
        return Color::FromHsv(Repeat(std::atan2(0.5f - uv.x, uv.y - 0.5f) / (2 * Pi), 1), 1, 1);
    };
    return TexturePainter(Size, Size).Shade(hueAt).ToSprite();
}

}  // namespace

void RegisterWorkshopContent() {
    Catalogue::RegisterAsset<Sprite>(WorkshopAssets::HueWheel, PaintHueWheel);
    RegisterWorkshopViews();
}

}  // namespace NORV::Velkor
