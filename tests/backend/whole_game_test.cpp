// The back-end's roads through the whole game, with its own catalogue.
#include "apps/game_host.h"
#include "backend/content/device_gallery_util.h"
#include "car/garage/data/car_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/files.h"
#include "platform/render/texture.h"
#include "support/game_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Being an Owner lets a test pass `this` as the owner of its callbacks.
class WholeGameTest : public GameTest, public Owner {};

TEST_F(WholeGameTest, ABoughtCarTravelsWrappedAndIsStillThereAfterARestart) {
    Play("include steps/sign_in.scenario\nserver grant Key 140\nrestart\nwait probe game.initialized\nwait 1");
    // Shared with the observer, which holds its own copy of the pointer, so the map outlives this
    // test's body if the observer does. A later call of the same function replaces the earlier
    // parameter.
    const auto calls = std::make_shared<std::map<std::string, Json>>();
    LocalServices::BackendServer& backend = GetDriver().Game().Services()->Backend();
    backend.Arrange([&](const auto&) {
        backend.functionObserver = [calls](const ExecuteFunctionRequest& call) {
            (*calls)[call.FunctionName] = call.Parameter;
        };
    });

    Asset<RequestPurchaseCarScriptableEvent>()->Raise({CurrencyType::Key, "car-turath"});
    // The car costs 90 of the 140 keys, which leaves 50. Checking again after the restart shows
    // that the purchase was stored and not just shown.
    Play("wait 0.1\nexpect keys == 50\nrestart\nwait probe game.initialized");
    Play("expect keys == 50\nexpect player.items contains car-turath");
    // Throws if the function was never called. Exactly two fields means that no plain purchase
    // field travels beside the wrapped ones.
    const Json& sent = calls->at("Purchase Car V2");
    EXPECT_TRUE(sent.size() == 2 && sent.contains("argKey") && sent.contains("argData")) << sent;
}

TEST_F(WholeGameTest, TheCataloguesPicturesAreKeptOnThePhoneAndReachScreens) {
    Play("include steps/sign_in.scenario");
    const InventoryInformationPtr coin =
        Asset<GameInventoryData>()->GetInventoryInformation(Constant::CoinItemId, ImageType::Thumbnail);
    SpritePtr picture;
    // The picture comes through a callback, so the scenario's wait below must pass before it is
    // checked.
    coin->GetInventoryImage({this, [&](SpritePtr sprite) { picture = sprite; }});
    Play("wait 1");
    EXPECT_TRUE(picture);
    EXPECT_TRUE(
        std::filesystem::exists(Files::DataFolder() / "Thumbnail" / (Constant::CoinItemId + std::string(".png"))));
}

TEST_F(WholeGameTest, AStoreSignInCanBeCancelledAndAsksOnlyOnce) {
    // Cancelling must leave the login view usable, as the same button is tapped again. After the
    // restart nothing is tapped, so the game only initialises if it signs in without asking.
    Play(R"(wait view LoginView
            tap "Sign In With Store Account"
            tap "Phone Cancel"
            tap "Sign In With Store Account"
            tap "Phone Name"
            type "Noor"
            tap "Phone Pass Phrase"
            type "sand dunes"
            tap "Phone Continue"
            wait probe game.initialized
            restart
            wait probe game.initialized
            expect player.linked contains GameService)");
}

TEST_F(WholeGameTest, APictureForUploadIsCroppedUnlessItIsAnAnimation) {
    Play("wait 0.1");
    // Three times as wide as it is high, so that cropping shows in the decoded width.
    const std::vector<uint8_t> photo = EncodeJpeg(Bitmap(900, 300));
    Files::WriteAtomically(Files::DataFolder() / "gallery/photo.jpeg", std::string(photo.begin(), photo.end()));
    // Only the six-byte GIF signature, with no image behind it: it can come back whole only if
    // nobody tries to decode or crop it.
    Files::WriteAtomically(Files::DataFolder() / "gallery/dance.gif", "GIF89a");
    std::string extension, bytes;
    const auto pick = [&](const std::string& lines) {
        DeviceGalleryUtil::LoadImageFromGallerySupportGif(
            {this, [&](bool, PermissionCallbackType, const std::string& type, const std::string& picked) {
                 extension = type;
                 bytes = picked;
             }});
        Play(lines);
    };

    // Even with the permission denied, a file can still be picked.
    pick("tap \"Phone Deny\"\ntap dance.gif");
    EXPECT_EQ(extension + " " + bytes, "gif GIF89a");
    // The photo has one step more than the animation, "Phone Done", which ends the cropping. Its
    // .jpeg extension is reported as "jpg".
    pick("tap \"Phone Allow\"\ntap photo.jpeg\ntap \"Phone Done\"");
    EXPECT_EQ(extension, "jpg");
    EXPECT_EQ(DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end())).value().width, 256);
    pick("tap \"Phone Cancel\"");
    // Cancelling still answers. The variable held "jpg" until now, so a missing answer would fail
    // here.
    EXPECT_EQ(extension, DeviceGalleryUtil::UnknownImageExtensions);
}

}  // namespace
}  // namespace NORV::Testing
