#pragma once
/// The cars, parts and rims that the game has, as read from assets/cars/, and the catalogue keys of their models.

#include "car/garage/data/car_configuration.h"
#include "content/car/generator/car_generator.h"

namespace NORV::Velkor {

struct CarRosterEntry {
    std::string id;
    std::string segment;
    std::string maker;
    std::string stockRim;
    float rimDiameter = 18;  ///< inches
    float tireWidth = 9.5f;  ///< inches
    float weight = 1500;     ///< kg
    float brakeTorque = 2200;
    /// The factory stripes painted under the player's decals: a style of `CarKeys::Stripes`, or none.
    std::string stripes;
    /// From assets/cars/models/<id>.json.
    CarDesign design;
};

struct CarRoster {
    /// Read once; any thread may ask.
    static const CarRoster& Get();
    /// Throws for an unknown id.
    const CarRosterEntry& Find(std::string_view carId) const;

    std::vector<CarRosterEntry> cars;
    /// The styles on sale for each place. The engine's two are its models below and at the top level.
    OrderedMap<CarVisualPartType, std::vector<std::string>> parts;
    std::vector<CarVisualPartType> removableParts;
    std::vector<std::string> rims;
    /// The tuning ranges. Weight and brake torque are shares of a car's own, the diameter is added to its tyre's.
    CarTuneSettings stockTune;
    CarTuneSettings leastTune;
    CarTuneSettings greatestTune;
    float leastRimDiameter = 13;
    float extraTireDiameter = 2;
    Vector2 tireWidthRange;
    CarStyleBook styles;
};

namespace CarKeys {
/// Families of templates. What follows is told by the functions below.
inline constexpr char Piece[] = "Cars/Piece/";
inline constexpr char Wheel[] = "Cars/Wheel/";
inline constexpr char Plate[] = "Cars/Plate/";
/// Followed by a car's id.
inline constexpr char Garage[] = "Cars/Garage/";
inline constexpr char Play[] = "Cars/Play/";
/// Followed by a segment's name.
inline constexpr char Placeholder[] = "Cars/Placeholder/";
inline constexpr char Empty[] = "Cars/Empty";
inline constexpr char LightBar[] = "Cars/LightBar";
inline constexpr char HiddenLights[] = "Cars/HiddenLights";
/// A texture.
inline constexpr char PoliceLivery[] = "Cars/PoliceLivery";
/// A texture, followed by a style of factory stripes ("Twin" or "Side").
inline constexpr char Stripes[] = "Cars/Stripes/";
/// Families of sprites, followed by a car's id, a maker, a paint's hexadecimal colour and finish, and a rarity.
inline constexpr char Preview[] = "Cars/Preview/";
inline constexpr char MakerIcon[] = "Cars/Maker/";
inline constexpr char PaintSample[] = "Cars/Paint/";
inline constexpr char RarityIcon[] = "Cars/Rarity/";

LodAssetSet PieceSet(const std::string& carId, CarVisualPartType type, const std::string& style);
LodAssetSet WheelSet(const std::string& rimId);
/// The words of a key after its family's name.
std::vector<std::string> Arguments(const std::string& key);
}  // namespace CarKeys

/// Gives the garage's data assets their authored values.
void DefineCarAssets();

}  // namespace NORV::Velkor
