// A property pane for tests: it keeps what a view sets on each control by name, refuses what the
// pane refuses (a position outside a list, a text no entry carries), and remembers the order in
// which the controls were first touched.
#pragma once

#include "host/AppError.h"
#include "model/IPaneView.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

// Setters for named controls go through at(), which creates a control's record on first touch and
// notes its place in the order. Readers look the name up by value instead, so asking about an
// untouched control yields defaults and leaves no record behind. The outline is kept apart from
// this: its rows, selected row and top row are single fields shared by every outline name.
class RecordingPane : public IPaneView {
public:
    // An empty optional means the property was never set, which differs from being set to false or
    // to an empty text.
    struct Control {
        std::optional<bool> shown;
        std::optional<bool> enabled;
        std::optional<QString> caption;
        std::optional<QString> text;
        std::optional<PaneTick> tick;
        std::optional<int32_t> color;
        // Parallel to values: entry i carries value i, so both lists must grow and clear together.
        QStringList entries;
        QList<int32_t> values;
        std::optional<int> selected; // -1 none
        std::optional<int> option;
    };

    void setShown(const QString& c, bool shown) override { at(c).shown = shown; }
    void setEnabled(const QString& c, bool enabled) override { at(c).enabled = enabled; }
    void setCaption(const QString& c, const QString& caption) override { at(c).caption = caption; }
    void setText(const QString& c, const QString& text) override { at(c).text = text; }
    void setTick(const QString& c, PaneTick tick) override { at(c).tick = tick; }
    void setTextColor(const QString& c, int32_t color) override { at(c).color = color; }
    void clearList(const QString& c) override
    {
        Control& control = at(c);
        control.entries.clear();
        control.values.clear();
        // The selection becomes an explicit "none", and typed text goes too, or shownText() would
        // still return it. Caption, tick and the other properties stay.
        control.selected = -1;
        control.text.reset();
    }
    void addEntry(const QString& c, const QString& text, int32_t value) override
    {
        at(c).entries.append(text);
        at(c).values.append(value);
    }
    int entryCount(const QString& c) const override { return mControls.value(c).entries.size(); }
    void selectPosition(const QString& c, int position) override
    {
        Control& control = at(c);
        // -1 is accepted and deselects. With three entries, -1 to 2 pass and 3 throws, leaving the
        // earlier selection as it was, though at() has already recorded the control.
        if (position < -1 || position >= control.entries.size())
            throw AppError(380);
        control.selected = position;
    }
    void selectText(const QString& c, const QString& text) override
    {
        Control& control = at(c);
        // The match is exact and case-sensitive; among duplicate entries the first is selected.
        const int position = control.entries.indexOf(text);
        if (position < 0)
            throw AppError(380);
        control.selected = position;
    }
    void setOption(const QString& group, int index) override { at(group).option = index; }
    // Callers edit the rows through this reference, so outline changes show up in neither has()
    // nor order().
    PaneRowList& outline(const QString&) override { return types; }
    int outlineSelectedRow(const QString&) const override { return typesSelected; }
    void setOutlineSelectedRow(const QString&, int row) override { typesSelected = row; }
    int outlineTopRow(const QString&) const override { return typesTop; }
    void setOutlineTopRow(const QString&, int row) override { typesTop = row; }

    // ---- What the tests read.
    bool has(const QString& c) const { return mControls.contains(c); }
    Control control(const QString& c) const { return mControls.value(c); }
    // False also for a control never set; control() tells the two apart.
    bool shown(const QString& c) const { return mControls.value(c).shown.value_or(false); }
    bool enabled(const QString& c) const { return mControls.value(c).enabled.value_or(false); }
    PaneTick tick(const QString& c) const { return mControls.value(c).tick.value_or(PaneTick::Unchecked); }
    QString text(const QString& c) const { return mControls.value(c).text.value_or(QString()); }
    QString caption(const QString& c) const { return mControls.value(c).caption.value_or(QString()); }
    QStringList entries(const QString& c) const { return mControls.value(c).entries; }
    // The selected entry's text; for a list that takes any text, the text typed into it when no
    // entry is selected.
    QString shownText(const QString& c) const
    {
        const Control control = mControls.value(c);
        const int s = control.selected.value_or(-1);
        // A selected entry wins over text: with entries A and B, selection 1 gives B even after
        // setText("C"), while selection -1 gives C.
        if (s >= 0 && s < control.entries.size())
            return control.entries.at(s);
        return control.text.value_or(QString());
    }
    int selected(const QString& c) const { return mControls.value(c).selected.value_or(-1); }
    // Controls in the order they were first set.
    const QStringList& order() const { return mOrder; }
    // Both are cleared together because at() appends a name only when the map lacks it. The
    // outline fields keep their values.
    void forget()
    {
        mControls.clear();
        mOrder.clear();
    }

    PaneRowList types;
    int typesSelected = -1;
    int typesTop = 0;

private:
    Control& at(const QString& c)
    {
        // Must run before operator[], which inserts the missing name.
        if (!mControls.contains(c))
            mOrder.append(c);
        return mControls[c];
    }

    QMap<QString, Control> mControls;
    // Kept separately because QMap iterates by key, not by insertion.
    QStringList mOrder;
};
