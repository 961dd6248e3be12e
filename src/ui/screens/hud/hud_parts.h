#pragma once

// The HUD's own pieces. They are smoked glass, so that they read over sand, asphalt and sky without hiding them.

#include "platform/input/keys.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class TouchStick;

/// Lets a key and a pad button stand for a tap on the button of its object, while nothing covers that.
class ButtonShortcut final : public Component {
public:
    ButtonShortcut(Key key, PadButton padButton) : m_Key(key), m_PadButton(padButton) {}

private:
    void OnEnable() override { m_EnabledInFrame = Time::FrameCount(); }
    void OnFrame() override;

    Key m_Key;
    PadButton m_PadButton;
    int64_t m_EnabledInFrame = 0;
};

namespace Hud {

inline constexpr float Round = Infinity;
inline constexpr float Edge = Kit::Space::Edge;
inline constexpr float ButtonLength = 96;
inline constexpr float MapLength = 280;
/// How far down from the screen's top the HUD's top row of buttons and readouts reaches, with a gap under it.
inline constexpr float TopRowBottom = Edge + ButtonLength + Kit::Space::Tight;
/// Where the panels of a chase stand: under the map, which keeps its side in Arabic, in line with it. The drifter's
/// wanted plate comes first; the bar of police hits goes under it.
inline constexpr float UnderMapTop = Edge + MapLength + Kit::Space::Roomy;
inline constexpr float WantedPlateHeight = 116;
/// The car's light buttons stand on the top line beside the minimap; other rows up there start where they end.
inline constexpr int LightCount = 4;
inline constexpr float LightSpacing = 12;
inline constexpr float LightsStart = Edge + MapLength + Kit::Space::Wide;
inline constexpr float LightsEnd = LightsStart + LightCount * ButtonLength + (LightCount - 1) * LightSpacing;
inline constexpr Color GlassColor = Kit::Palette::Ink.WithAlpha(0.52f);
inline constexpr Color RimColor = Colors::White.WithAlpha(0.26f);

/// A layer over the whole of `parent`.
Kit::Box Layer(Kit::Box parent, std::string name);
/// A new shape on the piece's own object.
Kit::Piece<Image> Shape(Kit::Box box, Color color, float cornerRadius = Round);
Kit::Piece<Image> Ring(Kit::Box box, Color color, float width);
/// A plate that stops touches and centres its children.
Kit::Box Glass(Kit::Box parent, std::string name, Vector2 size, float cornerRadius = Round);
Kit::Piece<Icon> Symbol(Kit::Box parent, Kit::IconName icon, float length);
Kit::Piece<Text> Figure(Kit::Box parent, float fontSize, Color color = Kit::Palette::Text);

Kit::Piece<Button> RoundButton(Kit::Box parent, std::string name, Kit::IconName icon, Action<> onClick,
                               float length = ButtonLength);
/// The hidden glow of a button that is switched on.
Kit::Box Highlight(Kit::Box button, Color color = Kit::Palette::Accent);
/// The base and the knob of a stick.
Kit::Box StickBase(Kit::Box parent, std::string name);
Kit::Box StickKnob(Kit::Box base);
Kit::Piece<TouchStick> Stick(Kit::Box parent, std::string name);

}  // namespace Hud
}  // namespace NORV::Velkor
