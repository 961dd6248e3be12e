/*
 * Checks how remote pictures are uploaded, downloaded, shared between screens, replaced and
 * stored. A Viewer plays the part of a screen: it requests a picture by id and address, then
 * collects the sprites its player hands out. The content manager keeps an entry per id, which
 * IsRegistered looks up, and the tests let time pass to see when it goes. Catalogue pictures take
 * another way in, through Refresh, and are told apart by an image id.
 */
#include "backend/backend_fixture.h"
#include "backend/content/content_manager.h"
#include "backend/content/device_gallery_util.h"
#include "backend/data/extension_finder.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/render/texture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using namespace std::string_literals;

std::string Png(int width, int height = 2) {
    const std::vector<uint8_t> bytes = EncodePng(Bitmap(width, height));
    return {bytes.begin(), bytes.end()};
}

/// Two frames of one pixel, a tenth of a second each.
std::string Gif() {
    // The s suffix keeps the zero bytes; as plain C strings these literals would end at the first
    // one.
    const std::string frame =
        "\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"s;
    return "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"s + frame + frame + ";";
}

/// A screen that shows one remote picture.
struct Viewer : Owner {
    // The request leaves from the constructor and its callbacks hold this, so a Viewer must stay
    // where it was built.
    Viewer(std::string contentId, const std::string& url, bool replace = false) : id(std::move(contentId)) {
        const auto onAnswer = [this](bool success, const std::string&, RemoteContentPtr entry) {
            succeeded = success;
            if (!success) return;
            player = entry->GetContentPlayer();
            player->ApplyContent({this, [this](SpritePtr sprite) { shown.push_back(sprite); }});
        };
        (replace ? content->updateRemoteContentEvent : content->downloadRemoteContentEvent)(id, url, {this, onAnswer});
    }
    // Before an answer has come the player is still null, and the release then goes by the id
    // alone.
    void Close() { content->ReleaseContent(id, player); }
    int Width() const { return shown.empty() ? 0 : shown.back()->texture->Width(); }

    Asset<RemoteContentConfigData> content;
    std::string id;
    // Empty until an answer arrives, which tells silence from failure.
    std::optional<bool> succeeded;
    ContentPlayerPtr player;
    std::vector<SpritePtr> shown;
};

class RemoteContentTest : public BackendTest {
protected:
    RemoteContentTest() { SignIn(); }

    std::string Upload(const std::string& bytes) {
        std::string address;
        // The callback writes to a local variable, so the upload has to settle before Upload
        // returns. An upload that gets no answer gives an empty address.
        const UploadAction keep{ApplicationOwner(), [&](bool, const std::string& name) { address = name; }};
        Asset<UploadRemoteContentFileEvent>()->Raise({"me", "Velkor/Users/ProfileAvatars", "png", bytes, keep});
        Settle();
        return address;
    }
    static bool IsRegistered(const std::string& id) { return GetManager<ContentManager>()->CheckBeforeRelease(id); }
    static void Refresh(const std::string& itemId, const std::string& imageId, const std::string& url) {
        GetManager<ContentManager>()->AddAndUpdateRequiredCatalogImageData(
            {{.Id = itemId, .Images = {{imageId, "Required", "Thumbnail", url}}}});
    }
};

TEST_F(RemoteContentTest, UploadedPicturesDecodeOnAnotherDevice) {
    const std::string png = Upload(Png(5)), gif = Upload(Gif());
    // The new device has an empty data folder, so the pictures have to come from the server.
    LaunchOnAnotherDevice();
    Viewer still("still", png), animation("animation", gif);
    RunSeconds(0.5);
    EXPECT_EQ(still.Width(), 5);
    // Frames last a tenth of a second, so half a second goes round the two more than once. The
    // third sprite equals the first: a loop reuses its sprites.
    ASSERT_GE(animation.shown.size(), 3u);
    EXPECT_NE(animation.shown[0], animation.shown[1]);
    EXPECT_EQ(animation.shown[0], animation.shown[2]);

    animation.Close();
    const size_t framesShown = animation.shown.size();
    RunSeconds(0.5);
    EXPECT_EQ(animation.shown.size(), framesShown);
}

TEST_F(RemoteContentTest, ScreensShareAPictureUntilThirtySecondsAfterTheLastRelease) {
    const std::string url = Upload(Png(5));
    // The second address leads nowhere, yet the picture is shared, because the id alone decides
    // which entry is used.
    Viewer first("id", url), second("id", "another address");
    Settle();
    EXPECT_EQ(first.shown, second.shown);
    first.Close();
    second.Close();
    RunSeconds(29);
    // Arriving at 29 seconds, this viewer must call off the pending removal. Two seconds later the
    // thirty have passed and the entry is still there.
    Viewer third("id", url);
    RunSeconds(2);
    EXPECT_EQ(third.shown, first.shown);
    EXPECT_TRUE(IsRegistered("id"));
    third.Close();
    RunSeconds(31);
    EXPECT_FALSE(IsRegistered("id"));
}

TEST_F(RemoteContentTest, AnUpdateOutlivesTheOldPicturesCoolDown) {
    const std::string before = Upload(Png(5)), after = Upload(Png(9));
    Viewer old("id", before);
    Settle();
    old.Close();
    // The replacement takes over the id while the old picture's thirty seconds are running, and
    // their end must not remove the new entry.
    Viewer updated("id", after, true);
    RunSeconds(31);
    EXPECT_EQ(updated.Width(), 9);
    EXPECT_TRUE(IsRegistered("id"));
}

TEST_F(RemoteContentTest, ADownloadThatIsReleasedAnswersNobody) {
    Viewer viewer("id", Upload(Gif()));
    // The release comes before the download has settled. The viewer must then hear nothing at all,
    // not even a failure, and the id must be free.
    viewer.Close();
    Settle();
    EXPECT_EQ(viewer.succeeded, std::nullopt);
    EXPECT_FALSE(IsRegistered("id"));
}

TEST_F(RemoteContentTest, WhatIsNoSoundPictureOnTheWebFailsAndFreesItsId) {
    Files::WriteAtomically(services.Path() / "local.png", Png(5));
    // In turn: a good picture outside the web, a missing file, a PNG and a GIF cut short, a
    // picture 5000 pixels wide, and no address. They share one id, so an entry left behind by one
    // would disturb the next.
    for (const std::string& url :
         {"file://" + (services.Path() / "local.png").string(), services.Url() + "/files/none.png",
          Upload(Png(5).substr(0, 20)), Upload(Gif().substr(0, 30)), Upload(Png(5000, 1)), ""s}) {
        Viewer viewer("id", url);
        Settle();
        EXPECT_EQ(viewer.succeeded, false) << url;
        EXPECT_FALSE(IsRegistered("id"));
    }
}

TEST_F(RemoteContentTest, ACataloguePictureIsDownloadedOnlyWhenMissingOrChanged) {
    const std::string before = Upload(Png(5)), after = Upload(Png(9));
    Refresh("rim-1", "v1", before);
    // With an empty address the viewer waits for the catalogue's own download, which is still
    // under way.
    Viewer waiting("Thumbnail:rim-1", "");
    Settle();
    EXPECT_EQ(waiting.Width(), 5);

    // The image id decides, not the address: "v1" with a new address keeps the stored picture of
    // width 5, and "v2" fetches the one of width 9.
    for (const auto& [imageId, width] : {std::pair("v1", 5), {"v2", 9}}) {
        Launch();
        Refresh("rim-1", imageId, after);
        Settle();
        Viewer viewer("Thumbnail:rim-1", "");
        Settle();
        EXPECT_EQ(viewer.Width(), width);
    }
    EXPECT_EQ(Preferences::GetString("InventoryImages"), R"({"Thumbnail":{"rim-1":"v2"},"Screenshot":{}})");
}

TEST_F(RemoteContentTest, ACataloguePictureCannotChooseWhereItIsStored) {
    const std::string url = Upload(Png(5));
    // Neither an item id nor the end of an address may lead out of the picture folder. Both are
    // refused, hence two log entries and nothing saved.
    Refresh("../escaped", "v1", url);
    Refresh("rim-1", "v1", url + "?x=./../../escaped");
    Settle();
    EXPECT_EQ(log.Count("plain file name"), 2);
    EXPECT_FALSE(log.Contains("Sprite saved to disk"));
}

TEST(ExtensionFinderTest, TellsTypesByTheirFirstBytes) {
    // Pads with spaces so that the svg tag starts exactly at tagOffset; the opening "<?xml" takes
    // up 5 characters. A tag at 1023 is still found, one at 1024 is not.
    const auto xml = [](size_t tagOffset) { return "<?xml" + std::string(tagOffset - 5, ' ') + "<svg>"; };
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},          {"\xFF", ""},      {"\xFF\xD8", "jpg"},  {"\x89PNG", ""},    {Png(1), "png"},
        {"II*\0"s, "tif"}, {"MM\0*"s, "tif"}, {"\x78\x9C", "svga"}, {xml(1023), "svg"}, {xml(1024), ""},
        {"RIFF", ""},      {"<SVG>", "svg"},  {"BM", "bmp"},        {"GIF89a", "gif"},
    };
    for (const auto& [bytes, type] : cases) EXPECT_EQ(ExtensionFinder::TryGetExtension(bytes).value_or(""), type);
}

TEST(DeviceGalleryUtilTest, ShrinksOnlyWhatIsTooLarge) {
    // The longer side is brought down to the limit and the other follows: 1024 by 256 is halved to
    // 512 by 128. A smaller picture is not enlarged.
    for (const auto& [width, height, expected] : {std::tuple(1024, 256, std::pair(512, 128)), {300, 300, {300, 300}}}) {
        const TexturePtr texture = Texture::Create(Bitmap(width, height));
        DeviceGalleryUtil::ResizeTexture(*texture, 512);
        EXPECT_EQ(std::pair(texture->Width(), texture->Height()), expected);
    }
}

}  // namespace
}  // namespace NORV::Testing
