/*
 * Builds small interfaces in code under one canvas and checks them in three ways: by reading
 * rectangles and values, by injecting input and running frames, and by taking screenshots of an
 * offscreen window. The fixture creates the canvas and offers helpers for boxes, scroll views,
 * swipes and key presses, and most tests are made of these. Input takes effect when a frame runs,
 * while layout is up to date as soon as it is read. Language, time scale and screen size are
 * shared by the whole process, so a test that changes them must not leave them to the next one.
 */
#include "platform/canvas/canvas.h"

#include <gtest/gtest.h>

#include "platform/canvas/canvas_batch.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "platform/render/texture_painter.h"
#include "platform/render/window.h"
#include "support/frames.h"

namespace NORV {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

/// Writes down the pointer events it gets, and marks the first frame that follows a press.
class TouchRecorder : public Component, public PressHandler, public DragHandler, public HoverHandler {
public:
    void OnPointerEnter(const PointerEvent&) override { notes += "enter "; }
    void OnPointerExit(const PointerEvent&) override { notes += "exit "; }
    void OnPointerDown(const PointerEvent& event) override { notes += fmt::format("down{} ", event.pointerId); }
    void OnPointerUp(const PointerEvent&) override { notes += "up "; }
    void OnPointerClick(const PointerEvent&) override { notes += "click "; }
    void OnBeginDrag(const PointerEvent&) override { notes += "begin "; }
    // Adds up the movement instead of noting it, because the number of drag events depends on how
    // many frames a gesture takes.
    void OnDrag(const PointerEvent& event) override { dragged += event.delta; }
    void OnEndDrag(const PointerEvent&) override { notes += "end "; }

    std::string notes;
    Vector2 dragged;

protected:
    void OnFrame() override {
        // Holds only while the press of pointer 3 is the latest note. The appended word makes the
        // condition false again, so later frames add nothing, and its place in the notes tells
        // whether the press arrived before or after this component's frame.
        if (notes.ends_with("down3 ")) notes += "frame ";
    }
};

/// On a screen on which a canvas unit is a pixel.
class CanvasTest : public testing::Test, public Owner {
protected:
    CanvasTest() {
        // At 1920 by 1080 the canvas scale is 1, which lets the tests use the same numbers for
        // units and for injected pointer positions. Tests that open a smaller window have to
        // convert.
        Screen::SetSize(1920, 1080);
        root->AddComponent<Canvas>();
    }
    // The language outlives the fixture, and Arabic mirrors the whole layout, so a test that ended
    // in Arabic would move the boxes of the next one.
    ~CanvasTest() override { Localization::SetLanguage("en"); }

    /// A box that takes touches, placed from its parent's bottom left corner.
    static SceneObject& AddBox(SceneObject& parent, Rect rect) {
        // The order of the children matters to the tests: a box added later lies over its earlier
        // siblings, both in the picture and for touches.
        SceneObject& box = *parent.CreateChild("Box");
        box.AddComponent<Image>()->SetRaycastTarget(true);
        RectTransform::Of(box).Pin({0, 0}, rect.Min());
        RectTransform::Of(box).SetSize(rect.Size());
        return box;
    }

    template <class View>
    Ref<View> AddScrolling() {
        SceneObject& viewport = AddBox(*root, {0, 0, 400, 500});
        viewport.AddComponent<RectMask>();
        const Ref<View> view = viewport.AddComponent<View>();
        view->content = &RectTransform::Of(*viewport.CreateChild("Content"));
        // The flag picks the edge to hang from. A vertical view gives anchors (0, 1) to (1, 1),
        // which stretch the content across the top; otherwise they are (0, 0) to (0, 1), which
        // stretch it along the starting side. The flag is read here once, so a test that changes
        // the direction afterwards must set the anchors again.
        view->content->SetAnchors({0, view->vertical}, {view->vertical, 1});
        view->content->SetPivot({0, 1});
        return view;
    }

    // Moves in five steps with a frame after each, so that the drag is seen as a movement over
    // time and can leave a speed behind. The fifth step lands exactly on the end point. With equal
    // points the pointer does not move and the gesture is a tap, which is how many tests click.
    static void Swipe(Vector2 from, Vector2 to) {
        Input::Inject::PointerDown(0, from);
        for (int step = 1; step <= 5; ++step) {
            Input::Inject::PointerMove(0, Lerp(from, to, step / 5.0f));
            RunFrames();
        }
        Input::Inject::PointerUp(0, to);
        RunFrames();
    }

    // Queues both changes without running a frame. Several presses and pieces of text can
    // therefore wait together and be handled in their order by the caller's next frame.
    static void Press(Key key) {
        Input::Inject::KeyChange(key, true);
        Input::Inject::KeyChange(key, false);
    }

    // Initialised before the constructor's body runs, which already adds the canvas to it.
    Ref<SceneObject> root = SceneObject::Create("Canvas");
};

TEST_F(CanvasTest, TheScreenMeasuresAtLeastTheReferenceSize) {
    const struct {
        int width, height;
        Vector2 units;
    } screens[] = {
        {1920, 1080, {1920, 1080}}, {2400, 1080, {2400, 1080}}, {1024, 768, {1920, 1440}}, {960, 540, {1920, 1080}}};
    // The scale is the smaller of the two ratios to 1920 by 1080, so neither side measures less
    // than its reference. For 1024 by 768 the ratios are 0.533 and 0.711; dividing by 0.533 gives
    // 1920 by 1440 units. The world rectangle stays in pixels.
    for (const auto& [width, height, units] : screens) {
        Screen::SetSize(width, height);
        EXPECT_NEAR(Distance(Canvas::ScreenSize(), units), 0, 0.01f) << width << "x" << height;
        EXPECT_EQ(RectTransform::Of(*root).WorldRect(), (Rect{0, 0, float(width), float(height)}));
    }
}

TEST_F(CanvasTest, ARowSharesItsRoomAndIsMirroredForArabic) {
    SceneObject& row = AddBox(*root, {0, 0, 1000, 100});
    const auto layout = row.AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    layout->SetSpacing(20);
    layout->SetPadding({.left = 30});
    RectTransform& fixed = RectTransform::Of(AddBox(row, {0, 0, 200, 50}));
    SceneObject& hidden = AddBox(row, {0, 0, 100, 50});
    RectTransform& growing = RectTransform::Of(*row.CreateChild("Growing"));
    growing.EditHints().grow = 1;
    // No frame has run, so reading the width must bring the layout up to date. Of 1000 units, 30
    // go to the padding, 200 and 100 to the two fixed boxes and 2 * 20 to the gaps, which leaves
    // 630.
    EXPECT_EQ(growing.Width(), 630);
    hidden.SetActive(false);
    // A hidden child gives back its gap together with its width: 630 + 100 + 20 = 750.
    EXPECT_EQ(growing.Width(), 750);
    EXPECT_EQ(fixed.WorldRect(), (Rect{30, 25, 200, 50}));

    Localization::SetLanguage("ar");
    // The row itself moves to the right end of the 1920 wide screen, from 920 to 1920, and its
    // starting padding now counts from there: 1920 - 30 - 200 = 1690.
    EXPECT_EQ(fixed.WorldRect(), (Rect{1690, 25, 200, 50}));
    fixed.SetWorldPosition({500, 40});
    EXPECT_EQ(fixed.WorldPosition(), Vector2(500, 40));
    fixed.SetAnchoredPosition({});
    RectTransform::Of(row).SetFlow(Flow::LeftToRight);
    // The flow set on the row turns only what is inside it. The row keeps its mirrored place at
    // 920, and its first child starts 30 after that edge.
    EXPECT_EQ(fixed.WorldRect().x, 950);
}

TEST_F(CanvasTest, AGridFillsRowByRowAndARingSharesItsArc) {
    SceneObject& grid = AddBox(*root, {0, 0, 400, 400});
    const auto cells = grid.AddComponent<GridLayout>();
    cells->SetCellSize({100, 50});
    cells->SetSpacing({10, 20});
    cells->SetConstraint(GridLayout::Constraint::FixedColumnCount, 3);
    for (int cell = 0; cell < 5; ++cell) RectTransform::Of(*grid.CreateChild("Cell"));
    const auto cellRect = [&](int index) { return RectTransform::Of(*grid.Child(index)).WorldRect(); };
    // Rows are filled from the top, while y counts from the bottom: 400 - 50 = 350 for the first
    // row and 350 - 20 - 50 = 280 for the second. The third column starts at 2 * (100 + 10) = 220,
    // and index 3 wraps to a new row.
    EXPECT_EQ(cellRect(0), (Rect{0, 350, 100, 50}));
    EXPECT_EQ(cellRect(2), (Rect{220, 350, 100, 50}));
    EXPECT_EQ(cellRect(3), (Rect{0, 280, 100, 50}));

    SceneObject& ring = AddBox(*root, {1000, 500, 200, 200});
    // Four children on a full circle stand 360 / 4 = 90 degrees apart. Dividing by the three gaps
    // between them would put the last one on top of the first. The ring's centre is (1100, 600),
    // so the first stands at (1200, 600).
    ring.AddComponent<RadialLayout>()->SetSettings({.distance = 100, .minAngle = 0, .maxAngle = 360});
    for (int spoke = 0; spoke < 4; ++spoke) AddBox(ring, {0, 0, 10, 10});
    const auto spokeAt = [&](int index) { return RectTransform::Of(*ring.Child(index)).WorldRect().Center(); };
    EXPECT_NEAR(Distance(spokeAt(0), {1200, 600}), 0, 0.01f);
    EXPECT_NEAR(Distance(spokeAt(1), {1100, 700}), 0, 0.01f) << "counter-clockwise from the right";
    EXPECT_NEAR(Distance(spokeAt(2), {1000, 600}), 0, 0.01f);
}

TEST_F(CanvasTest, ATurnedRectangleMapsPointsBothWaysAlsoWhenMirrored) {
    RectTransform& dial = RectTransform::Of(AddBox(*root, {800, 400, 200, 100}));
    dial.SetPivot({0.5f, 0.5f});
    RectTransform& needle = RectTransform::Of(AddBox(dial.Object(), {0, 0, 100, 10}));
    needle.SetRotation(-30);
    // Angles are read back within one turn: -30 becomes 330, and 90 + 720 becomes 90.
    EXPECT_NEAR(needle.Rotation(), 330, 1e-3f);
    needle.SetRotation(90 + 720);
    EXPECT_NEAR(needle.Rotation(), 90, 1e-3f);

    dial.SetRotation(90);
    dial.SetScale(2);
    // Local x runs up the screen, at twice the size.
    const Vector2 upwards = dial.WorldPosition() + Vector2(0, 20);
    EXPECT_NEAR(Distance(dial.LocalToWorld().Point({10, 0}), upwards), 0, 1e-3f);
    EXPECT_NEAR(Distance(dial.ScreenToLocal(upwards), {10, 0}), 0, 1e-3f);
    // The needle is turned inside a dial that is itself turned and scaled, so the way there and
    // back passes through both parts of the matrix and its inverse.
    const Vector2 inDial = dial.ScreenToLocal(needle.WorldPosition());
    EXPECT_NEAR(Distance(dial.LocalToWorld().Point(inDial), needle.WorldPosition()), 0, 1e-3f);

    Localization::SetLanguage("ar");
    // Mirroring swaps places, not directions of rotation. If the matrix itself were flipped, local
    // x would run down the screen here.
    EXPECT_NEAR(Distance(dial.LocalToWorld().Point({10, 0}), dial.WorldPosition() + Vector2(0, 20)), 0, 1e-3f)
        << "turned the same way";

    RectTransform& band = RectTransform::Of(*root->CreateChild("Band"));
    band.SetAnchors({0, 0}, {1, 1});
    // The anchors tie both edges to the 1920 by 1080 parent. A height set on top of that must read
    // back as given, and the other axis must go on following the parent.
    band.SetHeight(100);
    EXPECT_EQ(band.Height(), 100);
    EXPECT_EQ(band.Width(), 1920);
}

TEST_F(CanvasTest, AColumnKnowsItsHeightAsSoonAsItsTextIsSet) {
    SceneObject& column = *root->CreateChild("Column");
    RectTransform::Of(column).Pin({0, 1});
    RectTransform::Of(column).SetWidth(400);
    const auto layout = column.AddComponent<LinearLayout>(LinearLayout::Direction::Column);
    layout->SetSpacing(10);
    layout->SetPadding({.top = 20, .bottom = 5});
    RectTransform::Of(*column.CreateChild("Short")).SetHeight(75);
    RectTransform::Of(*column.CreateChild("Tall")).SetHeight(125);
    const Ref<Text> text = column.CreateChild("Text")->AddComponent<Text>();
    text->SetText("One line");
    const float oneLine = RectTransform::Of(column).Height();
    // Top padding, both fixed heights, a gap after each of them, the text at the full width of 400
    // and the bottom padding. The text is the only part that is not known beforehand, so it is
    // asked for its own height.
    EXPECT_NEAR(oneLine, 20 + 75 + 10 + 125 + 10 + text->PreferredHeight(400) + 5, 0.01f);
    text->SetText("A text long enough to take a second line, and a third one, at this width of the column");
    // A second line adds at least about one font size, which makes this bound independent of the
    // exact metrics of the font.
    EXPECT_GT(RectTransform::Of(column).Height(), oneLine + text->FontSize());

    SceneObject& row = AddBox(*root, {0, 0, 1000, 100});
    row.AddComponent<LinearLayout>(LinearLayout::Direction::Row)->SetForceExpand(true);
    RectTransform& narrow = RectTransform::Of(AddBox(row, {0, 0, 100, 50}));
    RectTransform& wide = RectTransform::Of(AddBox(row, {0, 0, 200, 50}));
    // Expansion shares the row evenly, whatever widths the boxes had: 100 and 200 both become 500.
    EXPECT_NEAR(narrow.Width() + wide.Width(), 1000, 0.01f);
    EXPECT_NEAR(narrow.Width(), wide.Width(), 0.01f);
}

TEST_F(CanvasTest, ATextShrinksBeforeItOverflows) {
    const Ref<Text> text = root->CreateChild("Label")->AddComponent<Text>();
    text->SetText("Championship");
    // Four fifths of the natural width is too narrow at the full font size. It fits once a minimum
    // size permits shrinking, which is what the next lines switch on.
    text->Rectangle().SetSize({text->PreferredWidth() * 0.8f, 40});
    EXPECT_TRUE(text->Overflows());
    text->SetMinFontSize(20);
    EXPECT_FALSE(text->Overflows());
}

TEST_F(CanvasTest, TwoButtonsAreHeldAtOnceAndAHiddenOneIsReleased) {
    const Ref<Button> gas = AddBox(*root, {0, 0, 100, 100}).AddComponent<Button>();
    const Ref<Button> left = AddBox(*root, {200, 0, 100, 100}).AddComponent<Button>();
    int clicks = 0;
    gas->onClick.Add(this, [&] { ++clicks; });
    left->onClick.Add(this, [&] { ++clicks; });
    // Two pointer ids stand for two fingers. Each button has to remember its own pointer, or the
    // second press would release the first.
    Input::Inject::PointerDown(1, {50, 50});
    Input::Inject::PointerDown(2, {250, 50});
    RunFrames();
    EXPECT_TRUE(gas->IsPressed() && left->IsPressed());

    gas->Object().SetActive(false);
    // The frame with the button hidden is what drops the press. Showing the button again must not
    // revive it, so the lift of finger 1 over the same spot is no click either.
    RunFrames();
    gas->Object().SetActive(true);
    EXPECT_FALSE(gas->IsPressed());
    Input::Inject::PointerUp(1, {50, 50});
    // Loss of focus ends the press of finger 2, whose lift is never injected. It counts as a
    // cancel and not as a lift, so the click count stays at 0.
    Input::Inject::Focus(false);
    RunFrames();
    EXPECT_FALSE(left->IsPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasTest, ControlsKeepTheirValuesInRangeAndNotifyOnlyOfChanges) {
    const Ref<Slider> slider = AddBox(*root, {0, 0, 400, 40}).AddComponent<Slider>();
    slider->SetRange(0, 10);
    std::vector<float> heard;
    slider->onValueChanged.Add(this, [&](float value) { heard.push_back(value); });
    const struct {
        float set;
        bool wholeNumbers;
        float kept;
    } values[] = {{4.5f, false, 4.5f}, {15, false, 10}, {-3, false, 0}, {NAN, false, 0}, {6.6f, true, 7}};
    for (const auto& [set, wholeNumbers, kept] : values) {
        slider->wholeNumbers = wholeNumbers;
        slider->SetValue(set);
        EXPECT_EQ(slider->Value(), kept) << set;
    }
    EXPECT_EQ(heard, (std::vector<float>{4.5f, 10, 0, 7})) << "not-a-number changed nothing after 0";
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(heard.size(), 4);
    const Ref<Image> bar = AddBox(*root, {0, 100, 400, 40}).GetComponent<Image>();
    // A fill has no earlier value worth keeping, so not-a-number is read as empty here, unlike in
    // the slider.
    bar->SetFillAmount(NAN);
    EXPECT_EQ(bar->FillAmount(), 0);

    const Ref<ToggleGroup> group = root->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> tabs;
    for (int tab = 0; tab < 3; ++tab) {
        tabs.push_back(AddBox(*root, {tab * 100.f, 200, 100, 100}).AddComponent<Toggle>());
        tabs.back()->SetGroup(group);
    }
    tabs[0]->SetIsOn(true);
    // A tap in the middle of the second tab, which spans 100 to 200 across and 200 to 300 up.
    // Switching it on must switch the first one off through their group.
    Swipe({150, 250}, {150, 250});
    EXPECT_EQ(group->ActiveToggle().Get(), tabs[1].Get());
    EXPECT_FALSE(tabs[0]->IsOn());
    Swipe({150, 250}, {150, 250});
    EXPECT_TRUE(tabs[1]->IsOn()) << "the chosen tab stays on";

    const Ref<Button> button = AddBox(*root, {0, 400, 100, 100}).AddComponent<Button>();
    std::string clicks;
    // Handlers are registered under an owner and removed by it. The first click adds "12", the
    // second only "2" after the first owner's handlers are gone, and the third nothing, since a
    // group above the button blocks it.
    const Owner first, second;
    button->onClick.Add(&first, [&] { clicks += '1'; });
    button->onClick.Add(&second, [&] { clicks += '2'; });
    button->Click();
    button->onClick.RemoveAll(&first);
    button->Click();
    root->AddComponent<CanvasGroup>()->SetInteractable(false);
    button->Click();
    EXPECT_EQ(clicks, "122");
}

TEST_F(CanvasTest, ATouchStaysWithWhatItPressedAndArrivesBeforeTheFrame) {
    const Ref<TouchRecorder> pressed = AddBox(*root, {0, 0, 100, 100}).AddComponent<TouchRecorder>();
    const Ref<TouchRecorder> other = AddBox(*root, {300, 0, 100, 100}).AddComponent<TouchRecorder>();
    Input::Inject::PointerDown(3, {50, 50});
    RunFrames();
    EXPECT_EQ(pressed->notes, "down3 frame ") << "the frame already knows of the press";
    // The steps of 60 lead from 50 to 350. The first one already leaves the pressed box, and the
    // last ends over the other box, yet the drag and the release belong to where the touch began.
    for (int step = 1; step <= 5; ++step) {
        Input::Inject::PointerMove(3, {50 + step * 60.f, 50});
        RunFrames();
    }
    Input::Inject::PointerUp(3, {350, 50});
    RunFrames();
    EXPECT_EQ(pressed->notes, "down3 frame begin up end ") << "no click, since it ended elsewhere";
    EXPECT_EQ(pressed->dragged, Vector2(300, 0));
    EXPECT_EQ(other->notes, "");

    // Counted before the cover exists, so that the check does not depend on what else lies under
    // the point. The front of the list is the topmost object.
    const std::vector<Ref<SceneObject>> hits = Pointers::HitAll({50, 50});
    SceneObject& cover = AddBox(*root, {0, 0, 200, 200});
    ASSERT_EQ(Pointers::HitAll({50, 50}).size(), hits.size() + 1);
    EXPECT_EQ(Pointers::HitAll({50, 50}).front().Get(), &cover);
    // A picture whose left half is see-through lets touches through there.
    Bitmap halves(2, 1, {255, 255, 255, 255});
    // The two pixels are stretched over a cover 200 wide, so the transparent one spans x from 0 to
    // 100. With a threshold of 0.5 the point at 50 falls through to the box below, while the one
    // at 150 is stopped.
    halves.At(0, 0).a = 0;
    cover.GetComponent<Image>()->SetSprite(Sprite::Create(Texture::Create(halves)));
    cover.GetComponent<Image>()->SetAlphaHitThreshold(0.5f);
    EXPECT_EQ(Pointers::Hit({50, 50}).Get(), &pressed->Object());
    EXPECT_EQ(Pointers::Hit({150, 50}).Get(), &cover);
}

TEST_F(CanvasTest, ADropDownShowsItsChoiceAndTakesAnotherFromItsList) {
    SceneObject& box = AddBox(*root, {100, 800, 300, 60});
    const Ref<Dropdown> choice = box.AddComponent<Dropdown>();
    choice->caption = box.CreateChild("Caption")->AddComponent<Text>();
    choice->popup = box.CreateChild("Popup", false);
    RectTransform::Of(*choice->popup).SetHeight(300);
    choice->popup->AddComponent<LinearLayout>(LinearLayout::Direction::Column);
    choice->optionParent = choice->popup;
    // Runs for an option's object to give it its looks. The image makes it touchable, and the
    // toggle's label is where the text of the option goes.
    choice->buildOption = [](SceneObject& option) {
        RectTransform::Of(option).SetHeight(100);
        option.AddComponent<Image>()->SetRaycastTarget(true);
        option.AddComponent<Toggle>()->label = option.CreateChild("Label")->AddComponent<Text>();
    };
    std::vector<int> heard;
    choice->onValueChanged.Add(this, [&](int value) { heard.push_back(value); });
    choice->SetOptions({"Low", "Medium", "High"});
    // Out of range values are clamped: with three options, 7 becomes index 2. The handler was
    // added before the options were set, and its record starts with this 2, so setting the options
    // sends no notice.
    choice->SetValue(7);
    EXPECT_EQ(choice->Value(), 2);
    EXPECT_EQ(choice->caption->GetText(), "High");

    Swipe({250, 830}, {250, 830});
    ASSERT_TRUE(choice->popup->IsActiveSelf());
    // The rectangle is read only after the list has opened, because the options get their places
    // in it then.
    const Rect second = RectTransform::Of(*choice->optionParent->Child(1)).WorldRect();
    EXPECT_LT(second.Max().y, 800.5f) << "the list opens below";
    Swipe(second.Center(), second.Center());
    EXPECT_FALSE(choice->popup->IsActiveSelf());
    EXPECT_EQ(choice->caption->GetText(), "Medium");
    EXPECT_EQ(heard, (std::vector{2, 1}));
}

TEST_F(CanvasTest, AHoveringMouseEntersAndLeaves) {
    const Ref<TouchRecorder> box = AddBox(*root, {0, 0, 100, 100}).AddComponent<TouchRecorder>();
    // The path goes outside, inside, inside again and out. The move from 50 to 60 stays within the
    // box and must not repeat the entry.
    for (const Vector2& point : {Vector2(300, 300), Vector2(50, 50), Vector2(60, 50), Vector2(300, 50)}) {
        Input::Inject::PointerMove(Input::MouseTouchId, point);
        RunFrames();
    }
    EXPECT_EQ(box->notes, "enter exit ");
    EXPECT_FALSE(Pointers::IsOverInterface());
}

TEST_F(CanvasTest, CanvasSparksBurstAfterTheirDelayFlowForTheirDurationAndOutliveIt) {
    const Ref<CanvasParticles> sparks = AddBox(*root, {0, 0, 200, 200}).AddComponent<CanvasParticles>();
    sparks->settings.lifetime = {1, 1};
    sparks->settings.burst = 5;
    sparks->settings.rate = 10;
    sparks->settings.duration = 1;
    sparks->settings.startDelay = 0.5f;
    // With game time stopped, particles can only appear if they run on unscaled time.
    Time::SetScale(0);
    sparks->Play();
    RunSeconds(0.45);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    RunSeconds(0.55);
    // After one second the delay of 0.5 has passed, so the burst gave 5 and half a second at 10
    // per second gave 5 more.
    EXPECT_NEAR(sparks->ParticleCount(), 10, 1) << "on unscaled time";
    RunSeconds(0.6);
    // At 1.6 seconds the burst from 0.5 has outlived its one second. Left are the particles that
    // flowed out between 0.6 and 1.5, about 9, which is within the tolerance.
    EXPECT_NEAR(sparks->ParticleCount(), 10, 1) << "the burst has died, the flow goes on";
    RunSeconds(1.1);
    // The flow ended at 1.5, and its last particles died at 2.5. The time is 2.7 now, so the
    // effect also reports that it has stopped.
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsPlaying());

    sparks->Emit(3, {40, 60});
    EXPECT_EQ(sparks->ParticleCount(), 3);
    EXPECT_TRUE(sparks->IsPlaying());
    // The time scale is global and has to be put back, or later tests would run with stopped time.
    Time::SetScale(1);
}

TEST_F(CanvasTest, ALiftedControlIsHitThroughTheOverlayAboveIt) {
    SceneObject& control = AddBox(*root, {0, 0, 100, 100});
    SceneObject& overlay = AddBox(*root, {0, 0, 1920, 1080});
    EXPECT_EQ(Pointers::Hit({50, 50}).Get(), &overlay);
    const Ref<Canvas> lift = control.AddComponent<Canvas>();
    // A canvas of its own takes the control out of the sibling order and sorts it by number.
    // Removing that canvas at once, without a frame, must put the control back under the overlay.
    lift->SetSortingOrder(12);
    EXPECT_EQ(Pointers::Hit({50, 50}).Get(), &control);
    lift->DestroyNow();
    EXPECT_EQ(Pointers::Hit({50, 50}).Get(), &overlay);
}

TEST_F(CanvasTest, ASwipeScrollsOnWithoutClickingTheRowUnderIt) {
    const auto view = AddScrolling<ScrollView>();
    view->content->SetHeight(1200);
    bool wasClicked = false;
    AddBox(view->content->Object(), {0, 0, 400, 1200}).AddComponent<Button>()->onClick.Add(this, [&] {
        wasClicked = true;
    });

    Swipe({200, 100}, {200, 400});
    RunSeconds(3);
    EXPECT_FALSE(wasClicked);
    // The content can move by 1200 - 500 = 700. The swipe covers only 300 of that, so the rest
    // must come from the glide, which has to stop at the end.
    EXPECT_NEAR(view->Offset().y, 700, 0.1f);
    // Two units are too short for a drag, so the same button now gets its click. This also proves
    // that it could be clicked all along.
    Swipe({200, 100}, {200, 102});
    EXPECT_TRUE(wasClicked);
}

TEST_F(CanvasTest, AScrolledPositionReadsFromTheTopAndTheReadingStartAlsoWhenScaled) {
    const auto view = AddScrolling<ScrollView>();
    view->content->SetHeight(1200);
    std::vector<Vector2> heard;
    view->onValueChanged.Add(this, [&](Vector2 position) { heard.push_back(position); });
    EXPECT_EQ(view->NormalizedPosition().y, 1);
    view->SetVerticalNormalizedPosition(0.25f);
    // The normalized position is 1 at the top and 0 at the bottom, while the offset grows
    // downwards from the top: (1 - 0.25) * 700 = 525.
    EXPECT_NEAR(view->Offset().y, 525, 0.01f);
    RunFrames();
    EXPECT_FALSE(heard.empty());

    // A map: dragged freely both ways, at twice its size.
    view->horizontal = true;
    view->content->SetAnchors({0, 1}, {0, 1});
    view->content->SetSize({300, 200});
    view->content->SetScale(2);
    RunFrames();
    // The scale counts: 300 by 200 becomes 600 by 400 in a view of 400 by 500. That leaves 200 to
    // move across and nothing upwards, since the content is lower than the view.
    EXPECT_EQ(view->MaxOffset(), Vector2(200, 0));
    view->SetNormalizedPosition({0, 1});
    // Held still before letting go, so that it does not glide on.
    Input::Inject::PointerDown(0, {300, 300});
    for (int step = 1; step <= 5; ++step) {
        Input::Inject::PointerMove(0, Lerp(Vector2(300, 300), Vector2(200, 340), step / 5.0f));
        RunFrames();
    }
    RunSeconds(0.5);
    Input::Inject::PointerUp(0, {200, 340});
    RunSeconds(2);
    // The finger moved 100 to the left, which is half of the range of 200. Its 40 upwards have no
    // room to go to.
    EXPECT_NEAR(view->Offset().x, 100, 0.5f);
    EXPECT_NEAR(view->NormalizedPosition().x, 0.5f, 0.01f);

    Localization::SetLanguage("ar");
    view->SetHorizontalNormalizedPosition(0);
    RunFrames();
    const Rect seen = RectTransform::Of(view->Object()).WorldRect();
    EXPECT_NEAR(view->content->WorldRect().Max().x, seen.Max().x, 0.5f) << "Arabic reading starts on the right";
}

TEST_F(CanvasTest, PagesTurnInTheReadingDirection) {
    Localization::SetLanguage("ar");
    const auto pages = AddScrolling<PagedScrollView>();
    pages->content->Object().AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    for (int page = 0; page < 3; ++page) pages->AddPage(*SceneObject::Create("Page"));
    int restedOn = -1;
    pages->onPageChangeEnded.Add(this, [&](int page) { restedOn = page; });
    RunFrames();

    // In Arabic the view sits at the right end of the screen, from 1520 to 1920, so the swipe
    // starts inside it. Moving to the right brings the next page in from the left, and 100 of the
    // 400 units are enough to turn it.
    Swipe({1600, 100}, {1700, 100});
    RunSeconds(1);
    EXPECT_EQ(restedOn, 1);
    EXPECT_NEAR(RectTransform::Of(*pages->content->Object().Child(1)).WorldRect().x, 1520, 0.1f);
}

TEST_F(CanvasTest, ALongListOfUnequalRowsKeepsOnlyTheVisibleOnesAlive) {
    const auto list = AddScrolling<RecyclingList>();
    list->buildCell = [](SceneObject&) {};
    // Every third row is 60 high and the others 120, so the list cannot derive a position from the
    // index alone and has to guess the heights of rows it has not filled.
    list->fillCell = {this,
                      [](SceneObject& cell, int index) { RectTransform::Of(cell).SetHeight(index % 3 ? 120 : 60); }};
    list->SetTotalCount(10000);
    const auto rectOf = [&](int index) { return RectTransform::Of(*list->CellAt(index)).WorldRect(); };

    list->RefillCellsFromEnd();
    EXPECT_NEAR(rectOf(9999).y, 0, 0.5f);
    list->ScrollToCell(5000, 0.5f);
    // The scroll lasts half a second; the extra tenth makes sure that it has ended.
    RunSeconds(0.6);
    EXPECT_NEAR(rectOf(5000).Max().y, 500, 0.5f);

    // The rows above turn out longer than guessed, which must not make this one jump.
    list->SetOffset(list->Offset() - Vector2(0, 200));
    RunFrames();
    EXPECT_NEAR(rectOf(5000).Max().y, 300, 0.5f);
    // Row 5000 goes down by exactly the 200 that were scrolled, and the row before it ends where
    // it begins, without gap or overlap.
    EXPECT_NEAR(rectOf(4999).y, 300, 0.5f);
    // Rows average 100 in height, so about five fill the view. The bound allows some spare ones
    // but not a count that grows with the distance scrolled.
    EXPECT_LE(list->content->Object().ChildCount(), 12);

    list->SetTotalCount(2);
    // The offset is now far beyond the 180 units of content that remain, and the list must come
    // back by itself until its first row is at the top.
    RunSeconds(2);
    EXPECT_EQ(list->LiveCellCount(), 2);
    EXPECT_NEAR(rectOf(0).Max().y, 500, 0.5f);
}

TEST_F(CanvasTest, AFieldEditsWholeCharactersWithinItsLimit) {
    SceneObject& box = AddBox(*root, {0, 0, 400, 80});
    const Ref<InputField> field = box.AddComponent<InputField>();
    field->display = box.CreateChild("Text")->AddComponent<Text>();
    field->characterLimit = 5;
    std::string submitted;
    field->onSubmit.Add(this, [&](const std::string& text) { submitted = text; });
    // Typed text goes to the field that has the focus, so a tap has to come first.
    Swipe({50, 40}, {50, 40});

    Input::Inject::Text("سلّم😎");
    RunFrames();
    // Three letters and a mark are kept. The emoji takes two units in UTF-16 and is left out whole
    // rather than cut in half.
    EXPECT_EQ(field->GetText(), "سلّم");
    // In Arabic the right arrow goes back, and a letter goes together with its mark.
    Press(Key::Right);
    Press(Key::Backspace);
    Input::Inject::Text("ه");
    // The arrow puts the caret before the last letter, backspace takes the middle letter together
    // with its mark, and the new letter goes into the gap. Only then does enter submit, all within
    // one frame.
    Press(Key::Enter);
    RunFrames();
    EXPECT_EQ(submitted, "سهم");
    EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(CanvasTest, CodeThatSetsAFieldIsHeardAndAPasswordNeverShowsOrCopies) {
    SceneObject& box = AddBox(*root, {0, 0, 400, 80});
    const Ref<InputField> field = box.AddComponent<InputField>();
    field->display = box.CreateChild("Text")->AddComponent<Text>();
    field->characterLimit = 4;
    std::vector<std::string> changes;
    field->onValueChanged.Add(this, [&](const std::string& text) { changes.push_back(text); });

    field->SetText("hello");
    EXPECT_EQ(changes, std::vector<std::string>{"hell"}) << "at once, and cut to the limit";
    field->SetText("hell");
    field->SetTextWithoutNotify("help");
    // Setting the same text again is no change, and the silent setter skips the handler, so the
    // single notice from the cut text remains.
    EXPECT_EQ(changes.size(), 1);

    field->SetContent(InputField::Content::Password);
    EXPECT_EQ(field->display->GetText(), "••••");
    // A known content is written first, so that a copy or a cut would show as a difference.
    Clipboard::Write("before");
    Swipe({50, 40}, {50, 40});
    Input::Inject::KeyChange(Key::LeftControl, true);
    Press(Key::A);
    Press(Key::C);
    Press(Key::X);
    Input::Inject::KeyChange(Key::LeftControl, false);
    RunFrames();
    EXPECT_EQ(Clipboard::Read(), "before");
    // A cut that was refused must not delete the selection either.
    EXPECT_EQ(field->GetText(), "help");

    field->SetContent(InputField::Content::Digits);
    field->SetText("");
    // The Arabic digit four becomes a plain 4, the letter is dropped and the 2 is kept. The focus
    // still comes from the tap above.
    Input::Inject::Text("٤a2");
    RunFrames();
    EXPECT_EQ(field->GetText(), "42");
}

TEST_F(CanvasTest, EnterStartsALineInALongFieldAndEscapeCancelsWithoutSending) {
    SceneObject& box = AddBox(*root, {0, 0, 400, 200});
    const Ref<InputField> field = box.AddComponent<InputField>();
    field->display = box.CreateChild("Text")->AddComponent<Text>();
    field->multiLine = true;
    std::string notes;
    field->onEndEdit.Add(this, [&](const std::string& text) { notes += "end:" + text + " "; });
    field->onSubmit.Add(this, [&](const std::string&) { notes += "submit "; });
    Swipe({50, 40}, {50, 40});
    EXPECT_TRUE(field->IsFocused());
    Input::Inject::Text("hi");
    // With several lines allowed, enter is text and does not end the entry.
    Press(Key::Enter);
    Input::Inject::Text("there");
    Press(Key::Escape);
    RunFrames();
    EXPECT_EQ(field->GetText(), "hi\nthere");
    EXPECT_EQ(field->GetStatus(), InputField::Status::Canceled);
    // Escape keeps what was typed and still reports the end of editing. Code that listens for the
    // end has to look at the status to tell a cancel from a submit.
    EXPECT_EQ(notes, "end:hi\nthere ");
    EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(CanvasTest, ALinkIsFoundUnderThePointThatShowsIt) {
    Localization::SetLanguage("ar");
    const Ref<Text> text = AddBox(*root, {100, 100, 800, 60}).AddComponent<Text>();
    text->SetText("اقرأ <link=terms>الشروط</link> ثم 12");
    // Character numbers count the visible text without the tags. The first word and its space take
    // 0 to 4, so 6 is the second letter of the link and 1 lies before it. The range's rectangle is
    // local to the text and has to be taken to the screen.
    const auto screenPointOf = [&](size_t character) {
        return text->Rectangle().LocalToWorld().Point(text->RangeRects(character, character + 1).front().Center());
    };
    EXPECT_EQ(text->LinkAt(screenPointOf(6)), "terms");
    EXPECT_EQ(text->LinkAt(screenPointOf(1)), "");
    EXPECT_EQ(text->LinkAt({5, 5}), "");
}

TEST_F(CanvasTest, PagesAreCountedAndChosenFromCode) {
    const auto pages = AddScrolling<PagedScrollView>();
    pages->content->Object().AddComponent<LinearLayout>(LinearLayout::Direction::Row);
    for (int page = 0; page < 3; ++page) pages->AddPage(*SceneObject::Create("Page"));
    std::string notes;
    pages->onPageChanged.Add(this, [&](int page) { notes += fmt::format("c{} ", page); });
    pages->onPageChangeEnded.Add(this, [&](int page) { notes += fmt::format("e{} ", page); });
    RunFrames();
    EXPECT_EQ(pages->PageCount(), 3);

    pages->GoToPage(2);
    // Page 7 does not exist and is ignored, not clamped, and it does not disturb the turn to page
    // 2 that has just begun. Each event is therefore heard once.
    pages->GoToPage(7);
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentPage(), 2);
    EXPECT_EQ(notes, "c2 e2 ");
    pages->RemoveAllPages();
    EXPECT_EQ(pages->PageCount(), 0);
}

TEST_F(CanvasTest, AGridListFillsItsLanesAndASidewaysOneStartsWhereReadingDoes) {
    const auto grid = AddScrolling<RecyclingList>();
    grid->cellsPerLine = 2;
    grid->spacing = 20;
    grid->buildCell = [](SceneObject& cell) { RectTransform::Of(cell).SetHeight(100); };
    grid->emptyState = root->CreateChild("Empty");
    grid->SetTotalCount(0);
    EXPECT_TRUE(grid->emptyState->IsActiveSelf());
    grid->SetTotalCount(7);
    grid->RefillCells();
    EXPECT_FALSE(grid->emptyState->IsActiveSelf());
    const auto rectOf = [](const Ref<RecyclingList>& list, int index) {
        return RectTransform::Of(*list->CellAt(index)).WorldRect();
    };
    // Two lanes share the width left by the gap: (400 - 20) / 2 = 190. The second starts at 190 +
    // 20 = 210, and the next line lies 100 + 20 lower.
    EXPECT_EQ(rectOf(grid, 0), (Rect{0, 400, 190, 100}));
    EXPECT_EQ(rectOf(grid, 1), (Rect{210, 400, 190, 100}));
    EXPECT_EQ(rectOf(grid, 2), (Rect{0, 280, 190, 100}));
    grid->ScrollToCell(7);
    grid->ScrollToCell(-1);
    EXPECT_EQ(grid->FirstVisibleIndex(), 0) << "out of range is ignored";

    Localization::SetLanguage("ar");
    const auto strip = AddScrolling<RecyclingList>();
    strip->horizontal = true;
    strip->vertical = false;
    // The helper anchored the content for a vertical view, so a sideways list needs its anchors
    // set again: full height, and free to grow in width.
    strip->content->SetAnchors({0, 0}, {0, 1});
    strip->buildCell = [](SceneObject& cell) { RectTransform::Of(cell).SetWidth(150); };
    strip->SetTotalCount(20);
    strip->RefillCells();
    RunFrames();
    const Rect seen = RectTransform::Of(strip->Object()).WorldRect();
    EXPECT_NEAR(rectOf(strip, 0).Max().x, seen.Max().x, 0.5f);
    EXPECT_NEAR(rectOf(strip, 1).Max().x, seen.Max().x - 150, 0.5f);
    // Cells of 150 in a view of 400 show three at most when aligned to the edge; one more is
    // allowed.
    EXPECT_LE(strip->LiveCellCount(), 4);
}

TEST_F(CanvasTest, AListCanTakeItsCellsFromItsOwner) {
    const auto list = AddScrolling<RecyclingList>();
    const Ref<SceneObject> header = SceneObject::Create("Header");
    std::vector<Ref<SceneObject>> spare;
    int made = 0, returned = 0;
    // The list asks here for a cell by index instead of building one. The owner may hand out an
    // object of its own, a used one or a new one.
    list->takeCell = {this, [&](int index) -> Ref<SceneObject> {
                          if (index == 0) return header;
                          if (!spare.empty()) {
                              const Ref<SceneObject> cell = spare.back();
                              spare.pop_back();
                              // The cell was switched off when it came back, so it must be
                              // switched on before it is used again.
                              cell->SetActive(true);
                              return cell;
                          }
                          ++made;
                          return SceneObject::Create("Row");
                      }};
    list->returnCell = {this, [&](SceneObject& cell) {
                            ++returned;
                            // The header must not reach the spare cells, or it would later be
                            // handed out as an ordinary row.
                            if (&cell == header.Get()) return;
                            cell.SetActive(false);
                            spare.push_back(&cell);
                        }};
    list->fillCell = {this, [](SceneObject& cell, int index) { RectTransform::Of(cell).SetHeight(100); }};
    list->SetTotalCount(100);
    list->RefillCells();
    EXPECT_EQ(list->CellAt(0).Get(), header.Get());
    const int shown = list->LiveCellCount();
    EXPECT_LE(shown, 6);

    list->ScrollToCell(60);
    RunFrames();
    EXPECT_EQ(list->FirstVisibleIndex(), 60);
    // The jump to row 60 leaves none of the first rows in view, so each of them, the header
    // included, is given back exactly once.
    EXPECT_EQ(returned, shown);
    EXPECT_LE(made, 9) << "rows that left the view are used again";
    EXPECT_TRUE(header->IsActiveSelf()) << "the owner decides what happens to a cell that leaves";
}

TEST_F(CanvasTest, AGradientRunsInTheReadingDirectionAndALineGoesThroughItsPoints) {
    // SDL reads the variable when its video part starts, so it has to be set before the window is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    const Ref<Image> band = AddBox(*root, {0, 540, 1920, 540}).GetComponent<Image>();
    band->SetGradient(LinearGradient::Across(Colors::Red, Colors::Blue));
    SceneObject& lineBox = AddBox(*root, {0, 0, 1920, 540});
    // The box is only there to place the line. Its own picture would cover the background that the
    // last sample looks at.
    lineBox.GetComponent<Image>()->SetEnabled(false);
    const Ref<PolyLine> line = lineBox.AddComponent<PolyLine>();
    line->SetColor(Colors::Green);
    line->SetThickness(60);
    line->SetPoints({{200, 100}, {1700, 100}, {1700, 400}});
    // The window is 192 pixels wide for 1920 units, so a pixel stands for ten units, and rows
    // count from the bottom. The sample (170, 30) is thus the point (1700, 300) on the second
    // stroke.
    const auto look = [] {
        const Bitmap picture = Graphics::Screenshot();
        return std::array{picture.At(10, 80), picture.At(180, 80), picture.At(100, 10), picture.At(170, 30),
                          picture.At(100, 40)};
    };

    auto seen = look();
    EXPECT_GT(seen[0].r, 200);
    EXPECT_GT(seen[1].b, 200);
    EXPECT_GT(seen[2].g, 200) << "along the line";
    EXPECT_GT(seen[3].g, 200) << "up its second stroke";
    EXPECT_LT(seen[4].g, 50) << "inside the bend";

    band->SetGradient({{{0, Colors::Red}, {0.5f, Colors::Blue}}, 0, 0.5f});
    EXPECT_GT(look()[0].r, 200) << "shifted along, so red reaches further";
    EXPECT_GT(look()[1].b, 200);
    // Pixel 120 lies at 0.63 of the width. Shifted by 0.5 it reads the gradient at 0.13, a quarter
    // of the way from red to blue. Without the shift it would be fully blue.
    EXPECT_LT(Graphics::Screenshot().At(120, 80).b, 128);

    band->SetGradient(LinearGradient::Across(Colors::Red, Colors::Blue));
    Localization::SetLanguage("ar");
    seen = look();
    EXPECT_GT(seen[0].b, 200);
    EXPECT_GT(seen[1].r, 200);
}

TEST_F(CanvasTest, AnArrowPointsTheWayOfReading) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    SceneObject& box = AddBox(*root, {460, 40, 1000, 1000});
    box.GetComponent<Image>()->SetEnabled(false);
    const Ref<Icon> arrow = box.AddComponent<Icon>();
    arrow->SetFontSize(1000);
    arrow->SetColor(Colors::White);
    // Where the ink lies across the middle row, from -1 (left) to 1 (right) of the box's centre.
    const auto tip = [] {
        const Bitmap picture = Graphics::Screenshot();
        double weighted = 0, total = 0;
        for (int y = 50; y < 58; ++y) {
            for (int x = 46; x < 146; ++x) {
                const double ink = picture.At(x, y).g;
                weighted += ink * (x - 96) / 50.0;
                total += ink;
            }
        }
        return total > 0 ? weighted / total : 0;
    };
    for (const char* name : {"chevron_right", "double_arrow"}) {
        arrow->SetIcon(name);
        Localization::SetLanguage("en");
        EXPECT_GT(tip(), 0.1) << name << " points right in English";
        Localization::SetLanguage("ar");
        EXPECT_LT(tip(), -0.1) << name << " points left in Arabic";
    }
}

TEST_F(CanvasTest, ABlurredPanelKeepsTheLastPictureWhileNoSourceIsOn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // A plain background without post-processing gives the panel one known colour to blur, so red
    // or blue tells which picture it holds.
    camera->clear = CameraClear::SolidColor;
    camera->postProcessing = false;
    camera->backgroundColor = Colors::Red;
    const Ref<Image> panel = AddBox(*root, {0, 0, 960, 1080}).GetComponent<Image>();
    panel->SetBlurred(true);
    const Ref<BlurImageSource> source = root->AddComponent<BlurImageSource>();

    Bitmap picture = Graphics::Screenshot();
    // The panel covers the left half, up to pixel 95. This first picture must be taken while the
    // source is on, because it is the one that is kept afterwards.
    EXPECT_GT(picture.At(40, 50).r, 200);
    source->SetEnabled(false);
    camera->backgroundColor = Colors::Blue;
    picture = Graphics::Screenshot();
    EXPECT_GT(picture.At(40, 50).r, 200) << "the panel still shows the red it saw";
    EXPECT_GT(picture.At(150, 50).b, 200) << "beside it, the new picture";
    source->SetEnabled(true);
    EXPECT_GT(Graphics::Screenshot().At(40, 50).b, 200);
}

TEST_F(CanvasTest, TypedOutArabicKeepsTheShapesOfTheWholeWord) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 384, .height = 216, .offscreen = true});
    const Ref<Text> word = AddBox(*root, {0, 0, 1920, 1080}).AddComponent<Text>();
    // The box's own picture would count as ink all over and hide the letters.
    word->GetComponent<Image>()->SetEnabled(false);
    word->SetFontSize(400);
    word->SetAlignment(Align::Centre);
    word->SetText("سلام");
    const auto inked = [] {
        const Bitmap picture = Graphics::Screenshot();
        std::vector<bool> ink;
        for (const Color32 pixel : picture.pixels) ink.push_back(pixel.r > 128);
        return ink;
    };
    const std::vector<bool> whole = inked();
    word->SetMaxVisibleCharacters(2);
    const std::vector<bool> half = inked();
    int shown = 0, strays = 0, all = 0;
    for (size_t index = 0; index < whole.size(); ++index) {
        all += whole[index];
        shown += half[index];
        // Counts ink that the whole word does not have at that pixel. If the two letters were
        // shaped as a word of their own, they would get other forms and places, and this count
        // would rise.
        strays += half[index] && !whole[index];
    }
    // The two bounds rule out that nothing or everything is shown, in which case the count of
    // strays would prove nothing.
    EXPECT_GT(shown, all / 5);
    EXPECT_LT(shown, all * 4 / 5);
    EXPECT_LT(strays, shown / 50) << "the letters shown are those of the whole word, in its places";
}

TEST_F(CanvasTest, LaterSiblingsDrawOnTopAndAGroupFadesItsWholeSubtree) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    SceneObject& panel = AddBox(*root, {0, 0, 1000, 1000});
    panel.GetComponent<Image>()->SetColor(Colors::Red);
    SceneObject& child = AddBox(panel, {500, 0, 500, 1000});
    child.GetComponent<Image>()->SetColor(Colors::Blue);
    SceneObject& sibling = AddBox(*root, {800, 0, 400, 1000});
    sibling.GetComponent<Image>()->SetColor(Colors::Green);

    // In pixels the panel spans 0 to 100, its child 50 to 100 and the sibling 80 to 120. All three
    // overlap at 90, so that sample shows which one is drawn last.
    Bitmap picture = Graphics::Screenshot();
    EXPECT_EQ(picture.At(20, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(60, 50), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(picture.At(90, 50), (Color32{0, 255, 0, 255}));

    panel.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    picture = Graphics::Screenshot();
    EXPECT_NEAR(picture.At(20, 50).r, 128, 20);
    EXPECT_NEAR(picture.At(60, 50).b, 128, 20) << "the child fades with its parent";
    // The sibling is outside the faded group and stays at full strength over it.
    EXPECT_EQ(picture.At(90, 50).g, 255);

    sibling.SetSiblingIndex(0);
    EXPECT_NEAR(Graphics::Screenshot().At(90, 50).b, 128, 20) << "now drawn first, under the panel";
}

TEST_F(CanvasTest, APictureFitsItsBoxInProportionOrFillsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    // Twice as wide as high: red on the left, blue on the right, in a square box.
    const Ref<Image> picture = AddBox(*root, {0, 0, 1000, 1000}).GetComponent<Image>();
    picture->SetSprite(Sprite::Create(TexturePainter(4, 2, Colors::Red)
                                          .Box({2, 0, 2, 2}, Colors::Blue)
                                          .ToTexture({.filter = TextureFilter::Nearest})));
    const auto look = [] {
        const Bitmap shot = Graphics::Screenshot();
        return std::array{shot.At(2, 50), shot.At(97, 50), shot.At(50, 95), shot.At(50, 50)};
    };
    picture->SetFit(ImageFit::Contain);
    auto seen = look();
    // Shown whole, the picture is 1000 by 500 and centred, so it fills the rows from 25 to 75 and
    // leaves row 95 empty.
    EXPECT_GT(seen[0].r, 200);
    EXPECT_GT(seen[1].b, 200);
    EXPECT_LT(seen[2].r + seen[2].b, 20) << "nothing above a picture that is shown whole";
    // To fill the box the picture grows to 2000 by 1000 and loses 500 on each side. The two middle
    // columns of its four remain, one red and one blue.
    picture->SetFit(ImageFit::Cover);
    seen = look();
    EXPECT_GT(seen[2].r + seen[2].b, 200) << "the box is filled";
    EXPECT_GT(seen[0].r, 200);
    EXPECT_GT(seen[1].b, 200) << "cut off equally at both sides";
}

TEST_F(CanvasTest, APictureBetweenPlainBoxesGoesOutApartAndKeepsItsPlaceInTheOrder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    AddBox(*root, {0, 0, 600, 1000}).GetComponent<Image>()->SetColor(Colors::Red);
    AddBox(*root, {300, 0, 600, 1000})
        .GetComponent<Image>()
        ->SetSprite(Sprite::Create(TexturePainter(2, 2, Colors::Blue).ToTexture({.filter = TextureFilter::Nearest})));
    AddBox(*root, {700, 0, 300, 1000}).GetComponent<Image>()->SetColor(Colors::Green);
    CanvasBatch batch;
    batch.Update();
    // The picture overlaps both plain boxes. Joining those two into one call would put both below
    // it or both above it, so three calls are the least that keep the order.
    EXPECT_EQ(batch.List().DrawCallCount(), 3) << "the plain boxes read no picture";

    const Bitmap shot = Graphics::Screenshot();
    EXPECT_EQ(shot.At(20, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(45, 50), (Color32{0, 0, 255, 255})) << "the picture over the first box";
    EXPECT_EQ(shot.At(85, 50), (Color32{0, 255, 0, 255})) << "and under the last";
}

TEST_F(CanvasTest, TextBetweenWideBoxesGoesOutApartAndStillShows) {
    AddBox(*root, {0, 0, 1000, 1000}).GetComponent<Image>()->SetColor(Colors::Red);
    SceneObject& label = AddBox(*root, {0, 0, 1000, 1000});
    label.GetComponent<Image>()->SetEnabled(false);
    const Ref<Icon> arrow = label.AddComponent<Icon>();
    arrow->SetFontSize(1000);
    arrow->SetColor(Colors::White);
    arrow->SetIcon("chevron_right");
    AddBox(*root, {1000, 0, 900, 1000}).GetComponent<Image>()->SetColor(Colors::Blue);
    CanvasBatch batch;
    batch.Update();
    // Counted before a window exists: the draw list is built without one.
    EXPECT_EQ(batch.List().DrawCallCount(), 3) << "the wide boxes read no glyphs";

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 1920, .height = 1080, .offscreen = true});
    const Bitmap shot = Graphics::Screenshot();
    // Red and blue have no green in them, so only the white arrow can pass this test.
    const auto inked = std::ranges::count_if(shot.pixels, [](Color32 pixel) { return pixel.g > 200; });
    EXPECT_GT(inked, 1000) << "the arrow is drawn over the red";
    EXPECT_EQ(shot.At(1500, 500), (Color32{0, 0, 255, 255}));
}

TEST_F(CanvasTest, AMaskClipsThePictureAndTheTouches) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Window window({.width = 192, .height = 108, .offscreen = true});
    SceneObject& mask = AddBox(*root, {200, 200, 600, 600});
    mask.GetComponent<Image>()->SetEnabled(false);
    // A radius without limit is held to half the side, which turns the 600 square into a circle of
    // 300 around (500, 500).
    mask.AddComponent<RectMask>()->cornerRadius = Infinity;
    const Ref<Image> fill = AddBox(mask, {-200, -200, 1000, 1000}).GetComponent<Image>();
    fill->SetColor(Colors::Red);
    // Three quarters clockwise from the top leave the upper left quarter empty, which is where the
    // sample (40, 60) lies.
    fill->SetFillMethod(FillMethod::Clockwise);
    fill->SetFillAmount(0.75f);

    const Bitmap picture = Graphics::Screenshot();
    EXPECT_EQ(picture.At(60, 60).r, 255);
    EXPECT_EQ(picture.At(40, 40).r, 255);
    EXPECT_LT(picture.At(40, 60).r, 50) << "the quarter that is not filled";
    // From the centre at pixel 50 this is 27 * 1.41, about 38 pixels away. That is inside the
    // mask's square but outside its radius of 30, and touches must follow the same shape.
    EXPECT_LT(picture.At(77, 77).r, 50) << "a corner of the round mask";
    EXPECT_TRUE(Pointers::IsOverInterface({60, 60}));
    EXPECT_FALSE(Pointers::IsOverInterface({77, 77}));
}

TEST_F(CanvasTest, OnlyWhatAClipLetsThroughIsShaded) {
    SceneObject& window = AddBox(*root, {200, 200, 300, 300});
    window.GetComponent<Image>()->SetEnabled(false);
    window.AddComponent<RectMask>()->cornerRadius = Infinity;
    // Large enough to cover the window even when turned, so the clip alone decides how much is
    // shaded.
    SceneObject& map = AddBox(window, {-1500, -1500, 3000, 3000});
    RectTransform::Of(map).SetRotation(30);
    CanvasBatch batch;
    batch.Update();
    EXPECT_GT(batch.List().CoveredPixels(), 300 * 300);
    // A margin of one pixel on each side of the 300 square is allowed. The count follows the
    // square around the round mask, not the circle.
    EXPECT_LT(batch.List().CoveredPixels(), 302 * 302);

    // Beyond the screen too.
    RectTransform::Of(window).SetSize({4000, 4000});
    batch.Update();
    // The clip now reaches past the screen, so the screen with the same margin becomes the limit.
    EXPECT_LT(batch.List().CoveredPixels(), 1922 * 1082);
}

}  // namespace
}  // namespace NORV
