/*
 * Builds the two speed meters, a round dial and a flat plate, and fills in the fields that their
 * controllers update while driving. Angles on the dial are in degrees, counted counterclockwise
 * from the right, and the rev scale runs clockwise. With the controller's default angles it starts
 * at 225, at the lower left, sweeps 267 and ends at -42, at the lower right. Band, scale and
 * needle all take their angles from the same two controller fields, so they stay aligned when
 * those change.
 */
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/speed_meters.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

/// Left of the pedals.
constexpr Vector2 MeterMargin{420, 36};
constexpr float DialRadius = 156;
// The gap between the dial's rim and the band, which therefore covers the radii from 136 to 146.
constexpr float BandInset = 10;
constexpr float BandWidth = 10;
constexpr Color NitroColor = Color::Hex(0x38C8FF);
constexpr Color TrackColor = Colors::White.WithAlpha(0.14f);

// The offset from the dial's centre: 0 degrees is to the right and 90 is straight up.
Vector2 OnDial(float degrees, float radius) {
    return Vector2(std::cos(degrees * DegToRad), std::sin(degrees * DegToRad)) * radius;
}

template <class Piece>
Piece PlaceAt(Piece piece, Vector2 position) {
    piece.Rectangle().SetAnchoredPosition(position);
    return piece;
}

Kit::Piece<Image> AddArc(Kit::Box band, Color color, FillMethod method, float start, float sweep) {
    const auto arc = Hud::Ring(band, color, BandWidth);
    arc->SetFillMethod(method, start, sweep);
    return arc;
}

/// A long mark and a figure for each thousand, and a short mark between.
void AddScale(Kit::Box dial, float start, float sweep, int thousands) {
    std::vector<Vector2> marks;
    // The marks start 5 inside the band's inner edge, at radius 131.
    const float outer = DialRadius - BandInset - BandWidth - 5;
    for (int half = 0; half <= 2 * thousands; ++half) {
        // Each step is half a thousand. With 10 thousands over a sweep of 267 that is 13.35
        // degrees, and thousands must be above zero because it divides the sweep.
        const float angle = start - sweep * half / (2 * thousands);
        const bool isWhole = half % 2 == 0;
        marks.insert(marks.end(), {OnDial(angle, outer), OnDial(angle, outer - (isWhole ? 9 : 3))});
        if (isWhole)
            PlaceAt(Hud::Figure(dial, 20, Palette::Text.WithAlpha(0.8f)), OnDial(angle, outer - 26))
                .Literal(std::to_string(half / 2));
    }
    const Ref<PolyLine> lines = dial.Overlay().Add<PolyLine>();
    lines->SetPoints(marks);
    // The points come in pairs, the outer and inner end of one mark; without this the marks would
    // be joined into one line.
    lines->SetSeparateStrokes(true);
    lines->SetThickness(2.5f);
    lines->SetColor(Palette::Text.WithAlpha(0.8f));
}

void AddBands(AnalogMeterController& meter, Kit::Box dial, float start, float sweep) {
    const float end = start - sweep, radius = DialRadius - BandInset;
    const Kit::Box band = dial.Overlay(Padding::All(BandInset));
    AddArc(band, TrackColor, FillMethod::Clockwise, start, sweep);

    const Kit::Box redZone = band.Overlay();
    // The last inset cuts the box off at the height where the scale ends, so the part of the red
    // arc that lies beyond the end is hidden. For an end at -42 degrees that is 146 - 94.3, about
    // 51.7 above the bottom.
    redZone.Add<RectMask>()->inset = {-1, -1, -1, radius + OnDial(end, radius - BandWidth / 2).y};
    // Runs backwards from a point 26.7 degrees past the end of the scale, a tenth of the sweep. A
    // fill of 0.3 therefore spends 0.1 out of sight and colours the last fifth of the scale.
    meter.rpmSliderRedZone =
        AddArc(redZone, Palette::Bad, FillMethod::CounterClockwise, end - sweep * meter.RedZoneLead, sweep);
    meter.rpmSliderRedZone->SetFillAmount(0);

    meter.rpmSlider = AddArc(band.Overlay(), Colors::White, FillMethod::Clockwise, start, sweep);
    meter.rpmSlider->SetGradient(LinearGradient::Across(Color::Hex(0xFFE08A), Palette::Accent));

    // The nitro gauge sits in the gap under the rev scale, from 238 to 305 degrees, which leaves
    // 13 degrees free on either side.
    constexpr float NitroStart = 238, NitroSweep = 67;
    AddArc(band, TrackColor, FillMethod::CounterClockwise, NitroStart, NitroSweep);
    // The controller fills this arc to 0.65 at most, so its sweep is stretched to about 103
    // degrees; 0.65 of that is the 67 degrees of the track.
    meter.carNitro =
        AddArc(band, NitroColor, FillMethod::CounterClockwise, NitroStart, NitroSweep / meter.FullNitroFill);
}

void AddGear(SpeedMeter& meter, Kit::Box row) {
    meter.currentGear = Hud::Figure(row, 36, Palette::Accent).Literal("1");
    meter.maxGear = Hud::Figure(row, 20, Palette::Muted);
}

}  // namespace

Kit::Box AddAnalogMeter(Kit::Box group) {
    const Kit::Box dial =
        group.Child("AnalogMeter").Sized(2 * DialRadius, 2 * DialRadius).Pinned(Anchor::BottomEnd, MeterMargin);
    AnalogMeterController& meter = *dial.Add<AnalogMeterController>();
    // The speed is read at a glance while driving: a toast steps clear of it as of the controls around it.
    dial.Add<KeptClearOfToasts>();
    Hud::Shape(dial, Palette::Ink.WithAlpha(0.72f))->SetBorder(2.5f, Hud::RimColor);

    // The needle points up when it is not turned.
    const float start = 90 + meter.minAngle, sweep = meter.minAngle - meter.maxAngle;
    AddBands(meter, dial, start, sweep);
    AddScale(dial, start, sweep, RoundToInt(meter.maxEngineRpm / 1000));

    const Kit::Box needle = dial.Child("Needle");
    // The blade reaches from radius 78 to 146, the band's outer edge. It is a child of the needle,
    // so turning the needle carries it round the dial.
    const auto blade = Hud::Shape(PlaceAt(needle.Child("Blade").Sized(6, 68), {0, DialRadius - 44}), Palette::Drifter);
    blade->SetShadow({Palette::Drifter.WithAlpha(0.6f), {}, 14});
    meter.needle = needle;
    meter.needle->SetRotation(meter.minAngle);

    meter.currentSpeed = PlaceAt(Hud::Figure(dial, 76), {0, 18}).Literal("0");
    meter.labelSpeedUnit = PlaceAt(Hud::Figure(dial, 20, Palette::Muted), {0, -28});
    AddGear(meter, PlaceAt(dial.Row(6), {0, -66}));
    meter.gamePlayRpm = PlaceAt(Hud::Figure(dial, 20, Palette::Muted), {0, -104});
    return dial;
}

Kit::Box AddDigitalMeter(Kit::Box group) {
    const auto plate = group.Well().Named("DigitalMeter").Width(340).Pad(Kit::Space::Roomy).Spacing(12);
    plate.Pinned(Anchor::BottomEnd, {MeterMargin.x, Hud::Edge})->SetBorder(2.5f, Hud::RimColor);
    DigitalMeterController& meter = *plate.Add<DigitalMeterController>();
    plate.Add<KeptClearOfToasts>();

    const Kit::Box top = plate.Row(Kit::Space::Tight).AlignItems(Align::End);
    meter.currentSpeed = Hud::Figure(top, 76).Literal("0");
    meter.labelSpeedUnit = Hud::Figure(top, 20, Palette::Muted);
    top.Spacer();
    AddGear(meter, top.Row(6));

    const auto revs = plate.ProgressBar();
    meter.rpmSlider = revs;
    meter.rpmSliderRedZone = Hud::Shape(revs, Palette::Bad.WithAlpha(0.6f));
    // Filled from the right end, so the car's red zone share can be used as it is, without the
    // dial's lead.
    meter.rpmSliderRedZone->SetFillMethod(FillMethod::HorizontalFromEnd);

    const Kit::Box bottom = plate.Row(Kit::Space::Tight);
    // The fixed width keeps the icon and the nitro bar in place while the number of digits
    // changes.
    meter.gamePlayRpm = Hud::Figure(bottom, 20, Palette::Muted).Width(110);
    bottom.Icon("bolt", Kit::Size::Tiny).Tinted(NitroColor);
    meter.nitroSlider = bottom.ProgressBar(NitroColor);
    meter.nitroCount = Hud::Figure(bottom, Kit::FontSize::Caption);
    return plate;
}

}  // namespace NORV::Velkor
