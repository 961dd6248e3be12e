#pragma once

// The look of the interface, in one place. Lengths are canvas units.

#include <string_view>

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor::Kit {

namespace Palette {
inline constexpr Color Ink = Color::Hex(0x10131A);
inline constexpr Color Panel = Color::Hex(0x1B202B, 0.88f);
/// Cards and buttons that lie on a panel.
inline constexpr Color Raised = Color::Hex(0x283040);
inline constexpr Color Line = Color::Hex(0x2E3644);
inline constexpr Color Text = Color::Hex(0xF4F1EA);
inline constexpr Color Muted = Color::Hex(0x9AA3B2);
inline constexpr Color Accent = Color::Hex(0xFFB020);
inline constexpr Color Drifter = Color::Hex(0xFF5A36);
inline constexpr Color Police = Color::Hex(0x2F80FF);
inline constexpr Color Good = Color::Hex(0x35C27A);
inline constexpr Color Bad = Color::Hex(0xE5484D);
inline constexpr Color Rare = Color::Hex(0xA56BFF);
}  // namespace Palette

namespace Space {
inline constexpr float None = 0;
inline constexpr float Tight = 8;
inline constexpr float Normal = 16;
inline constexpr float Roomy = 24;
inline constexpr float Wide = 32;
/// From the edge of the screen.
inline constexpr float Edge = 48;
}  // namespace Space

namespace FontSize {
inline constexpr float Display = 96;
inline constexpr float Title = 56;
inline constexpr float Heading = 40;
inline constexpr float Body = 30;
inline constexpr float Caption = 24;
}  // namespace FontSize

/// Widths of panels and dialogs.
namespace Measure {
inline constexpr float Narrow = 420;
inline constexpr float Panel = 640;
inline constexpr float Dialog = 920;
inline constexpr float Wide = 1400;
}  // namespace Measure

inline constexpr float CornerRadius = 16;
inline constexpr float TouchTarget = 88;

/// Icons measure 28, 36, 48, 72 and 128; pictures 40, 72, 120, 220 and 360.
enum class Size { Tiny, Small, Medium, Large, Huge };

/// Start is the side on which reading begins.
enum class Anchor { TopStart, Top, TopEnd, Start, Centre, End, BottomStart, Bottom, BottomEnd };

/// An icon of the icon font as a sprite, for whatever wants a picture. Made once for each name and colour.
SpritePtr IconSprite(std::string_view name, Color color = Colors::White);

}  // namespace NORV::Velkor::Kit
