// The property pane's controls as a question's or an answer part's view sets them, without the
// pane's widgets. Controls are named as in the pane (their objectName); an element of a control
// array is named with its index in parentheses, "OptACQstType(1)". The pane implements it over
// its widgets; tests record what a view sets.
#pragma once

#include "model/PaneRowList.h"

#include <QString>
#include <cstdint>

// The three states of a check box.
enum class PaneTick { Unchecked = 0, Checked = 1, Grayed = 2 };

class IPaneView {
public:
    virtual ~IPaneView();

    virtual void setShown(const QString& control, bool shown) = 0;
    virtual void setEnabled(const QString& control, bool enabled) = 0;
    // A label's, check box's, option's or frame's caption.
    virtual void setCaption(const QString& control, const QString& caption) = 0;
    // A text box's text, or the editable text of a drop-down list that takes any text.
    virtual void setText(const QString& control, const QString& text) = 0;
    virtual void setTick(const QString& control, PaneTick tick) = 0;
    // 0x00BBGGRR.
    virtual void setTextColor(const QString& control, int32_t color) = 0;

    // Drop-down lists: entries with a 32-bit value each, selected by position (-1 for none) or
    // by text. A position outside the list, and a text that no entry carries exactly (the empty
    // text included), are refused with AppError 380 and change nothing.
    virtual void clearList(const QString& control) = 0;
    virtual void addEntry(const QString& control, const QString& text, int32_t value = 0) = 0;
    virtual int entryCount(const QString& control) const = 0;
    virtual void selectPosition(const QString& control, int position) = 0;
    virtual void selectText(const QString& control, const QString& text) = 0;

    // An option-button group: selects the option of the index.
    virtual void setOption(const QString& group, int index) = 0;

    // An outline list (the input-type list TRType): its rows, the selected row (-1 for none) and
    // the first row shown.
    virtual PaneRowList& outline(const QString& control) = 0;
    virtual int outlineSelectedRow(const QString& control) const = 0;
    virtual void setOutlineSelectedRow(const QString& control, int row) = 0;
    virtual int outlineTopRow(const QString& control) const = 0;
    virtual void setOutlineTopRow(const QString& control, int row) = 0;
};

// The tick of a flag (CheckBox_SetBool): checked for true, unchecked for false.
inline PaneTick tickOf(bool flag)
{
    return flag ? PaneTick::Checked : PaneTick::Unchecked;
}
