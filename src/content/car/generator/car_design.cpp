/*
 * Ties the structs of a car's design to JSON by naming their fields, and gathers the shared
 * finishes, styles and rims into one book. The listings nest as the structs do: a style book holds
 * piece styles, and these hold features and solids. LoadCarStyleBook reads each style file as a
 * small book of its own and then joins them, so one file may name a finish or style that another
 * defines. A field added to a struct needs its place in the matching list here as well.
 */
#include "content/car/generator/car_design.h"

#include "platform/base/files.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(CarFinish, (), (surface, color));
DEFINE_JSON(SurfaceFeature, (),
            (chart, outline, rect, circle, path, shutLine, width, rounding, height, heightAtEnd, heightAtSide, push,
             count, step, finish, edgeFinish, lamp, coarsestLevel, details));
DEFINE_JSON(CarSolid, (),
            (anchor, position, rotation, size, profile, path, radius, roundness, taper, count, step, fine, mirrored,
             finish, group, pivotRotation, exhaust, coarsestLevel));
DEFINE_JSON(PieceStyle, (), (finish, include, features, solids));
DEFINE_JSON(HullDesign, (),
            (width, wheelbase, frontOverhang, rearOverhang, noseSquareness, tailSquareness, noseBottom, sillBottom,
             tailBottom, noseHeight, cowlHeight, deckHeight, tailHeight, crown, frontHaunch, rearHaunch, bonnetBulge,
             softness, sculpt, noseRake, tailRake, archRadius, archSquareness, archFlare, archTrimWidth, archTrimHeight,
             archFinish, bumperHeight));
DEFINE_JSON(CabinDesign, (),
            (cowl, header, rearHeader, end, height, headerDrop, rearHeaderDrop, cornerSoftness, tumblehome, rearTaper,
             frontBow, rearBow, sideGlassEnd, sideGlassLean, rearGlassSill, pillars, doorEnds, trimFinish, handleFinish,
             roofFinish, driverSeat, rearSeat));
DEFINE_JSON(CarDesign, (),
            (hull, cabin, wheelRadius, bedDepth, spoilerOnRoof, frontPlateRise, rearPlateDrop, grille, body, stock));
DEFINE_JSON(RimDesign, (),
            (spokes, branches, forkAt, spread, twist, hubSpokeWidth, tipSpokeWidth, concavity, dish, lipWidth,
             faceFinish, edgeFinish, lipFinish));
DEFINE_JSON(CarStyleBook, (), (finishes, styles, rims));

CarStyleBook LoadCarStyleBook() {
    CarStyleBook book;
    for (const Files::Path& file : Files::List(Files::AssetsFolder() / "cars/styles", ".json")) {
        auto chapter = LoadTuning<CarStyleBook>("cars/styles/" + file.filename().string());
        // Merging moves over only the names that the book does not hold yet. When two files define
        // the same name, the one listed first wins and the later entry is dropped along with its
        // chapter, without any message.
        book.finishes.merge(chapter.finishes);
        book.styles.merge(chapter.styles);
        book.rims.merge(chapter.rims);
    }
    return book;
}

}  // namespace NORV::Velkor
