/*
 * Edits a line or block of text from keystrokes, pointers and the clipboard, and shows it with a
 * caret through a separate text display. The text is held twice: m_Characters has one element for
 * each code point, which m_Caret and m_Anchor index, and m_Text is the same in UTF-8. Typing,
 * pasting and erasing all go through ReplaceSelection, which filters the input and ends in
 * SetText. While the field has focus, OnFrame handles the keystrokes, then scrolls to the caret
 * and draws it.
 */
#include "platform/canvas/input_field.h"

#include "platform/base/text.h"
#include "platform/canvas/canvas_painter.h"
#include "platform/canvas/text.h"
#include "platform/canvas/text/unicode.h"
#include "platform/input/clipboard.h"
#include "platform/input/input.h"

namespace NORV {
namespace {

constexpr float CaretWidth = 3;
constexpr float SelectionAlpha = 0.35f;
constexpr double BlinkSeconds = 1.06;
constexpr char32_t Bullet = U'•';

// The one field that has the focus, or null. Focus sets it and EndEdit clears it.
Ref<InputField> g_Focused;

bool IsDigit(char32_t character) {
    return character >= '0' && character <= '9';
}

/// An Arabic keyboard types its own digits.
char32_t ToWesternDigit(char32_t character) {
    return character >= U'٠' && character <= U'٩' ? character - U'٠' + '0' : character;
}

}  // namespace

/// The caret or the selection, drawn on the object of the field's text.
class CaretGraphic final : public Graphic {
public:
    // Boxes are in the space of the text's rectangle, as this graphic sits on the same object.
    void SetBoxes(const std::vector<Rect>& boxes) { ChangeLook(m_Boxes, boxes); }

    void Paint(CanvasPainter& painter, const Rect&) override {
        for (const Rect& box : m_Boxes) painter.Box({.rect = box, .color = GetColor(), .smoothsEdges = false});
    }

private:
    std::vector<Rect> m_Boxes;
};

void InputField::SetText(std::string_view text) {
    const std::string before = m_Text;
    SetTextWithoutNotify(text);
    // Hands over a copy, so a handler that sets the text again does not change the argument it is
    // reading.
    if (m_Text != before) onValueChanged.Invoke(std::string(m_Text));
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    // Must be read before the characters are replaced: a caret at the end stays at the end of the
    // new text, any other keeps its index as far as the new length allows.
    const bool caretWasAtEnd = m_Caret == m_Characters.size();
    m_Characters = ToUtf32(characterLimit > 0 ? TruncateUtf16(text, characterLimit) : text);
    m_Text = ToUtf8(m_Characters);
    MoveCaret(caretWasAtEnd ? m_Characters.size() : m_Caret, false);
    ShowText();
}

void InputField::SetContent(Content content) {
    m_Content = content;
    ShowText();
}

bool InputField::IsFocused() const {
    return g_Focused.Get() == this;
}

void InputField::Focus() {
    if (IsFocused() || !CanBeUsed()) return;
    // The old field ends its edit first; after the assignment below it would no longer count as
    // focused, and its EndEdit would return early.
    if (g_Focused) g_Focused->Unfocus();
    g_Focused = this;
    m_Status = Status::Editing;
    Input::SetTextEntry(true);
    MoveCaret(m_Characters.size(), false);
    ShowText();
    onFocus.Invoke();
}

void InputField::SelectAll() {
    // The anchor stays at the start while the caret goes to the end, so the selection spans
    // everything.
    m_Anchor = 0;
    MoveCaret(m_Characters.size(), true);
}

void InputField::EndEdit(Status status) {
    if (!IsFocused()) return;
    // Cleared before the handlers run, so a nested EndEdit returns at once and a handler may focus
    // another field.
    g_Focused = nullptr;
    m_Status = status;
    Input::SetTextEntry(false);
    if (m_CaretGraphic) m_CaretGraphic->SetBoxes({});
    ShowText();

    // A handler of onEndEdit may destroy this field; the reference tells whether onSubmit can
    // still be raised. Cancelling keeps the typed text and only leaves out onSubmit.
    const Ref<InputField> self = this;
    const std::string text = m_Text;
    onEndEdit.Invoke(text);
    if (self && status == Status::Done) onSubmit.Invoke(text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

void InputField::OnPointerDown(const PointerEvent& event) {
    const bool wasFocused = IsFocused();
    Focus();
    // The tap that gives the focus leaves the caret at the end, where Focus put it; later taps
    // place it.
    if (wasFocused) MoveCaret(display->CaretNear(display->Rectangle().ScreenToLocal(event.position)), false);
}

void InputField::OnDrag(const PointerEvent& event) {
    MoveCaret(display->CaretNear(display->Rectangle().ScreenToLocal(event.position)), true);
}

void InputField::OnFrame() {
    if (!IsFocused()) return;
    const bool tappedElsewhere =
        Input::WasPointerPressed() && !Rectangle().ContainsScreenPoint(Input::PointerPosition());
    // A field that a button focused in this frame must outlast that button's tap.
    if (!CanBeUsed() || (tappedElsewhere && m_CaretMovedAt < Time::UnscaledNow())) return Unfocus();

    const Ref<InputField> self = this;
    for (const Keystroke& keystroke : Input::Keystrokes()) {
        Handle(keystroke);
        // A keystroke may end the edit, or its handlers may destroy the field; the remaining
        // keystrokes are then dropped.
        if (!self || !IsFocused()) return;
    }
    ScrollToCaret();
    ShowCaret();
}

void InputField::Handle(const Keystroke& keystroke) {
    if (!keystroke.text.empty()) return ReplaceSelection(keystroke.text);
    if (keystroke.control) return HandleShortcut(keystroke);

    // The caret index follows reading order, so in right-to-left text the left arrow must move it
    // forwards.
    const int rightwards = display->IsRightToLeftAt(m_Caret) ? -1 : 1;
    const Rect caret = display->CaretRect(m_Caret);
    const Vector2 oneLine{0, caret.height};
    switch (keystroke.key) {
        case Key::Left:
            return MoveCaret(NextBoundary(-rightwards), keystroke.shift);
        case Key::Right:
            return MoveCaret(NextBoundary(rightwards), keystroke.shift);
        case Key::Up:
            // Looks for the position nearest to a point one caret height above, so the move
            // follows the lines as they are wrapped.
            return MoveCaret(display->CaretNear(caret.Center() + oneLine), keystroke.shift);
        case Key::Down:
            return MoveCaret(display->CaretNear(caret.Center() - oneLine), keystroke.shift);
        case Key::Home:
            return MoveCaret(0, keystroke.shift);
        case Key::End:
            return MoveCaret(m_Characters.size(), keystroke.shift);
        case Key::Backspace:
            return EraseTowards(-1);
        case Key::Delete:
            return EraseTowards(1);
        case Key::Escape:
            return EndEdit(Status::Canceled);
        case Key::Enter:
            return multiLine ? ReplaceSelection("\n") : EndEdit(Status::Done);
        default:
            return;
    }
}

void InputField::HandleShortcut(const Keystroke& keystroke) {
    if (keystroke.key == Key::V) return ReplaceSelection(Clipboard::Read());
    if (keystroke.key == Key::A) return SelectAll();
    const bool copies = keystroke.key == Key::C || keystroke.key == Key::X;
    // Copy and cut need a selection, and do nothing in a password field; pasting and selecting all
    // still work there.
    if (!copies || m_Caret == m_Anchor || m_Content == Content::Password) return;
    const auto [start, end] = std::minmax(m_Caret, m_Anchor);
    Clipboard::Write(ToUtf8(m_Characters.substr(start, end - start)));
    if (keystroke.key == Key::X) ReplaceSelection("");
}

void InputField::ReplaceSelection(std::string_view typed) {
    // The caret may lie on either side of the anchor. If they are equal, nothing is erased and the
    // text is inserted.
    const size_t start = std::min(m_Caret, m_Anchor), end = std::max(m_Caret, m_Anchor);
    std::u32string kept = m_Characters;
    kept.erase(start, end - start);

    std::u32string added = ToUtf32(typed);
    // Converted before the filter, which accepts only the digits 0 to 9 and would drop the others.
    if (m_Content == Content::Digits) std::ranges::transform(added, added.begin(), ToWesternDigit);
    std::erase_if(added, [this](char32_t character) {
        if (m_Content == Content::Digits) return !IsDigit(character);
        // Drops control characters such as tabs, and line breaks too unless the field has several
        // lines.
        return character < ' ' && !(multiLine && character == '\n');
    });
    if (characterLimit > 0) {
        // Only the new text is shortened, never what stands after the caret. With a limit of 10
        // and 8 units kept, 2 units of it fit; an emoji takes two.
        added = ToUtf32(TruncateUtf16(ToUtf8(added), std::max(characterLimit - Utf16Length(ToUtf8(kept)), 0)));
    }

    m_Characters = kept.insert(start, added);
    // The caret moves before SetText, which keeps its place. m_Text still holds the old text here,
    // so SetText can detect the change and notify.
    MoveCaret(start + added.size(), false);
    SetText(ToUtf8(m_Characters));
}

void InputField::EraseTowards(int direction) {
    // Without a selection, makes one up to the next boundary, so a whole visible character goes,
    // such as an emoji of several code points.
    if (m_Caret == m_Anchor) m_Anchor = NextBoundary(direction);
    ReplaceSelection("");
}

size_t InputField::NextBoundary(int direction) const {
    const std::vector<bool> boundaries = Unicode::GraphemeBoundaries(m_Characters);
    // Going back from 0 wraps the unsigned index to a huge value, which ends the loop; the caret
    // then stays where it is.
    for (size_t index = m_Caret + direction; index < boundaries.size(); index += direction) {
        if (boundaries[index]) return index;
    }
    return m_Caret;
}

void InputField::MoveCaret(size_t position, bool extendsSelection) {
    m_Caret = std::min(position, m_Characters.size());
    if (!extendsSelection) m_Anchor = m_Caret;
    // Restarts the blinking, so the caret is lit right after a move. OnFrame also uses this time
    // to recognise a focus given in the current frame.
    m_CaretMovedAt = Time::UnscaledNow();
}

void InputField::ShowText() {
    if (placeholder) placeholder->Object().SetActive(m_Text.empty());
    if (focusMark) focusMark->SetActive(IsFocused());
    if (!display) return;
    display->SetWrapping(multiLine);
    // One bullet for each code point, so that caret positions are the same in the text shown and
    // the text held.
    display->SetPlainText(m_Content == Content::Password ? ToUtf8(std::u32string(m_Characters.size(), Bullet))
                                                         : m_Text);
    // Undoes the scrolling, so that a field left by the user shows its beginning again.
    if (!IsFocused()) display->Rectangle().SetAnchoredPosition({});
}

void InputField::ScrollToCaret() {
    RectTransform& text = display->Rectangle();
    const Rect view = text.LocalRect(), caret = display->CaretRect(m_Caret);
    // Under a mirrored parent the anchored x runs the other way. The factor is its own inverse, so
    // it converts in both directions.
    const Vector2 toAnchored{text.Parent()->IsMirrored() ? -1 : 1, 1};
    const int axis = multiLine ? 1 : 0;
    const float length = multiLine ? display->PreferredHeight() : display->PreferredWidth();

    Vector2 shift = text.AnchoredPosition() * toAnchored;
    // Moves only as far as the caret needs. With a view from 0 to 100 and a caret from 180 to 183,
    // the shift is held to -180 to -83: from 0 it becomes -83, which puts the caret at the right
    // edge. Text that fits is not shifted.
    shift[axis] = length <= view.Size()[axis]
                      ? 0
                      : Clamp(shift[axis], view.Min()[axis] - caret.Min()[axis], view.Max()[axis] - caret.Max()[axis]);
    text.SetAnchoredPosition(shift * toAnchored);
}

void InputField::ShowCaret() {
    if (!m_CaretGraphic) m_CaretGraphic = display->Object().AddComponent<CaretGraphic>();
    if (m_Caret != m_Anchor) {
        m_CaretGraphic->SetColor(caretColor.WithAlpha(SelectionAlpha));
        return m_CaretGraphic->SetBoxes(display->RangeRects(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor)));
    }
    // Lit for the first half of each period, 0.53 seconds, counted from the last move.
    const bool isLit = std::fmod(Time::UnscaledNow() - m_CaretMovedAt, BlinkSeconds) < BlinkSeconds / 2;
    const Rect caret = display->CaretRect(m_Caret);
    m_CaretGraphic->SetColor(isLit ? caretColor : Colors::Clear);
    m_CaretGraphic->SetBoxes({{caret.x - CaretWidth / 2, caret.y, CaretWidth, caret.height}});
}

}  // namespace NORV
