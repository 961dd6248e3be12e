/*
 * Reads and writes body paint and window tint as JSON, where colours are hex digits without the
 * leading hash sign. Reading keeps the digits and decodes them into the colours, while writing
 * encodes the colours again, so a changed colour is saved even if its digits are old. A member of
 * the wrong type makes the whole paint fail, but digits that are no colour only lead to a
 * fallback.
 */
#include "car/garage/data/car_paint.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

std::optional<Color> ParseHex(const std::string& digits) {
    return Color::Parse("#" + digits);
}

// A missing key leaves the value as it was, which for a fresh record is its default.
template <class T>
void ReadMember(const JsonReader& in, std::string_view key, T& value) {
    if (const auto member = in.Find(key)) ReadJson(*member, value);
}

}  // namespace

DEFINE_JSON(PaintMaterial, (), (glossiness, metallic));

void ReadJson(const JsonReader& in, CarPaintPreset& paint) {
    // Everything is read into a fresh record and moved over at the end, so a failure leaves the
    // caller's paint untouched. Success replaces all of it, and members that are not read here,
    // such as dirtPaintColor, go back to their defaults.
    CarPaintPreset read;
    try {
        if (!in.IsObject()) in.Fail("A paint is an object.");
        ReadMember(in, "presetName", read.presetName);
        ReadMember(in, "mainPaintColorHax", read.mainPaintColorHax);
        ReadMember(in, "midPaintColorHax", read.midPaintColorHax);
        ReadMember(in, "endPaintColorHax", read.endPaintColorHax);
        ReadMember(in, "gap", read.gap);
        ReadMember(in, "intensity", read.intensity);
        ReadMember(in, "materialType", read.materialType);
        ReadMember(in, "paintMaterial", read.paintMaterial);
        ReadMember(in, "localizations", read.localizations);
    } catch (const JsonError& error) {
        // The log keeps the exact cause, since the error passed on to the caller is a general one.
        Log::Error("Unknown value type : {}", error.what());
        in.Fail("Unknown value type at car paint preset data.");
    }
    read.mainPaintColor = ParseHex(read.mainPaintColorHax).value_or(Colors::White);
    read.midPaintColor = ParseHex(read.midPaintColorHax).value_or(Colors::White);
    read.endPaintColor = ParseHex(read.endPaintColorHax).value_or(Colors::White);
    paint = std::move(read);
}

void WriteJson(const JsonWriter& out, const CarPaintPreset& paint) {
    out.BeginObject();
    out.Member("presetName").SetText(paint.presetName);
    out.Member("mainPaintColorHax").SetText(paint.mainPaintColor.ToHex(true));
    out.Member("midPaintColorHax").SetText(paint.midPaintColor.ToHex(true));
    out.Member("endPaintColorHax").SetText(paint.endPaintColor.ToHex(true));
    WriteJson(out.Member("gap"), paint.gap);
    // Written as its number, ClearCoat as 2 for example, so reordering the enum would change what
    // saved paints mean.
    out.Member("materialType").SetInt64(static_cast<int>(paint.materialType));
    WriteJson(out.Member("intensity"), paint.intensity);
    WriteJson(out.Member("paintMaterial"), paint.paintMaterial);
}

void ReadJson(const JsonReader& in, WindShieldPaintData& tint) {
    const auto member = in.Find("mainPaintColorHex");
    const std::string digits = member && member->IsText() ? member->AsText() : "";
    const std::optional<Color> color = ParseHex(digits);
    if (!color) Log::Warning("Failed to parse color: {}", digits);
    // An unreadable tint becomes clear glass with a warning, rather than an error that would stop
    // the reading.
    tint.mainPaintColor = color.value_or(Colors::Clear);
}

void WriteJson(const JsonWriter& out, const WindShieldPaintData& tint) {
    out.BeginObject();
    out.Member("mainPaintColorHex").SetText(tint.mainPaintColor.ToHex(true));
}

}  // namespace NORV::Velkor
