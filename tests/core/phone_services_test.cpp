/*
 * Drives the phone's pages by tapping them in scenarios and checks what the services hand back:
 * permission answers, a store account's code and a cropped picture. Requests are followed by Play,
 * since a page needs the game to run before it can be tapped and its answer can reach the
 * callback.
 */
#include "platform/base/files.h"
#include "platform/phone/gallery.h"
#include "platform/phone/permissions.h"
#include "platform/phone/store_account.h"
#include "platform/render/texture_painter.h"
#include "support/game_fixture.h"

namespace NORV {
namespace {

class PhoneServicesTest : public Testing::GameTest, public Owner {
protected:
    PhoneServicesTest() { Play("wait 0.1"); }
};

TEST_F(PhoneServicesTest, APermissionIsAskedForUntilItIsSettled) {
    const std::string photos = "android.permission.READ_MEDIA_IMAGES";
    std::vector<std::string> answers;
    const auto note = [&](std::string outcome) {
        // The outcome is copied into the listener, because the parameter is gone by the time the
        // answer comes.
        return Action<const std::string&>{this, [&, outcome](const std::string& name) {
                                              answers.push_back(outcome + " " + name.substr(name.rfind('.') + 1));
                                          }};
    };
    const auto request = [&](const std::string& lines) {
        Permissions::Request(
            photos, {.granted = note("granted"), .denied = note("denied"), .deniedAndDontAskAgain = note("never")});
        Play(lines);
    };
    request("tap \"Phone Deny\"");
    request("tap \"Phone Never\"");
    // No button is tapped here: after Never the same answer comes again without a question.
    request("wait 0.1");
    Permissions::OpenAppSettings();
    EXPECT_FALSE(Permissions::HasFocus());
    // Resetting makes the phone ask again, so the last request can be allowed.
    Play("expect fits\ntap \"Phone Reset Permissions\"");
    EXPECT_TRUE(Permissions::HasFocus());
    request("expect fits\ntap \"Phone Allow\"");

    EXPECT_EQ(answers, (std::vector<std::string>{"denied READ_MEDIA_IMAGES", "never READ_MEDIA_IMAGES",
                                                 "never READ_MEDIA_IMAGES", "granted READ_MEDIA_IMAGES"}));
    Restart();
    EXPECT_TRUE(Permissions::IsGranted(photos));
    EXPECT_FALSE(Permissions::IsGranted("android.permission.RECORD_AUDIO"));
}

TEST_F(PhoneServicesTest, TheSettingsPageFitsInArabicAndGrantsWhatWasAsked) {
    options.language = "ar";
    Restart();
    Permissions::Request("android.permission.READ_EXTERNAL_STORAGE", {});
    Play("expect fits\ntap \"Phone Never\"");
    Permissions::OpenAppSettings();
    Play("expect fits\ntap \"Phone Allow All\"");
    EXPECT_TRUE(Permissions::IsGranted("android.permission.READ_EXTERNAL_STORAGE"));
}

TEST_F(PhoneServicesTest, TheSameNameAndPassPhraseGiveTheSameStoreAccount) {
    const auto codeOf = [&](const std::string& name, const std::string& passPhrase) {
        StoreAccount::Authenticate({});
        Play("tap \"Phone Name\"\ntype \"" + name + "\"\ntap \"Phone Pass Phrase\"\ntype \"" + passPhrase +
             "\"\ntap \"Phone Continue\"");
        return StoreAccount::ServerCode();
    };
    const std::string code = codeOf("Noor", "sand dunes");
    // The name is compared without regard to case, while another pass phrase leads to another
    // account.
    EXPECT_EQ(codeOf("noor", "sand dunes"), code);
    EXPECT_NE(codeOf("Noor", "sand storm"), code);
}

TEST_F(PhoneServicesTest, APictureIsPickedShrunkAndCroppedWhereThePlayerDraggedIt) {
    // The left 320 of 900 columns are red. Shrunk to 300 by 100, that is about the first 106
    // columns, enough to fill a square cut at the left end.
    const auto png = EncodePng(TexturePainter(900, 300, Colors::Blue).Box({0, 0, 320, 300}, Colors::Red).Finish());
    Files::WriteAtomically(Files::DataFolder() / "gallery/flag.png", std::string(png.begin(), png.end()));
    std::optional<Bitmap> picture;
    Gallery::PickPicture({this, [&](const std::string& path) { picture = Gallery::LoadPicture(path, 300); }});
    Play("tap flag.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height, 100);

    Gallery::CropSquare(*picture, 256, {this, [&](const Bitmap* square) { picture = *square; }});
    // Dragging right brings the left end into the square. Column 250 of 256 is then about column
    // 98 of the small picture, still red; in a square from the middle, 100 to 200, it would be
    // blue.
    Play("drag Crop 600 0\ndrag Crop 600 0\ntap \"Phone Done\"");
    EXPECT_EQ(picture->width, 256);
    EXPECT_EQ(picture->At(250, 128), ToColor32(Colors::Red));
}

}  // namespace
}  // namespace NORV
