// A minimal property pane of real widgets for tests: the question, choice and fill-in tabs with
// every control the question and answer views set, by the pane's control names and design-time
// captions. Its IPaneView finds a control by objectName and fails the test for a name the pane
// does not have, refuses what the widgets refuse (a position outside a list, a text no entry of
// a list carries exactly), and shows the input-type rows in a tree. A test grabs the tab a view
// filled as a picture (QUORVEX_SCREENSHOT_DIR).
#pragma once

#include "host/AppError.h"
#include "host/gui/OutlineTree.h"
#include "model/IPaneView.h"
#include "model/PaneRowList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Builds real Qt widgets inside one tab widget and carries out the view calls on them by name. A
// call first looks its name up, either as a tab page or as a control of the needed class, and then
// sets the widget. The input-type rows are the exception: views write them to a row list held
// beside the widgets, and the tree is filled from that list only when a picture is taken.
// Selection and top row of that list are plain stored numbers too. A QApplication has to exist
// before a pane is created.
class WidgetPane : public IPaneView {
public:
    // The fixed size keeps the pictures comparable. The order of the three builders is the order
    // of the tabs, and the last one also adds the Table tab.
    WidgetPane()
    {
        mTabs.setObjectName(QStringLiteral("QuestionPropertyPane"));
        mTabs.resize(330, 620);
        buildQuestionTab();
        buildChoiceTab();
        buildFillInTab();
    }

    QTabWidget& window() { return mTabs; }
    // The search goes through all descendants and matches name and class together, so a control of
    // another class counts as absent. ADD_FAILURE only records the failure and lets the code run
    // on; the throw is needed because there is no widget to return a reference to.
    template <class W> W& get(const QString& name)
    {
        W* w = mTabs.findChild<W*>(name);
        if (!w) {
            ADD_FAILURE() << "the pane has no " << name.toStdString();
            throw AppError(424, QStringLiteral("No control ") + name);
        }
        return *w;
    }

    void setShown(const QString& c, bool shown) override
    {
        // A page is shown or hidden through its tab, since the tab widget itself decides which
        // page is visible. For example "TabChoice" gives 1 and goes to setTabVisible, while
        // "TypeLabel" gives -1 and is treated as a control.
        const int tab = tabIndex(c);
        if (tab >= 0)
            mTabs.setTabVisible(tab, shown);
        else
            widget(c).setVisible(shown);
    }
    void setEnabled(const QString& c, bool enabled) override
    {
        // Makes the same distinction as setShown, so disabling a page also grays its tab.
        const int tab = tabIndex(c);
        if (tab >= 0)
            mTabs.setTabEnabled(tab, enabled);
        else
            widget(c).setEnabled(enabled);
    }
    // QAbstractButton covers the check boxes, radio buttons and push buttons. A control of a class
    // without a caption fails the test but does not throw, so the view runs on.
    void setCaption(const QString& c, const QString& caption) override
    {
        QWidget& w = widget(c);
        if (auto* label = qobject_cast<QLabel*>(&w))
            label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(&w))
            button->setText(caption);
        else if (auto* frame = qobject_cast<QGroupBox*>(&w))
            frame->setTitle(caption);
        else
            ADD_FAILURE() << c.toStdString() << " has no caption";
    }
    // Of the combo boxes only the editable ones take free text, which need not be among their
    // entries. For a plain list the test fails; its entries are chosen with selectPosition or
    // selectText.
    void setText(const QString& c, const QString& text) override
    {
        QWidget& w = widget(c);
        if (auto* edit = qobject_cast<QLineEdit*>(&w))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(&w); combo && combo->isEditable())
            combo->setCurrentText(text);
        else
            ADD_FAILURE() << c.toStdString() << " takes no text";
    }
    void setTick(const QString& c, PaneTick tick) override
    {
        auto& box = get<QCheckBox>(c);
        // The third state is allowed only while the box is grayed. Otherwise a click on the box
        // could bring it to the partial state.
        box.setTristate(tick == PaneTick::Grayed);
        box.setCheckState(tick == PaneTick::Checked ? Qt::Checked
                : tick == PaneTick::Grayed          ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
    }
    void setTextColor(const QString& c, int32_t color) override
    {
        QWidget& w = widget(c);
        QPalette palette = w.palette();
        // The colour has red in its lowest byte, then green, then blue, the reverse of the usual
        // RRGGBB order. So 0x0000FF gives QColor(255, 0, 0), which is red, and 0xFF0000 gives
        // blue.
        palette.setColor(QPalette::Text, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        w.setPalette(palette);
    }
    void clearList(const QString& c) override { get<QComboBox>(c).clear(); }
    void addEntry(const QString& c, const QString& text, int32_t value) override
    {
        // The value becomes the entry's user data, so currentData() of the combo box returns it.
        get<QComboBox>(c).addItem(text, value);
    }
    int entryCount(const QString& c) const override
    {
        // get() is not const, so this method searches by itself. A name without a combo box counts
        // as 0 entries and does not fail the test.
        auto* combo = mTabs.findChild<QComboBox*>(c);
        return combo ? combo->count() : 0;
    }
    void selectPosition(const QString& c, int position) override
    {
        auto& combo = get<QComboBox>(c);
        // Position -1 is allowed and clears the selection. With 3 entries -1 to 2 pass and 3
        // throws; Qt would accept it without an error, so the check has to be made here.
        if (position < -1 || position >= combo.count())
            throw AppError(380);
        combo.setCurrentIndex(position);
    }
    void selectText(const QString& c, const QString& text) override
    {
        auto& combo = get<QComboBox>(c);
        const int position = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // An empty text is refused even if the list has an empty entry. Where several entries
        // carry the text, the first one is selected.
        if (text.isEmpty() || position < 0)
            throw AppError(380);
        combo.setCurrentIndex(position);
    }
    void setOption(const QString& group, int index) override
    {
        // The buttons of a group are named with their index, so "VisibilityOption" and 1 give
        // "VisibilityOption(1)". Checking one unchecks the others, because radio buttons with the
        // same parent exclude each other.
        get<QRadioButton>(group + QStringLiteral("(%1)").arg(index)).setChecked(true);
    }
    PaneRowList& outline(const QString& c) override
    {
        // Called only for its check that the tree exists; the rows returned are the pane's own
        // list, and changing them does not touch the tree yet.
        get<QTreeWidget>(c);
        return mTypes;
    }
    // The pane has a single outline, so these four methods ignore the name.
    int outlineSelectedRow(const QString&) const override { return mTypesSelected; }
    void setOutlineSelectedRow(const QString&, int row) override { mTypesSelected = row; }
    int outlineTopRow(const QString&) const override { return mTypesTop; }
    void setOutlineTopRow(const QString&, int row) override { mTypesTop = row; }

    // Shows the tab of the page name in front and saves its picture when QUORVEX_SCREENSHOT_DIR
    // names a folder.
    void picture(const QString& page, const QString& file)
    {
        // The tree has to be filled before the grab, otherwise the picture would miss what the
        // view wrote to the rows.
        showTypes();
        const int tab = tabIndex(page);
        // A view may have hidden the tab, and a hidden one could not be brought to the front.
        mTabs.setTabVisible(tab, true);
        mTabs.setCurrentIndex(tab);
        mTabs.show();
        // Lets the pending layout and show events run, so that the controls are in place when the
        // picture is grabbed.
        QApplication::processEvents();
        const QImage shot = mTabs.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // Without the variable the test still checks that the pane can be drawn, but writes no
        // file.
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty())
            shot.save(out + u'/' + file);
    }

private:
    // Every control is a QWidget, so this finds a name whatever its class, for callers that work
    // out the class themselves.
    QWidget& widget(const QString& name) { return get<QWidget>(name); }
    // The result -1 is an ordinary answer meaning that the name is not a page, and it fails no
    // test.
    int tabIndex(const QString& name) const
    {
        for (int i = 0; i < mTabs.count(); ++i)
            if (mTabs.widget(i)->objectName() == name)
                return i;
        return -1;
    }
    QWidget* page(const QString& name, const QString& title)
    {
        auto* w = new QWidget;
        w->setObjectName(name);
        // Adding the page hands it to the tab widget, which deletes it later and lets get() find
        // what lies on it.
        mTabs.addTab(w, title);
        return w;
    }
    template <class W> W* make(const QString& name, const QString& caption = QString())
    {
        // Created without a parent; the layout it is added to gives it one. Until then get()
        // cannot find it and nothing else would delete it.
        auto* w = new W;
        w->setObjectName(name);
        // Decided at compile time because not every class used here has setText; a QComboBox would
        // not compile. For classes other than buttons and labels the caption is dropped.
        if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
            w->setText(caption);
        return w;
    }
    QComboBox* combo(const QString& name, bool editable = false)
    {
        auto* c = make<QComboBox>(name);
        c->setEditable(editable);
        return c;
    }

    void buildQuestionTab()
    {
        // The layout is installed on the page, so the controls added to it, also those in nested
        // rows, become children of the page.
        auto* form = new QFormLayout(page(QStringLiteral("TabQuestion"), QStringLiteral("Question")));
        form->addRow(make<QCheckBox>(QStringLiteral("HideQuestionCheckbox"), QStringLiteral("Hide Entire Question")));
        form->addRow(make<QCheckBox>(QStringLiteral("HideHeadingCheckbox"), QStringLiteral("Hide Question Heading")));
        form->addRow(make<QLabel>(QStringLiteral("TypeLabel"), QStringLiteral("Input Type")),
            combo(QStringLiteral("TypeCombo")));
        form->addRow(make<QLabel>(QStringLiteral("CaptionLabel"), QStringLiteral("Caption")),
            combo(QStringLiteral("CaptionCombo"), true));
        // Text field, list and symbol list share one row under a single label, each with a name of
        // its own so that a view can set them separately.
        auto* preselected = new QHBoxLayout;
        preselected->addWidget(make<QLineEdit>(QStringLiteral("PreselectedText")));
        preselected->addWidget(combo(QStringLiteral("PreselectedCombo")));
        preselected->addWidget(combo(QStringLiteral("SymbolCombo"), true));
        form->addRow(make<QLabel>(QStringLiteral("PreselectedLabel"), QStringLiteral("Preselected")), preselected);
        form->addRow(make<QLabel>(QStringLiteral("LayoutLabel"), QStringLiteral("Layout")),
            combo(QStringLiteral("LayoutCombo")));
        form->addRow(make<QLabel>(QStringLiteral("ColumnsLabel"), QStringLiteral("Columns")),
            make<QLineEdit>(QStringLiteral("ColumnsNum")));
        form->addRow(make<QCheckBox>(QStringLiteral("RequiredCheckbox"), QStringLiteral("Answer Required")));
        auto* custom = new QHBoxLayout;
        custom->addWidget(make<QCheckBox>(QStringLiteral("CustomCheck"), QStringLiteral("Custom")));
        custom->addWidget(make<QPushButton>(QStringLiteral("CustomValButton"), QStringLiteral("Configure...")));
        custom->addWidget(combo(QStringLiteral("AllocationNum"), true));
        form->addRow(custom);
        form->addRow(
            make<QCheckBox>(QStringLiteral("RequireSpecifiesCheck"), QStringLiteral("Answer Required on Specifies")));
        form->addRow(make<QCheckBox>(QStringLiteral("ChkShowRunningTotal"), QStringLiteral("Show Running Total")));
        form->addRow(make<QLabel>(QStringLiteral("LblTotalLabel"), QStringLiteral("Label")),
            make<QLineEdit>(QStringLiteral("TxtTotalLabel")));
        form->addRow(make<QLabel>(QStringLiteral("QuestionDestinationLabel"), QStringLiteral("Destination")),
            combo(QStringLiteral("QuestionDestinationCombo")));
        form->addRow(make<QCheckBox>(QStringLiteral("RandomizeCheckbox"), QStringLiteral("Randomize Choices")));
        form->addRow(make<QCheckBox>(QStringLiteral("ReverseOrderCheckbox"), QStringLiteral("Reverse Order")));
        auto* scanner = make<QGroupBox>(QStringLiteral("frmACQstType"));
        scanner->setTitle(QStringLiteral("DO Zedorid Question Type"));
        // With the layout on the group box, the four buttons become its children and so exclude
        // each other. Their names run from OptACQstType(0) to OptACQstType(3), as setOption builds
        // them.
        auto* options = new QVBoxLayout(scanner);
        const char* types[] = { "Fill in the Blank", "Bar code", "Single Shopper", "Multiple Shoppers" };
        for (int i = 0; i < 4; ++i)
            options->addWidget(
                make<QRadioButton>(QStringLiteral("OptACQstType(%1)").arg(i), QString::fromLatin1(types[i])));
        form->addRow(scanner);
    }

    void buildChoiceTab()
    {
        auto* form = new QFormLayout(page(QStringLiteral("TabChoice"), QStringLiteral("Choice")));
        form->addRow(make<QLabel>(QStringLiteral("ChoiceDestinationLabel"), QStringLiteral("Destination")),
            combo(QStringLiteral("ChoiceDestinationCombo")));
        form->addRow(make<QLabel>(QStringLiteral("LBLChoiceDBValue"), QStringLiteral("Code")),
            combo(QStringLiteral("ChoiceDBValueCombo")));
        form->addRow(make<QCheckBox>(QStringLiteral("ChkExclusive"), QStringLiteral("Exclusive")));
        form->addRow(make<QCheckBox>(QStringLiteral("ChkFixedChoice"), QStringLiteral("Fixed Position")));
        form->addRow(make<QCheckBox>(QStringLiteral("PreselectedCheckBox"), QStringLiteral("Preselected")));
        auto* visibility = make<QGroupBox>(QStringLiteral("VisibilityFrame"));
        visibility->setTitle(QStringLiteral("Visibility"));
        auto* options = new QVBoxLayout(visibility);
        const char* captions[] = { "Shown", "Hidden", "Conditional" };
        // Only the first two options get a row of their own; the third is built below because it
        // shares its row with a button.
        for (int i = 0; i < 2; ++i)
            options->addWidget(
                make<QRadioButton>(QStringLiteral("VisibilityOption(%1)").arg(i), QString::fromLatin1(captions[i])));
        auto* conditional = new QHBoxLayout;
        conditional->addWidget(
            make<QRadioButton>(QStringLiteral("VisibilityOption(2)"), QString::fromLatin1(captions[2])));
        conditional->addWidget(make<QPushButton>(QStringLiteral("ConditionalVisibilityButton"), QStringLiteral("...")));
        conditional->addStretch();
        // Nesting the row in the box's layout makes the third button a child of the same box, so
        // it excludes the other two.
        options->addLayout(conditional);
        form->addRow(visibility);
    }

    void buildFillInTab()
    {
        auto* form = new QFormLayout(page(QStringLiteral("TabFillin"), QStringLiteral("Fill-in")));
        auto* types = make<QTreeWidget>(QStringLiteral("TRType"));
        types->setColumnCount(1); // the code of a row is kept as its data
        types->header()->hide();
        types->setMinimumHeight(260);
        form->addRow(types);
        auto* alignment = combo(QStringLiteral("TRAlignment"));
        alignment->addItems({ QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center") });
        // This label has no object name, so no view can reach it and its text stays fixed.
        form->addRow(new QLabel(QStringLiteral("Alignment")), alignment);
        form->addRow(new QLabel(QStringLiteral("Preselected")), make<QLineEdit>(QStringLiteral("TRPreselectedText")));
        // The minimum and maximum labels start blank and show a text only after a setCaption call.
        form->addRow(make<QLabel>(QStringLiteral("TRMinLabel")), make<QLineEdit>(QStringLiteral("TRMinNum")));
        form->addRow(make<QLabel>(QStringLiteral("TRMaxLabel")), make<QLineEdit>(QStringLiteral("TRMaxNum")));
        form->addRow(make<QCheckBox>(QStringLiteral("TRRequiredCheckbox"), QStringLiteral("Answer Required")));
        // An empty page, so that calls naming "TabTable" find a tab; it has index 3.
        mTabs.addTab(new QWidget, QStringLiteral("Table"));
        mTabs.widget(mTabs.count() - 1)->setObjectName(QStringLiteral("TabTable"));
    }

    // The input-type rows as a tree: level 1 rows at the top, level 2 rows below the last of them.
    void showTypes()
    {
        auto& tree = get<QTreeWidget>(QStringLiteral("TRType"));
        fillOutlineTree(
            tree, mTypes.Rows(),
            [this](int r) {
                // Cell 0 and cell 1 of the row are passed on with its level, on which the nesting
                // depends, and its bold mark.
                return OutlineTreeRow { mTypes.row(r).level, mTypes.cell(r, 0), mTypes.cell(r, 1), mTypes.row(r).bold };
            },
            mTypesSelected);
    }

    // Owns all pages and controls through Qt's parent chain, so they go when the pane goes.
    QTabWidget mTabs;
    PaneRowList mTypes;
    // -1 stands for no selected row, the state before a view selects one.
    int mTypesSelected = -1;
    // Only stored and handed back; the tree is not scrolled to it.
    int mTypesTop = 0;
};
