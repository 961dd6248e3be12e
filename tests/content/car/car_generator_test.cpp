/*
 * Checks generated car geometry by measuring it: areas of cut panels, depths of grooves, triangle
 * counts, extents and mesh names. The panel tests work on small flat grids whose answers can be
 * worked out by hand, using the helpers that build a panel, sum its area and sample its groove.
 * The car tests take designs and styles from the shared roster and run them through the generator
 * at a chosen level of detail. The last test leaves geometry aside and looks for the catalogue's
 * picture files on disk.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/car/car_roster.h"
#include "content/car/generator/wheel_generator.h"
#include "platform/base/files.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

// Each facet is split into a fan of triangles round its first corner, and half the length of the
// cross product is the area of one triangle. This suits convex facets; one with fewer than three
// corners adds nothing.
float Area(const Panel& panel) {
    float area = 0;
    for (const Facet& facet : panel) {
        for (size_t i = 2; i < facet.size(); ++i) {
            area += Length(Cross(facet[i - 1].Position() - facet[0].Position(),
                                 facet[i].Position() - facet[0].Position())) /
                    2;
        }
    }
    return area;
}

TEST(Panel, ACutTakesOutExactlyItsOutline) {
    // Eight points a side one unit apart span 0 to 7, which gives the panel its area of 49.
    PointGrid grid(8, 8);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            grid.At(row, column).SetPosition({column, row, 0});
            grid.At(row, column).normal = Axis::Back;
        }
    }
    Panel panel = grid.Skin();
    // A right triangle with legs of 4 and 3, so its area is 6 and its long side 5. The corners at
    // 1.5 and 5.5 fall between grid columns, so the cut has to split facets and can't just pick
    // whole ones.
    const auto region =
        PanelRegion::Polygon({Measure::X, Measure::Y}, std::vector<Vector2>{{1.5f, 1}, {5.5f, 1}, {1.5f, 4}});

    // The cut changes the panel it is given: the patch holds the 6 units taken out and the panel
    // keeps the other 43.
    const Panel patch = CutPatch(panel, region);
    EXPECT_NEAR(Area(patch), 6, 1e-3);
    EXPECT_NEAR(Area(panel), 49 - 6, 1e-3);
    // The walls run round the whole outline, 3 + 4 + 5 = 12 long, and go 2 deep against the
    // normal, which makes 24.
    EXPECT_NEAR(Area(PatchWalls(patch, region, AlongNormal(-2))), 2 * (3 + 4 + 5), 1e-3);
}

/// A flat panel of 0.1 m squares, facing -z.
Panel FlatPanel(int cells) {
    // A row of squares needs one more point than it has squares: 8 cells take 9 points and measure
    // 0.8 m.
    PointGrid grid(cells + 1, cells + 1);
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column) {
            grid.At(row, column).SetPosition(Vector3{column, row, 0} * 0.1f);
            grid.At(row, column).normal = Axis::Back;
        }
    }
    return grid.Skin();
}

/// The groove at a point of a flat panel, from the corners of the facet round it.
float GrooveAt(const Panel& panel, Vector2 at) {
    // Half the side of the small window cut round the point. It has to stay far narrower than the
    // groove, or the mean of the corners would drift from the value at the point itself.
    constexpr float Reach = 2e-4f;
    const Panel patch = CopyPatch(
        panel,
        PanelRegion{}.Between(Measure::X, at.x - Reach, at.x + Reach).Between(Measure::Y, at.y - Reach, at.y + Reach));
    // No expected groove is negative, so a point that misses the panel fails its check instead of
    // passing as flat.
    if (patch.empty()) return -1;
    float sum = 0;
    // A point on a border between facets can yield several pieces; the first is enough, as the
    // window is so small that its corners differ by less than the tolerance.
    for (const SurfacePoint& point : patch.front()) sum += point.groove;
    return sum / static_cast<float>(patch.front().size());
}

TEST(Panel, AShutLineIsANarrowGrooveInThePanelItself) {
    // The groove falls evenly from 1 on the line to 0 at ShutLineReach, so half the reach away it
    // is 0.5 and a quarter away 0.75. Outside a corner the larger of the two offsets counts: at
    // Half along both axes the straight distance is about 0.71 of the reach, which would give
    // 0.29, yet 0.5 is expected.
    constexpr float Half = ShutLineReach / 2;
    Panel outlined = FlatPanel(8);
    const float area = Area(outlined);
    ScoreOutline(outlined, PanelRegion{}.Between(Measure::X, 0.2f, 0.5f).Between(Measure::Y, 0.2f, 0.6f));
    // Scoring may split facets but must not remove or stretch any surface, so the area stays what
    // it was.
    EXPECT_NEAR(Area(outlined), area, 1e-5);
    // Round a corner the groove is as narrow as along an edge, on both sides of the line.
    for (const auto& [at, groove] : {std::pair{Vector2{0.35f, 0.2f}, 1.f},
                                     {{0.35f, 0.2f + Half}, 0.5f},
                                     {{0.35f, 0.2f - Half}, 0.5f},
                                     {{0.2f + Half, 0.2f + Half}, 0.5f},
                                     {{0.2f + Half / 2, 0.2f + 3 * Half / 2}, 0.75f},
                                     {{0.2f - Half, 0.2f - Half}, 0.5f},
                                     {{0.2f + Half, 0.4f}, 0.5f},
                                     {{0.35f, 0.4f}, 0.f},
                                     {{0.1f, 0.4f}, 0.f}})
        EXPECT_NEAR(GrooveAt(outlined, at), groove, 0.01) << at.x << " " << at.y;

    Panel drawn = FlatPanel(8);
    // An open path with a slanted second leg. Its middle, from (0.2, 0.4) to (0.5, 0.45), is
    // (0.35, 0.425), where the full groove is expected below.
    ScorePath(drawn, {Measure::X, Measure::Y}, {{0.2f, 0.1f}, {0.2f, 0.4f}, {0.5f, 0.45f}});
    EXPECT_NEAR(Area(drawn), area, 1e-5);
    for (const auto& [at, groove] : {std::pair{Vector2{0.2f, 0.25f}, 1.f},
                                     {{0.2f + Half, 0.25f}, 0.5f},
                                     {{0.2f - Half, 0.25f}, 0.5f},
                                     {{0.35f, 0.425f}, 1.f},
                                     {{0.6f, 0.25f}, 0.f}})
        EXPECT_NEAR(GrooveAt(drawn, at), groove, 0.01) << at.x << " " << at.y;
}

TEST(PieceMesher, OnlyPaintCarriesItsShutLinesToTheShader) {
    Panel panel = FlatPanel(2);
    for (Facet& facet : panel) {
        // The columns lie at 0, 0.1 and 0.2, so the last one gets a full groove and the other two
        // half of one.
        for (SurfacePoint& point : facet) point.groove = point[Measure::X] > 0.15f ? 1 : 0.5f;
    }
    // A fresh mesher for each surface keeps the colours of one run out of the next. The set folds
    // equal alphas together, so a single stray value shows up as an extra member.
    const auto alphas = [&](CarSurface surface) {
        PieceMesher mesher;
        mesher.Add(panel, {.surface = surface});
        std::set<int> found;
        const CarPieceModel model = mesher.Build();
        for (const Color32& color : model.meshes.at(0).mesh->colors) found.insert(color.a);
        return found;
    };
    // Paint stores one minus the groove in alpha: 1 becomes 0, and 0.5 becomes 127.5, rounded to
    // 128. Matte stays at 255 whatever the groove.
    EXPECT_EQ(alphas(CarSurface::Paint), (std::set{0, 128}));
    EXPECT_EQ(alphas(CarSurface::Matte), (std::set{255}));
}

/// The sizes of the stock car, and of the one with the most detailed part in every place.
std::pair<size_t, size_t> TriangleCounts(const CarRosterEntry& car, CarLodLevel level) {
    const CarRoster& roster = CarRoster::Get();
    const CarGenerator generator(car.design, roster.styles, level);
    const auto wheels = [&](const std::string& rimId) {
        // One wheel is generated and counted four times, tyre and rim together.
        const WheelModel wheel = GenerateWheel(roster.styles.rims.at(rimId), roster.styles, level);
        return 4 * (wheel.tire.mesh->TriangleCount() + wheel.rim.mesh->TriangleCount());
    };
    // Counting a part also checks its vertices for infinities and NaN, so each style measured
    // below is checked on the way.
    const auto piece = [&](CarVisualPartType type, const std::string& style) {
        const CarPieceModel model = generator.Piece(type, style);
        for (const CarMesh& part : model.meshes)
            EXPECT_TRUE(std::ranges::all_of(part.mesh->positions, IsFinite)) << style;
        return model.TriangleCount();
    };

    size_t stock = generator.Body().TriangleCount() + wheels(car.stockRim);
    // The rim is named here, not searched for: the loop below compares the styles of parts but not
    // the rims.
    size_t fullest = generator.Body().TriangleCount() + wheels("rim-mesh");
    for (const auto& [type, styles] : roster.parts) {
        // The search for the heaviest style starts from the stock part, so the fullest count can't
        // fall below stock in any place. With a stock part of 300 triangles and styles of 200 and
        // 500, stock grows by 300 and fullest by 500.
        size_t most = piece(type, car.design.stock.at(EnumName(type)));
        stock += most;
        for (const std::string& style : styles) most = std::max(most, piece(type, style));
        fullest += most;
    }
    return {stock, fullest};
}

TEST(CarGenerator, EveryCarKeepsToItsTriangleBudgetWithAnyParts) {
    for (const CarRosterEntry& car : CarRoster::Get().cars) {
        // The second count has the heaviest listed part in each place, so a car within the limit
        // here stays within it for lighter choices too.
        EXPECT_LE(TriangleCounts(car, CarLodLevel::Main).second, 40'000) << car.id;
        EXPECT_LE(TriangleCounts(car, CarLodLevel::Level3).second, 1'500) << car.id;
    }
}

TEST(CarGenerator, EveryBodyFillsItsBoundsAndHasItsLamps) {
    for (const CarRosterEntry& car : CarRoster::Get().cars) {
        const CarGenerator generator(car.design, CarRoster::Get().styles, CarLodLevel::Level1);
        const std::vector<CarMesh>& meshes = generator.Body().meshes;
        for (const char* lamp :
             {"Mainlight", "Brakelight", "Reverselight", "Leftindicatorlight", "Rightindicatorlight"}) {
            // Exactly one mesh per lamp: a missing lamp and a doubled one both fail.
            EXPECT_EQ(std::ranges::count(meshes, std::string("EMIS_") + lamp, &CarMesh::name), 1)
                << car.id << " " << lamp;
        }
        const Bounds designed = CarLayout(car.design).bounds;
        EXPECT_TRUE(std::ranges::all_of(meshes.front().mesh->positions, IsFinite)) << car.id;
        EXPECT_NEAR(meshes.front().mesh->bounds.Max().y, designed.Max().y, 0.05) << car.id;
        // The rear plate belongs at the lowest z and the front plate at the highest, as the car
        // faces along +z.
        EXPECT_NEAR(generator.RearPlate().position.z, designed.Min().z, 0.15) << car.id;
        EXPECT_NEAR(generator.FrontPlate().position.z, designed.Max().z, 0.15) << car.id;
    }
}

TEST(CarGenerator, AModelOnCoarserSurfacesKeepsTheInstrumentsOfItsOwnLevel) {
    const CarRosterEntry& car = CarRoster::Get().cars.front();
    const auto has = [](const CarGenerator& generator, const char* name) {
        return std::ranges::count(generator.Body().meshes, std::string(name), &CarMesh::name) == 1;
    };
    const CarStyleBook& styles = CarRoster::Get().styles;
    const CarGenerator fine(car.design, styles, CarLodLevel::Main);
    // The third argument sets the level that decides on the instruments, the fourth a coarser
    // level for the surfaces alone.
    const CarGenerator coarsened(car.design, styles, CarLodLevel::Main, CarLodLevel::Level1);
    const CarGenerator far(car.design, styles, CarLodLevel::Level1);
    for (const char* needle : {"RpmNeedle", "SpeedNeedle"}) {
        EXPECT_TRUE(has(fine, needle)) << needle;
        EXPECT_TRUE(has(coarsened, needle)) << needle;
        EXPECT_FALSE(has(far, needle)) << needle;
    }
    // Multiplying before dividing keeps the whole-number arithmetic close: 10,001 triangles give a
    // limit of 7,500.
    EXPECT_LT(coarsened.Body().TriangleCount(), fine.Body().TriangleCount() * 3 / 4);
}

TEST(WheelGenerator, BlendWeightsAreInches) {
    const CarStyleBook& styles = CarRoster::Get().styles;
    const Ref<MeshRenderer> tire = SceneObject::Create("Tyre")->AddComponent<MeshRenderer>();
    tire->mesh = GenerateWheel(styles.rims.at("rim-star"), styles, CarLodLevel::Main).tire.mesh;
    for (const auto [shape, inches] : {std::pair{0, 25.f}, {1, 17.f}, {2, 12.f}})
        tire->SetBlendShapeWeight(shape, inches);

    Vector3 reach;
    for (const Vector3& position : tire->ShapedMesh()->positions) reach = glm::max(reach, position);
    // Reach is measured from the axle, so it is half the size: 25 inches across is 0.635 m, or
    // 0.3175 m from the centre. Likewise the width of 12 inches reaches 6 to the side.
    EXPECT_NEAR(reach.y, 0.3175, 0.002);
    EXPECT_NEAR(reach.x, 6 / InchesPerMetre, 0.01);
}

TEST(CarCatalogue, EveryItemHasItsPicture) {
    const Json content = LoadTuning<Json>("backend/cars.json");
    for (const Json& item : content.at("catalog")) {
        // An item without a thumbnail entry fails as well, since at() throws on a missing key.
        const std::string picture = item.at("Images").at("Thumbnail");
        EXPECT_TRUE(std::filesystem::exists(Files::AssetsFolder() / "backend/pictures" / picture)) << picture;
    }
}

}  // namespace
}  // namespace NORV::Velkor
