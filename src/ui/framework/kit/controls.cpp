// Buttons and the other controls.

#include "platform/audio/audio.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/parts.h"

namespace NORV::Velkor::Kit {

using namespace Parts;

namespace {

constexpr Color ButtonColor = Color::Hex(0x333D50);
constexpr Color ChosenColor = Color::Hex(0x3C475D);
constexpr Color FieldColor = Palette::Ink.WithAlpha(0.7f);
constexpr float ButtonWidth = 220;
constexpr float FieldWidth = 320;
constexpr float KnobLength = 44;
constexpr float StripPadding = 6;
// With the strip's padding of 6 above and 6 below, an item of this height brings the whole strip
// back to TouchTarget.
constexpr float InStripHeight = TouchTarget - 2 * StripPadding;
/// A drop-down's list lies over everything else.
constexpr int PopupSortingOrder = 1000;

// The key wins, and the fallback counts only when the key is empty. The copy into a string lets
// the name outlive both views.
std::string NameAfter(Key key, std::string_view fallback) {
    return std::string(key.empty() ? fallback : key);
}

/// Makes the piece a control of that class, with the tap sound.
template <class Control>
Piece<Control> MakeControl(const Node& node, const char* sound = InterfaceSounds::Tap) {
    // The next line uses the Image without a check, so a node that has none gets its touch catcher
    // here. A control with a painted surface must therefore be painted before it comes here.
    if (!node.Object().GetComponent<Image>()) CatchTouches(node);
    node.Object().GetComponent<Image>()->SetRaycastTarget(true);
    const Ref<Control> control = node.Add<Control>();
    // The lambda keeps the bare pointer, not a copy of the text, so the sound's name must outlive
    // the control.
    control->onPress.Add(control, [sound] { Audio::PlayOneShot(sound); });
    return {node, *control};
}

// An empty onClick adds no listener, but the tap sound stays. The label is left to the caller, as
// some buttons have no caption.
template <class Control = Button>
Piece<Control> MakeButton(const Node& node, const Action<>& onClick) {
    const Piece<Control> button = MakeControl<Control>(node);
    if (onClick) button->onClick.Add(onClick);
    return button;
}

Piece<Toggle> MakeToggle(const Node& node, const Action<bool>& onChange) {
    const Piece<Toggle> toggle = MakeControl<Toggle>(node, InterfaceSounds::Toggle);
    if (onChange) toggle->onValueChanged.Add(onChange);
    return toggle;
}

// The spacing of 12 and the minimum height are defaults that callers replace by chaining: MenuRow
// sets another spacing, Choice a lower height. It paints nothing, so a caller that wants a surface
// paints it before making the control.
Box ControlRow(const Node& parent, std::string name, float sidePadding) {
    return parent.Row(12).Named(std::move(name)).Pad(sidePadding, Space::Tight).MinHeight(TouchTarget);
}

// The icon goes in first, so it stands before the words in the row. Returns the text, for the
// caller to store as the control's label.
Piece<Text> AddCaption(const Node& row, Key key, IconName icon, Color color) {
    if (!icon.empty()) row.Icon(icon).Tinted(color);
    return row.Strong(key).Tinted(color);
}

// Paints the row first, so that MakeControl finds an Image there and uses it for touches. InkOn
// picks the caption's colour to suit the fill.
Piece<Button> FilledButton(const Node& parent, Key key, const Action<>& onClick, IconName icon, Color color) {
    const Box row = ControlRow(parent, NameAfter(key, "Button"), Space::Wide).MinWidth(ButtonWidth).Centred();
    PaintRaised(row, color);
    const Piece<Button> button = MakeButton(row, onClick);
    button->label = AddCaption(row, key, icon, InkOn(color));
    return button;
}

// Needs a box that already has a row or column, since Spacing throws without one. Returns the box
// and not its Image, so that callers can go on adding components and children.
Box Strip(const Box& box) {
    Paint(box.Pad(StripPadding).Spacing(StripPadding), FieldColor, CornerRadius + 4)->SetBorder(HairLine, Sheen);
    return box;
}

/// The raised look of a chosen tab or choice, behind its caption, with an accent bar at one side.
Box AddChosenMark(const Box& item, bool barAtStart) {
    // Starts hidden; the caller hands it to the toggle's onObject or the tab's marker. It must be
    // added before the caption, or it would cover the words.
    const Box mark = item.Overlay().Named("Marker").Hidden();
    PaintRaised(mark, ChosenColor);
    const Box bar = mark.Child("Bar");
    Paint(bar, Palette::Accent, Round)->SetShadow({Palette::Accent.WithAlpha(0.5f), {}, 14});
    constexpr float Thickness = 5;
    if (barAtStart) {
        // Anchored from 22% to 78% of the height: on an item 100 high the bar is 56 long. The
        // pivot on the same edge keeps its thickness inside the item.
        bar.Width(Thickness).Rectangle().SetAnchors({0, 0.22f}, {0, 0.78f});
        bar.Rectangle().SetPivot({0, 0.5f});
    } else {
        // The same along the other axis, over the middle half of the width: on an item 200 wide it
        // runs from 50 to 150.
        bar.Height(Thickness).Rectangle().SetAnchors({0.25f, 0}, {0.75f, 0});
        bar.Rectangle().SetPivot({0.5f, 0});
    }
    return mark;
}

// Shared by Dropdown and TextField. The surface is painted here, before either of them calls
// MakeControl on the row.
Box FieldRow(const Node& parent, std::string name) {
    const Box row = ControlRow(parent, std::move(name), Space::Roomy).MinWidth(FieldWidth);
    FillWidth(row);
    Paint(row, FieldColor)->SetBorder(HairLine, Color::Hex(0x3A4456));
    return row;
}

// Fills the view as an overlay, so a field's placeholder and its typed text occupy the same place.
// The alignment depends on whether there is a key; TextArea replaces it afterwards.
Piece<Text> FieldText(const Box& view, Key key, Color color) {
    const Piece<Text> text = Write(view.Overlay().Named("Text"), key, {.size = FontSize::Body}, color);
    text->SetAlignment(key.empty() ? Align::Stretch : Align::Start);
    return text;
}

// Dropdown passes this on as buildOption. It is given a plain object, so WithLine adds the row
// that Pad relies on. The label has no key and starts empty, and the toggle gets no listener here.
void BuildOption(SceneObject& object) {
    const Box row = WithLine(object, LinearLayout::Direction::Row, 0).Pad(Space::Roomy, 0).MinHeight(TouchTarget - 8);
    const Piece<Toggle> option = MakeToggle(row, {});
    option->onObject = AddChosenMark(row, true);
    option->label = row.Label();
}

// A square with round corners, thus a disc. Switch puts its SwitchKnob component on it, and Slider
// uses it as the handle.
Piece<Image> AddKnob(const Node& track) {
    const Piece<Image> knob = Paint(track.Child("Knob").Sized(KnobLength, KnobLength), Palette::Text, Round);
    knob->SetShadow({Colors::Black.WithAlpha(0.45f), {0, -3}, 10});
    return knob;
}

}  // namespace

Piece<Button> Node::PrimaryButton(Key key, Action<> onClick, IconName icon) const {
    const auto button = FilledButton(*this, key, onClick, icon, Palette::Accent);
    // A button is not an Image, so this conversion searches the object and its children, and finds
    // the surface that FilledButton painted. The lines below restyle that surface.
    const Ref<Image> surface = button;
    surface->SetGradient(LinearGradient::Down(Colors::White, {0.98f, 0.8f, 0.7f}));
    surface->SetBorderColor(Colors::White.WithAlpha(0.3f));
    surface->SetShadow({Palette::Accent.WithAlpha(0.3f), {0, -4}, 28});
    return button;
}

Piece<Button> Node::Button(Key key, Action<> onClick, IconName icon) const {
    return FilledButton(*this, key, onClick, icon, ButtonColor);
}

Piece<Button> Node::DangerButton(Key key, Action<> onClick, IconName icon) const {
    return FilledButton(*this, key, onClick, icon, Palette::Bad);
}

// Has no painted surface, so MakeControl adds a touch catcher and the whole row can be tapped, not
// just the words.
Piece<Button> Node::TextButton(Key key, Action<> onClick) const {
    const auto button = MakeButton(ControlRow(*this, NameAfter(key, "Button"), Space::Normal).Centred(), onClick);
    button->label = AddCaption(button, key, {}, Palette::Accent);
    return button;
}

// Named after its icon, and leaves the button's label unset, so code that reads the label must
// check it first.
Piece<Button> Node::IconButton(IconName icon, Action<> onClick) const {
    const Box box = Row().Named(std::string(icon)).Sized(TouchTarget, TouchTarget).Centred();
    PaintRaised(box, ButtonColor.WithAlpha(0.9f), Round);
    box.Icon(icon, Size::Medium);
    return MakeButton(box, onClick);
}

Piece<Button> Node::NavButton(IconName icon, Key key, Action<> onClick) const {
    const Box tile = Column(4).Named(NameAfter(key, icon)).Pad(Space::Normal).MinWidth(156).MinHeight(124).Centred();
    PaintRaised(tile, Palette::Raised.WithAlpha(0.88f));
    tile.Icon(icon, Size::Medium).Tinted(Palette::Accent);
    const auto button = MakeButton(tile, onClick);
    // Caption text is muted by default, so the tile's colour is set again here.
    button->label = tile.Caption(key).Bold().Tinted(Palette::Text);
    return button;
}

Piece<Button> Node::MenuRow(IconName icon, Key key, Action<> onClick) const {
    const Box row = ControlRow(*this, NameAfter(key, icon), Space::Roomy).Spacing(Space::Normal);
    FillWidth(row);
    PaintRaised(row, Palette::Raised);
    row.Icon(icon).Tinted(Palette::Accent);
    const auto button = MakeButton(row, onClick);
    button->pressedScale = 0.985f;
    // Grow gives the label the spare width, which pushes the chevron, added after it, to the far
    // end.
    button->label = row.Strong(key).Grow();
    row.Icon("chevron_right").Tinted(Palette::Muted).Named("RowChevron");
    return button;
}

// The card's own Image takes the touches. MakeControl keeps the node it was given, so children
// added to the button land in the card's content.
Piece<Button> Node::CardButton(Action<> onClick) const {
    const auto button = MakeButton(Card(), onClick);
    button->pressedScale = 0.98f;
    return button;
}

Piece<Button> Node::TouchArea(Action<> onClick) const {
    const Box area = Overlay().Named("TouchArea");
    CatchTouches(area);
    // Made by hand rather than through MakeButton, so it has no tap sound. The name needs its
    // namespace because inside Node plain Button means the method.
    const Ref<NORV::Button> button = area.Add<NORV::Button>();
    button->showsState = false;
    if (onClick) button->onClick.Add(onClick);
    return {area, *button};
}

Piece<Text> Node::SettingRow(Key key, IconName icon) const {
    const Box row = Row().Named(NameAfter(key, "Setting") + " Row").MinHeight(TouchTarget);
    FillWidth(row);
    if (!icon.empty()) row.Icon(icon).Tinted(Palette::Muted);
    // The piece's node is the row and its part is the label: a control added to the piece comes
    // after the label, whose Grow pushes it to the far end.
    return {row, *row.Label(key).Grow()};
}

Piece<Toggle> Node::Switch(Action<bool> onChange) const {
    const auto toggle = MakeToggle(Child("Switch").Sized(104, TouchTarget), onChange);
    // The toggle keeps the full TouchTarget height for touches, while the track drawn in it is 16
    // shorter at the top and at the bottom.
    const Piece<Image> track = Paint(toggle.Overlay(Padding::Sides(0, 16)), ButtonColor, Round);
    track->SetBorder(HairLine, Sheen);
    // The inset of 28 a side leaves a lane of 104 - 56 = 48. A knob of 44 centred on either end of
    // it spans 6 to 50 or 54 to 98, so it stays within the track.
    const Ref<SwitchKnob> knob = AddKnob(track.Overlay(Padding::Sides(28, 0))).Add<SwitchKnob>();
    knob->toggle = toggle;
    knob->track = track;
    return toggle;
}

Piece<Toggle> Node::Checkbox(Key key, Action<bool> onChange) const {
    // The toggle sits on the whole row, so a tap on the caption counts as well as one on the box.
    const auto toggle = MakeToggle(ControlRow(*this, NameAfter(key, "Checkbox"), 0).Spacing(Space::Normal), onChange);
    toggle->pressedScale = 1;
    const Piece<Image> box = Paint(toggle.Child("Box").Sized(48, 48), FieldColor, 10);
    box->SetBorder(3, Palette::Muted.WithAlpha(0.6f));
    // An overlay has no layout of its own, so WithLine adds the row in which the check icon is
    // centred.
    const Box tick = WithLine(box.Overlay(), LinearLayout::Direction::Row, 0).Centred().Hidden();
    Paint(tick, Palette::Accent, 10);
    tick.Icon("check").Tinted(Palette::Ink);
    toggle->onObject = tick;
    toggle->label = toggle.Label(key).Lines(0);
    return toggle;
}

Piece<ToggleGroup> Node::Choices() const {
    const Box strip = Strip(Row().Named("Choices").Evenly());
    return {strip, *strip.Add<ToggleGroup>()};
}

Piece<Toggle> Node::Choice(Key key, Action<bool> onChange, IconName icon) const {
    const Box row = ControlRow(*this, NameAfter(key, "Choice"), Space::Roomy).MinHeight(InStripHeight).Centred();
    const auto toggle = MakeToggle(row, onChange);
    // Searches upwards from where the row was added, so a Choice finds the group that Choices put
    // on its strip, even from a container nested in it.
    toggle->SetGroup(Content().GetComponentInParent<ToggleGroup>());
    toggle->onObject = AddChosenMark(row, false);
    toggle->label = AddCaption(row, key, icon, Palette::Text);
    return toggle;
}

Piece<Slider> Node::Slider(float min, float max, Action<float> onChange) const {
    const Box box = Child("Slider").Height(TouchTarget).MinWidth(ButtonWidth);
    FillWidth(box);
    const auto slider = MakeControl<NORV::Slider>(box, InterfaceSounds::Tick);
    // Inset by half a knob, 22, so that a knob centred on the track's end just reaches the edge of
    // the box.
    const Piece<Image> track = Paint(box.Overlay(Padding::Sides(KnobLength / 2, 38)), ButtonColor, Round);
    slider->fill = Paint(track.Overlay(), Palette::Accent, Round);
    slider->handle = AddKnob(track);
    slider->SetRange(min, max);
    // Added after SetRange, so whatever setting the range does to the value does not reach this
    // listener.
    if (onChange) slider->onValueChanged.Add(onChange);
    return slider;
}

Piece<Dropdown> Node::Dropdown(Action<int> onChange) const {
    const auto dropdown = MakeControl<NORV::Dropdown>(FieldRow(*this, "Dropdown"));
    dropdown->pressedScale = 1;
    dropdown->caption = dropdown.Label().Grow();
    dropdown.Icon("expand_more").Tinted(Palette::Accent);

    // The touch catcher, the surface and the list are all children of this hidden popup, so a
    // closed drop-down does not block touches around it.
    const Box popup = dropdown.Column().Named("Popup").Pad(Space::Tight).MaxHeight(520).Hidden();
    // The popup is a child of the field's row; without this it would take up a place in it beside
    // the caption and the arrow.
    popup.Rectangle().EditHints().ignoreLayout = true;
    popup.Add<Canvas>()->SetSortingOrder(PopupSortingOrder);
    // A tap anywhere else reaches the drop-down through this, and closes it.
    CatchTouches(popup.Overlay(Padding::All(-2 * Canvas::ReferenceSize.x)).Named("Outside"));
    // Comes after the catcher, which also spans the popup, and before the options, so it lies
    // between them. Full opacity keeps what is behind from showing through the list.
    const Piece<Image> surface = Paint(popup.Overlay(Padding::Sides(0, 2)), Palette::Panel.WithAlpha(1));
    surface->SetBorder(HairLine, Color::Hex(0x3A4456));
    surface->SetShadow({Colors::Black.WithAlpha(0.5f), {0, -8}, 36});

    dropdown->popup = popup;
    // Options go into the scrolled content; the scroll view's own object would not move them.
    dropdown->optionParent = &popup.Scroll(0).Content();
    dropdown->buildOption = BuildOption;
    if (onChange) dropdown->onValueChanged.Add(onChange);
    return dropdown;
}

Piece<InputField> Node::TextField(Key placeholderKey, IconName icon) const {
    const auto field = MakeControl<InputField>(FieldRow(*this, NameAfter(placeholderKey, "TextField")));
    if (!icon.empty()) field.Icon(icon).Tinted(Palette::Muted);
    const Box view = field.Child("View").Grow().AlignSelf(Align::Stretch);
    // The mask cuts off text longer than the view. Its negative inset lets it reach 4 units past
    // each side.
    view.Add<RectMask>()->inset = Padding::Sides(-4, 0);
    field->placeholder = FieldText(view, placeholderKey, Palette::Muted.WithAlpha(0.7f));
    field->display = FieldText(view, {}, Palette::Text);
    field->display->SetMinFontSize(0);
    field->caretColor = Palette::Accent;
    // SelectionMark comes hidden and with a faint accent fill; the clear tint removes the fill, so
    // that it does not lie over the text.
    field->focusMark = field.SelectionMark().Tinted(Colors::Clear);
    return field;
}

// A TextField with a few settings replaced: the height of 200 and the padding override those from
// ControlRow, and the alignments override those from FieldText.
Piece<InputField> Node::TextArea(Key placeholderKey) const {
    const auto field = TextField(placeholderKey).MinHeight(200).Pad(Space::Roomy, Space::Normal);
    field->multiLine = true;
    field->display->SetAlignment(Align::Stretch, Align::Start);
    field->placeholder->SetAlignment(Align::Start, Align::Start);
    field->placeholder->SetWrapping(true);
    return field;
}

Piece<StepperParts> Node::Stepper() const {
    const Box row = Row(Space::Tight).Named("Stepper");
    HugWidth(row);
    Paint(row, FieldColor, Round);
    const Ref<StepperParts> stepper = row.Add<StepperParts>();
    // Neither button gets an action here; the caller adds its own through the parts. The minimum
    // width of 120 keeps the buttons still while short values change.
    stepper->minus = row.IconButton("remove").Named("Minus");
    stepper->value = row.Strong().Named("Value").MinWidth(120).Grow().Centred();
    stepper->plus = row.IconButton("add").Named("Plus");
    return {row, *stepper};
}

Box Node::TabBar() const {
    return Strip(Row().Named("Tabs").Evenly());
}

Box Node::TabColumn() const {
    return Strip(Column().Named("Tabs").MinWidth(FieldWidth));
}

Piece<TabButton> Node::Tab(Key key, Action<> onClick, IconName icon) const {
    const Ref<LinearLayout> strip = Content().GetComponent<LinearLayout>();
    // Tells TabColumn from TabBar by the layout the tab is added to. A parent without a
    // LinearLayout counts as a bar: centred caption, lower height, accent bar along the edge
    // instead of at the side.
    const bool isInColumn = strip && !strip->IsRow();
    const Box row =
        ControlRow(*this, NameAfter(key, icon), Space::Roomy).Justify(isInColumn ? Align::Start : Align::Centre);
    if (!isInColumn) row.MinHeight(InStripHeight);
    const auto tab = MakeButton<TabButton>(row, onClick);
    tab->marker = AddChosenMark(row, isInColumn);
    tab->label = AddCaption(row, key, icon, Palette::Text);
    return tab;
}

Piece<Toggle> Node::PageDot() const {
    const auto dot = MakeToggle(Child("PageDot").Sized(36, 36), {});
    // An inset of 11 in 36 leaves a dot of 14 by 14, with the rest as room for the finger. The
    // chosen mark's insets of 3 and 11 make it a pill of 30 by 14.
    Paint(dot.Overlay(Padding::All(11)), Colors::White.WithAlpha(0.3f), Round);
    dot->onObject = Paint(dot.Overlay(Padding::Sides(3, 11)).Hidden(), Palette::Accent, Round);
    return dot;
}

}  // namespace NORV::Velkor::Kit
