/*
 * Lets the player choose a picture from the gallery folders and cut a square out of one, each in a
 * system sheet. `PickPicture` lists the files, fills a grid with thumbnails loaded in jobs, and
 * answers with a path, or with an empty string on cancel. `LoadPicture` decodes a path into a
 * bitmap within a size limit and serves the thumbnails as well. `CropSquare` shows a bitmap in a
 * `CropView`, whose centre and side follow dragging and the wheel until `Cut` copies that square.
 * Both shrinking and cutting end in `Scaled`.
 */
#include "platform/phone/gallery.h"

#include <cstdlib>

#include "platform/base/files.h"
#include "platform/base/jobs.h"
#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"
#include "platform/render/texture.h"

namespace NORV::Gallery {
namespace {

constexpr float AreaHeight = 560;
constexpr int Columns = 4;
constexpr int ThumbnailSide = 256;
constexpr size_t MaxPictures = 60;

std::vector<Files::Path> Folders() {
    std::vector<Files::Path> folders = {Files::DataFolder() / "gallery"};
    // Without `HOME` only the data folder's gallery is searched. `PickPicture` names the last
    // folder of this list in its empty message, so the list must never be empty.
    if (const char* home = std::getenv("HOME")) folders.push_back(Files::Path(home) / "Pictures");
    return folders;
}

/// The newest first.
std::vector<Files::Path> FindPictures() {
    std::vector<Files::Path> pictures;
    for (const Files::Path& folder : Folders()) {
        for (const Files::Path& file : Files::List(folder)) {
            // Lower case lets "PHOTO.JPG" match as well.
            const std::string kind = ToLower(file.extension().string());
            if (kind == ".png" || kind == ".jpg" || kind == ".jpeg" || kind == ".gif") pictures.push_back(file);
        }
    }
    // The projection compares write times, and `greater` puts the latest first. Sorting must
    // precede the cut below, so that the oldest pictures are the ones left out.
    std::ranges::sort(pictures, std::greater(), [](const Files::Path& file) { return last_write_time(file); });
    // The minimum matters for short lists: resizing 5 pictures to 60 would add 55 empty paths.
    pictures.resize(std::min(pictures.size(), MaxPictures));
    return pictures;
}

/// Halving first averages the pixels that plain scaling would skip.
Bitmap Scaled(Bitmap picture, int width, int height) {
    while (picture.width >= 2 * width && picture.height >= 2 * height) picture = picture.Halved();
    // Halving stops once either side is less than twice its target. For 256 by 192, a picture of
    // 4000 by 3000 is halved to 500 by 375, and this step does the rest.
    return picture.Resized(width, height);
}

SceneObject& AddGrid(SceneObject& viewport) {
    constexpr float Gap = 8;
    SceneObject& content = *viewport.CreateChild("Pictures");
    RectTransform& rectangle = RectTransform::Of(content);
    rectangle.Pin({0.5f, 1});
    rectangle.SetWidth(SystemSheet::ContentWidth);
    const Ref<GridLayout> grid = content.AddComponent<GridLayout>();
    grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, Columns);
    grid->SetCellSize({0, SystemSheet::ContentWidth / Columns});
    grid->SetSpacing(Vector2(Gap));
    viewport.AddComponent<ScrollView>()->content = &rectangle;
    return content;
}

// Returns the button at once, while the picture is still loading, so a cell can be chosen before
// its image appears.
Ref<Button> AddThumbnail(SceneObject& grid, const std::string& path) {
    SceneObject& cell = *grid.CreateChild(Files::Path(path).filename());
    const Ref<Image> image = cell.AddComponent<Image>();
    image->SetFit(ImageFit::Cover);
    image->SetRaycastTarget(true);
    // Both lambdas copy their captures, so the bitmap passes from the job to `show` through this
    // shared holder. It stays empty when the file cannot be decoded, and the cell then keeps its
    // image without a texture.
    const auto picture = std::make_shared<std::optional<Bitmap>>();
    const auto show = [=] {
        if (*picture) image->SetTexture(Texture::Create(std::move(**picture)));
    };
    Jobs::Run([=] { *picture = LoadPicture(path, ThumbnailSide); }, {image, show});
    return cell.AddComponent<Button>();
}

/// Shows the chosen square of a picture. Dragging moves it and the wheel zooms.
class CropView : public Component, public DragHandler, public WheelHandler {
public:
    explicit CropView(Bitmap picture) : m_Picture(std::move(picture)), m_Side(LargestSide()), m_Centre(Size() / 2.0f) {}

    // Copies the chosen square out of the full picture and scales it to `side`. At first an 800 by
    // 600 picture has side 600 and centre (400, 300), so the corner is (100, 0) and columns 100 to
    // 699 are copied. The clamp in `Refresh` keeps these reads inside the picture; rounding side
    // and corner down cannot push them past its edge.
    Bitmap Cut(int side) const {
        const int length = static_cast<int>(m_Side);
        const Vector2Int corner(m_Centre - m_Side / 2);
        Bitmap square(length, length);
        for (int y = 0; y < length; ++y) {
            for (int x = 0; x < length; ++x) square.At(x, y) = m_Picture.At(corner.x + x, corner.y + y);
        }
        return Scaled(std::move(square), side, side);
    }

    void OnDrag(const PointerEvent& event) override {
        // Converts the movement on screen to picture pixels. With a side of 600 shown 560 wide, a
        // drag of 56 moves the centre by 60. It is subtracted because the picture follows the
        // pointer, so the chosen square moves the other way.
        m_Centre -= event.delta * m_Side / m_Image->Rectangle().WorldRect().width;
        Refresh();
    }

    void OnWheel(float notches) override {
        constexpr float ZoomStep = 0.9f, MaxZoom = 6;
        // One notch up shrinks the square to 0.9 of its side, from 600 to 540, which zooms in. The
        // side stays between a sixth of the largest square and the whole of it, here 100 to 600,
        // and never falls below one pixel.
        m_Side = Clamp(m_Side * std::pow(ZoomStep, notches), std::max(1.0f, LargestSide() / MaxZoom), LargestSide());
        Refresh();
    }

protected:
    void OnCreate() override {
        // The image must exist before `Refresh`, which sets its visible part.
        m_Image = Object().AddComponent<Image>();
        m_Image->SetTexture(Texture::Create(m_Picture, TextureSettings::Mipmapped()));
        m_Image->SetRaycastTarget(true);
        m_Image->Rectangle().SetSize(Vector2(AreaHeight));
        Refresh();
    }

private:
    Vector2 Size() const { return {m_Picture.width, m_Picture.height}; }
    float LargestSide() const { return std::min(Size().x, Size().y); }

    // Brings the centre back so that the whole square lies inside the picture, then shows that
    // part. For 800 by 600 with side 600, x may run from 300 to 500 while y stays at 300; centred,
    // the shown range is 0.125 to 0.875 across and 0 to 1 down. Each change of side or centre must
    // end here, as `Cut` relies on the clamp.
    void Refresh() {
        const Vector2 half(m_Side / 2);
        m_Centre = glm::clamp(m_Centre, half, Size() - half);
        m_Image->SetUvRect(Rect::FromCorners((m_Centre - half) / Size(), (m_Centre + half) / Size()));
    }

    // Must stay declared before the side and the centre: members are initialised in this order,
    // and both of those are computed from the picture's size.
    Bitmap m_Picture;
    /// In the picture's pixels.
    float m_Side;
    Vector2 m_Centre;
    Ref<Image> m_Image;
};

}  // namespace

void PickPicture(Action<const std::string&> onPicked) {
    const Ref<SystemSheet> sheet = SystemSheet::Open("GallerySheet", "Phone Gallery");
    sheet->AddButton("Phone Cancel", [onPicked] { onPicked(""); });
    const std::vector<Files::Path> pictures = FindPictures();
    if (pictures.empty()) return sheet->AddMessage(Localized("Phone Gallery Empty", Folders().back().string()));

    SceneObject& grid = AddGrid(sheet->AddArea("Viewport", AreaHeight));
    // Each path is converted to a string of its own, which the click action then captures by
    // value, so it outlives this loop and the list.
    for (const std::string path : pictures) {
        AddThumbnail(grid, path)->onClick.Add(sheet, [=] {
            // The sheet closes before the answer, so a callback that opens another sheet does so
            // after this one has been told to close.
            sheet->Close();
            onPicked(path);
        });
    }
}

// Gives nothing when the picture cannot be decoded, and only the first frame of a GIF. A picture
// already within `maxSide` is returned at its own size, never enlarged.
std::optional<Bitmap> LoadPicture(const std::string& path, int maxSide) {
    const std::string content = Files::Read(path).value_or("");
    std::vector<uint8_t> bytes(content.begin(), content.end());
    std::optional<Bitmap> picture;
    if (!GifDecoder::IsGif(bytes)) {
        picture = DecodeImage(bytes);
    } else if (auto frame = GifDecoder(std::move(bytes)).NextFrame()) {
        picture = std::move(frame->picture);
    }
    // No picture counts as length 0, so the next line returns the empty result before anything
    // divides by it.
    const int longerSide = picture ? std::max(picture->width, picture->height) : 0;
    if (longerSide <= maxSide) return picture;
    // Keeps the proportions: with a limit of 256, 4000 by 3000 becomes 256 by 192. The minimum of
    // 1 saves very thin pictures, as 4000 by 10 would otherwise round to a height of 0.
    const auto shrunk = [&](int side) { return std::max(1, side * maxSide / longerSide); };
    return Scaled(*picture, shrunk(picture->width), shrunk(picture->height));
}

void CropSquare(Bitmap picture, int side, Action<const Bitmap*> onCropped) {
    // An empty picture has no square to choose, so the answer comes at once and no sheet opens.
    if (picture.IsEmpty()) return onCropped(nullptr);
    const Ref<SystemSheet> sheet = SystemSheet::Open("CropSheet", "Phone Crop");
    sheet->AddMessage(Localized("Phone Crop Help"));
    const auto view =
        sheet->AddArea("Frame", AreaHeight).CreateChild("Crop")->AddComponent<CropView>(std::move(picture));
    sheet->AddButton("Phone Cancel", [onCropped] { onCropped(nullptr); });
    sheet->AddButton("Phone Done", [=] {
        // The square lives only until this action ends, so the receiver must copy the bitmap if it
        // wants to keep it.
        const Bitmap square = view->Cut(side);
        onCropped(&square);
    });
}

}  // namespace NORV::Gallery
