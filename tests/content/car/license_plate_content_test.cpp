/*
 * Goes through the licence plates of the title's catalogue and checks that each can be drawn. The
 * display properties of an item are parsed into a plate, whose country and category select the
 * blanks and whose characters are looked up in the glyph atlas. Registration comes first, before
 * the container of blanks is asked for.
 */
#include <gtest/gtest.h>

#include "car/garage/data/license_plates.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "content/car/car_pictures.h"
#include "local_services/backend/title_content.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

TEST(LicensePlateContent, EveryPlateOfTheCatalogueHasItsBlanksAndItsGlyphs) {
    // A plate without blanks of its country and category shows nothing; a letter outside the atlas shows its first.
    RegisterLicensePlates();
    const LocalServices::TitleContent title(Files::AssetsFolder() / "backend", DateTime());
    const std::u32string& atlas = LicensePlateVisualController::AtlasCharacters();
    int plates = 0;
    for (const CatalogItem& item : title.Catalog()) {
        if (item.ContentType != "LicensePlate") continue;
        ++plates;
        SCOPED_TRACE(item.Id);
        const auto plate = FromJsonTree<CarPlateConfig>(item.DisplayProperties);
        const LicensePlate* blanks =
            Asset<LicensePlateContainer>()->GetLicensePlateOfType(plate.countryCode, plate.plateCategory);
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_TRUE(blanks) << plate.countryCode;
        for (const LicensePlateType type : EnumValues<LicensePlateType>())
            EXPECT_TRUE(blanks->GetPlateOfType(type).IsSet()) << EnumName(type);

        EXPECT_TRUE(!plate.plateChars.empty() &&
                    plate.plateChars.size() <= LicensePlateVisualController::MaxCharacters);
        for (const std::string& character : plate.plateChars) {
            // Counted in UTF-32, since one letter may take several bytes: an Arabic letter is two
            // bytes in UTF-8 but one unit here.
            const std::u32string letter = ToUtf32(character);
            EXPECT_TRUE(letter.size() == 1 && atlas.find(letter) != std::u32string::npos) << character;
        }
    }
    // Without a single plate in the catalogue the loop would check nothing and pass.
    EXPECT_GT(plates, 0);
}

}  // namespace
}  // namespace NORV::Velkor
