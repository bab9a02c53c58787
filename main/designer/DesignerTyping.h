// The designer's answers to its views while the user types, clicks and moves the caret. Typing in
// the Normal view follows the quick styles: Enter at the end of a choice, a fill-in line or a
// comment starts another item of the style, Enter on an untouched item ends the list, a
// placeholder entered by the caret gives way, and a key typed after a choice symbol is written
// in the default font. The style combo and the Edit, Insert and Format tools follow the caret,
// and the questions typed reach the questionnaire once the typing pauses.
#pragma once

#include <QObject>
#include <functional>

class CommandBar;
class DesignerMenuState;
class DesignerViewSet;
class Questionnaire;
class QTimer;
class QWidget;
class RichText;
class RichTextView;
class SpellAsYouType;
struct DesignerServices;

// What typing reaches of the window that holds it.
struct DesignerTypingOwner {
    // The window: the parent of the pause timer ("followTyping") and of the picture dialog.
    QWidget* window = nullptr;
    // The main window's command bar, or null.
    std::function<CommandBar*()> bar;
    // The window is the active designer (it sets the shared tools and follows the typing).
    std::function<bool()> active;
    std::function<bool()> unloading;
    // The spelling checker of the Normal view, or null.
    std::function<SpellAsYouType*()> spelling;
    std::function<Questionnaire*()> questionnaire;
    // The text counts as changed by the user (and the File tools follow); whether it does.
    std::function<void()> changed;
    // A dialog changed the questionnaire's settings (the File tools follow).
    std::function<void()> questionnaireChanged;
    std::function<bool()> isChanged;
    // The parse of the Normal view into the questionnaire.
    std::function<void()> parse;
};

class DesignerTyping : public QObject {
public:
    // Connects to the views' notifications (before anything else that follows the Normal view).
    DesignerTyping(const DesignerServices& services, DesignerViewSet& views, RichText& normal, DesignerMenuState& menus,
        DesignerTypingOwner owner);

    // The Normal view's key press, before the control inserts the key: autocorrect, Escape ends
    // the format painter, Enter continues the list of the quick style at the caret, and a key
    // typed in the marks font switches back to the designer's default font. Setting KeyAscii to 0
    // swallows the key; commands call it with 0 for the font switch alone.
    void TXNormal_KeyPress(int& KeyAscii);
    // The caret or selection of the Normal view moved: a placeholder entered gives way, the style
    // combo shows the quick style at the caret and the Edit, Insert and Format tools follow.
    // Nothing happens while the bracket switch is on.
    void TXNormal_SelChange();
    // A placeholder field ("Place Holder") is removed, and what is typed next is black; any other
    // field stays.
    void QD_ClearPlaceholder(int field);
    // The quick style of the paragraph at the caret of the Normal view.
    int QD_GetStyle();
    // The window changed the Normal view for the user under the bracket switch: the text counts
    // as changed, and its questions reach the questionnaire once the typing pauses.
    void markChanged();

    // The quick style the style combo shows and the Enter key continues.
    int currentStyle() const { return mCurrentStyle; }
    void setCurrentStyle(int style) { mCurrentStyle = style; }
    // The style combo changes the text only while live (the caret's handling turns it off while
    // it shows the style at the caret).
    bool styleComboLive() const { return mStyleComboLive; }
    void setStyleComboLive(bool live) { mStyleComboLive = live; }

private:
    void onNormalTextChanged();
    void followTyping();
    void TXNormal_MouseUp(int Button, int Shift, int X, int Y);
    void TXNormal_EditRefresh();
    void TXNormal_PictureDoubleClick(int position);
    void TXNormal_FieldActivated();
    void TXOther_MouseUp(RichTextView* view, int Button, int X, int Y);
    // The main window's band "mnuEdit" as a pop-up menu at the point of the view (twips); on a
    // word the spelling checker marked, the word's suggestions and choices come first.
    void popupEditMenu(RichTextView* view, int X, int Y, SpellAsYouType* spelling = nullptr);
    // The style's name in the main window's style combo (only the active designer's).
    void showStyle(int style);

    const DesignerServices& mServices;
    DesignerViewSet& mViews;
    RichText& mTXNormal;
    DesignerMenuState& mMenus;
    DesignerTypingOwner mOwner;
    int mCurrentStyle = 0;
    bool mStyleComboLive = false;
    // Enter ended a list on an untouched item: the style combo shows no name while the caret
    // stays on the emptied line.
    bool mListEnded = false;
    bool mInSelChange = false;
    static constexpr int kFollowTypingMs = 600;
    QTimer* mFollowTyping = nullptr;
};
