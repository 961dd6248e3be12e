#pragma once

#include <string>
#include <string_view>

#include "platform/canvas/controls.h"

namespace NORV {

class Image;
struct Keystroke;

/// Text that the player edits, in either script. While it has the focus, keys do not reach the game.
class InputField : public Selectable, public DragHandler {
public:
    enum class Content { Any, Password, Digits };
    /// How the last edit ended: by Enter, by Escape or by a tap elsewhere.
    enum class Status { Editing, Done, Canceled, LostFocus };

    InputField() { pressedScale = 1; }

    Multicast<std::string> onValueChanged;
    /// Whenever the focus leaves.
    Multicast<std::string> onEndEdit;
    /// After onEndEdit, when Enter ended it.
    Multicast<std::string> onSubmit;
    Multicast<> onFocus;

    /// Stretches over a masked parent, within which it is shifted to keep the caret in view.
    Ref<Text> display;
    Ref<Text> placeholder;
    /// Active only while it has the focus.
    Ref<SceneObject> focusMark;
    Color caretColor = Colors::White;
    /// In UTF-16 units; 0 for none.
    int characterLimit = 0;
    /// Enter then starts a new line.
    bool multiLine = false;

    const std::string& GetText() const { return m_Text; }
    /// Raises onValueChanged at once if the text differs.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    Content GetContent() const { return m_Content; }
    void SetContent(Content content);

    bool IsFocused() const;
    void Focus();
    /// So that what is typed next replaces the whole text, as a field that offers its current value should.
    void SelectAll();
    void Unfocus() { EndEdit(Status::LostFocus); }
    Status GetStatus() const { return m_Status; }

    void OnPointerDown(const PointerEvent& event) override;
    bool AcceptsDrag(const PointerEvent&) const override { return IsFocused(); }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override { ShowText(); }
    void OnDisable() override;

private:
    void OnFrame() override;
    void Handle(const Keystroke& keystroke);
    void HandleShortcut(const Keystroke& keystroke);
    void ReplaceSelection(std::string_view typed);
    void EraseTowards(int direction);
    size_t NextBoundary(int direction) const;
    void MoveCaret(size_t position, bool extendsSelection);
    void EndEdit(Status status);
    void ShowText();
    void ShowCaret();
    void ScrollToCaret();

    std::string m_Text;
    std::u32string m_Characters;
    Content m_Content = Content::Any;
    Status m_Status = Status::LostFocus;
    /// The selection lies between these two.
    size_t m_Caret = 0;
    size_t m_Anchor = 0;
    double m_CaretMovedAt = 0;
    Ref<class CaretGraphic> m_CaretGraphic;
};

}  // namespace NORV
