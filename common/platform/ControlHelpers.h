// Helpers the program's windows share for their controls: the font-name and font-size combos
// of the main window's command bar, the Browse button beside a path field, check boxes with a
// grayed third state, focus and selection, list-box selections as series, choosing a list
// entry by its text, the number of open document windows, option groups, centring, a sunken
// outline, bullets in text controls and the message for a missing accessory. Window placement
// is in WindowPlacement.h.
//
// Procedures that report their failures do so under their own names and end; Ctl_SetFocus,
// Ctl_SetFocusFirst, Ctl_SelectAll and Ctl_GetSelText ignore theirs; abFont_ShowControlFont,
// abFont_ApplyFontName, the CheckBox_ procedures, Form_SetFocusIfVisible and ListBox_GetSelSer
// pass theirs to the caller.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>

class Prompter;
class QCheckBox;
class QListWidget;
class QRadioButton;
class QWidget;
class TextSelection;

// The item data role under which a list entry added by BrowseBtn_Click keeps the exact path
// (its text is only the display form).
constexpr int BrowsePathRole = Qt::UserRole + 1;

// The command-bar combos: the control's font name and size shown in the two tools.
void abFont_ShowControlFont(QWidget* control, const QString& fontTool, const QString& sizeTool);
// The control's font (the selection's, in a rich-text control) takes the tool's text as its
// name, then the control gets the focus. A nested call while one runs returns at once.
void abFont_ApplyFontName(QWidget* control, const QString& tool);
// The same for the size: a tool text that is not a size is reported under
// "abFont_ApplyFontSize"; an empty text changes nothing.
void abFont_ApplyFontSize(QWidget* control, const QString& tool);
// Sets the text of the command-bar tool and brings the bars up to date.
void abComboBox_SetText(const QString& tool, const QString& text);
// Fills "cbFont" with the sorted names of the installed fonts (none beginning with "@") and
// "cbFontSize" with the sizes " 6" to "96".
void Ctl_FillFontCombos();
// The 18 entries of the size combo, in order.
QStringList Ctl_FontSizes();

// Lets the user pick a file of the kind (a key of the filter table, such as "htm") for the path
// field, starting in the folder of the field's present path. A line edit gets the path as its
// text; a list gets a new entry showing FileName_DisplayWithPath with the path under
// BrowsePathRole; a combo gets the path as a new entry and as its text. The path is stored
// exactly as chosen. The control gets the focus, also after Cancel. The dialog's questions go to
// `prompts`.
void BrowseBtn_Click(Prompter& prompts, const QString& fileTypeKey, QWidget* control);

// True when checked, `grayedValue` when grayed, false when clear.
bool CheckBox_GetBool(QCheckBox* box, bool grayedValue);
// Clear when count is 0, checked when count equals total, else grayed.
void CheckBox_SetTriState(QCheckBox* box, int16_t count, int16_t total);
void CheckBox_SetBool(QCheckBox* box, bool flag);

void Ctl_SetFocus(QWidget* control);
// Gives the control the focus and makes it the first of its window's tab order.
void Ctl_SetFocusFirst(QWidget* control);
void Form_SetFocusIfVisible(QWidget* form);
// The focus, and the whole text selected.
void Ctl_SelectAll(QWidget* control);
// The selected text, "" when it cannot be read.
QString Ctl_GetSelText(QWidget* control);
QString Ctl_GetSelText(TextSelection& control);

// The 0-based rows of the selected entries in ascending order as a series ("0|2|"), "" when none.
QString ListBox_GetSelSer(QListWidget* list);
void ListBox_SetAllSel(bool flag, QListWidget* list);
// Exactly the rows of the series become selected; an empty series clears the selection.
void ListBox_SetSelSer(QListWidget* list, const QString& series);
// Makes the entry of the text (blanks around either ignored, case counting) the current one of
// a combo box or list; -1 when there is none. Nothing changes when it is current already.
void ListControl_SelectItem(QWidget* control, const QString& text);

// The number of document windows open in the main window.
int16_t MDIForm_HasChild();
// The position of the first button that is on, -1 when none is.
int16_t Option_SelectedIndex(const QList<QRadioButton*>& group);
// Centres the control in the widget that holds it (halves rounded down).
void PicBox_Center(QWidget* control, QWidget* pictureBox);
// A one-pixel sunken frame around the control, on its parent.
void Form_OutlineCtl(QWidget* form, QWidget* control);

// Bullets ("• ") the selected lines; a line that already begins with the bullet keeps it and an
// empty line stays empty. With nothing selected the bullet is typed at the caret; above 20000
// selected characters a message says so and nothing changes.
void TextBox_InsertBullet(Prompter& prompts, TextSelection& control);
void TextBox_InsertBullet(Prompter& prompts, QWidget* control);

// "This action requires the Windows <description> to be in the Windows directory."
void Message_AccessoryMissing(Prompter& prompts, const QString& description);
