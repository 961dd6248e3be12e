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
    std::vector<PermissionAnswer> answers;
    const auto request = [&](const std::string& lines) {
        Permissions::Request(Permission::Photos, {this, [&](PermissionAnswer answer) { answers.push_back(answer); }});
        Play(lines);
    };
    request("tap \"Phone Deny\"");
    request("tap \"Phone Never\"");
    request("wait 0.1");
    Permissions::OpenAppSettings();
    Play("tap \"Phone Reset Permissions\"");
    request("expect fits\ntap \"Phone Allow\"");

    using enum PermissionAnswer;
    EXPECT_EQ(answers, (std::vector{Denied, DeniedAndDontAskAgain, DeniedAndDontAskAgain, Granted}));
    Restart();
    EXPECT_TRUE(Permissions::IsGranted(Permission::Photos));
    EXPECT_FALSE(Permissions::IsGranted(Permission::Microphone));
}

TEST_F(PhoneServicesTest, TheSameNameAndPassPhraseGiveTheSameStoreAccount) {
    const auto codeOf = [&](const std::string& name, const std::string& passPhrase) {
        StoreAccount::Authenticate({});
        Play("tap \"Phone Name\"\ntype \"" + name + "\"\ntap \"Phone Pass Phrase\"\ntype \"" + passPhrase +
             "\"\ntap \"Phone Continue\"");
        return StoreAccount::ServerCode();
    };
    const std::string code = codeOf("Noor", "sand dunes");
    EXPECT_EQ(codeOf("noor", "sand dunes"), code);
    EXPECT_NE(codeOf("Noor", "sand storm"), code);
}

TEST_F(PhoneServicesTest, APictureIsPickedShrunkAndCroppedWhereThePlayerDraggedIt) {
    const auto png = EncodePng(TexturePainter(900, 300, Colors::Blue).Box({0, 0, 320, 300}, Colors::Red).Finish());
    Files::WriteAtomically(Files::DataFolder() / "gallery/flag.png", std::string(png.begin(), png.end()));
    std::optional<Bitmap> picture;
    Gallery::PickPicture({this, [&](const std::string& path) { picture = Gallery::LoadPicture(path, 300); }});
    Play("tap flag.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height, 100);

    Gallery::CropSquare(*picture, 256, {this, [&](const Bitmap* square) { picture = *square; }});
    Play("drag Crop 600 0\ndrag Crop 600 0\ntap \"Phone Done\"");
    EXPECT_EQ(picture->width, 256);
    EXPECT_EQ(picture->At(250, 128), ToColor32(Colors::Red));
}

}  // namespace
}  // namespace NORV
