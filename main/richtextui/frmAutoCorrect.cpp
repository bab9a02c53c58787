/*
 * Edits the automatic correction settings and the list of word pairs. The check boxes and the grid
 * hold the working copy: formLoad fills them, and cmdOKClick stores the settings, and the pairs if
 * they were touched. Each change in the two text boxes passes refuseUnstorable and then
 * editorRule, which looks the word up in the grid and turns the one button into Add or Replace.
 * mCurrentRow is the row that Replace and Delete act on, and mSettingRow keeps the grid's own
 * signals from overwriting the boxes while code moves the row.
 */
#include "richtextui/frmAutoCorrect.h"

#include "richtextui/AutoCorrect.h"
#include "richtextui/SpellingDialogs.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "host/gui/Grid.h"
#include "platform/fg_Helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The caption doubles as state: cmdAddClick compares the button's text with this constant to tell
// adding from replacing.
const QString kAdd = QStringLiteral("&Add");
const QString kReplace = QStringLiteral("Replace");

// The setting a check box stands for, and its value for a user who never set it.
struct BoxSetting {
    // A pointer to member, so that the table can be constant and name a box before any dialog
    // exists; formLoad applies it to its own object.
    QCheckBox* frmAutoCorrect::*box;
    const char* key;
    const char* defaultValue;
};

// Only loading goes through this table. cmdOKClick writes the keys one by one, so a new setting
// has to be added in both places.
const BoxSetting kBoxSettings[] = {
    { &frmAutoCorrect::chkCapitalization, "AutoCorrect.Capitalization", "1" },
    { &frmAutoCorrect::chkCapitalizeDays, "AutoCorrect.Capitalize Days", "1" },
    { &frmAutoCorrect::chkReplaceText, "SpellCheck.Use AutoReplace", "1" },
    // A typed word is replaced by a suggestion only when the user asked for it.
    { &frmAutoCorrect::chkUseSuggFromSpellCheck, kUseSuggestionsKey, kUseSuggestionsDefault },
    { &frmAutoCorrect::chkReplaceQuotes, "AutoFormat.Smart Quotes", "1" },
    { &frmAutoCorrect::chkReplaceFractions, "AutoFormat.Fractions", "1" },
    { &frmAutoCorrect::chkReplaceDash, "AutoFormat.Dashes", "1" },
    { &frmAutoCorrect::chkReplaceMarks, "AutoFormat.Marks", "1" },
};

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Gives exactly 0 or 1, so that states can be joined with a bitwise or and stored as a number.
int stateOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// The wait cursor while the dialog loads.
struct WaitCursor {
    // Override cursors form a stack, so each one set must be taken off again; the destructor does
    // so even when loading throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds and connects everything, then loads the data, since formLoad touches the widgets of both
// tabs. A dialog is meant for one opening: nothing reloads it later.
frmAutoCorrect::frmAutoCorrect(Prompter& prompts, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , mPrompts(prompts)
{
    setObjectName(QStringLiteral("frmAutoCorrect"));
    setWindowTitle(QStringLiteral("AutoCorrect"));
    setModal(true);

    TabOne1 = new QTabWidget(this);
    TabOne1->setObjectName(QStringLiteral("TabOne1"));

    // Tab "AutoCorrect".
    auto* correctTab = new QWidget;
    chkCapitalization
        = checkBox(correctTab, "chkCapitalization", QStringLiteral("Correct capitalization (THe > The, tHE > The)"));
    chkCapitalizeDays = checkBox(correctTab, "chkCapitalizeDays", QStringLiteral("Capitalize names of days"));
    chkReplaceText = checkBox(correctTab, "chkReplaceText", QStringLiteral("Replace text as you type"));
    Frame_ReplaceText = new QFrame(correctTab);
    Frame_ReplaceText->setObjectName(QStringLiteral("Frame_ReplaceText"));
    Frame_ReplaceText->setFrameShape(QFrame::StyledPanel);
    txtReplace = new QLineEdit(Frame_ReplaceText);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtWith = new QLineEdit(Frame_ReplaceText);
    txtWith->setObjectName(QStringLiteral("txtWith"));
    AutoCorrectGrid = new Grid(Frame_ReplaceText);
    AutoCorrectGrid->setObjectName(QStringLiteral("AutoCorrectGrid"));
    AutoCorrectGrid->setCols(2);
    AutoCorrectGrid->setRows(0);
    AutoCorrectGrid->setFixedRows(0);
    AutoCorrectGrid->setFixedCols(0);
    AutoCorrectGrid->setColWidth(0, 2085);
    AutoCorrectGrid->setColWidth(1, 3345);
    AutoCorrectGrid->setSelectionMode(Grid::SelectionByRow);
    // The two column widths add up to 5430; at 15 to a pixel that is 362 pixels, and with 24 more
    // the grid is at least 386 wide.
    AutoCorrectGrid->setMinimumSize(5430 / 15 + 24, 150);
    cmdAdd = new QPushButton(kAdd, Frame_ReplaceText);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), Frame_ReplaceText);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    chkUseSuggFromSpellCheck = checkBox(Frame_ReplaceText, "chkUseSuggFromSpellCheck",
        QStringLiteral("Automatically use suggestions from the spelling checker"));

    auto* labelReplace = new QLabel(QStringLiteral("Replace:"), Frame_ReplaceText);
    labelReplace->setBuddy(txtReplace);
    auto* labelWith = new QLabel(QStringLiteral("With:"), Frame_ReplaceText);
    labelWith->setBuddy(txtWith);
    auto* frameLayout = new QGridLayout(Frame_ReplaceText);
    frameLayout->addWidget(labelReplace, 0, 0);
    frameLayout->addWidget(labelWith, 0, 1);
    frameLayout->addWidget(txtReplace, 1, 0);
    frameLayout->addWidget(txtWith, 1, 1);
    frameLayout->addWidget(AutoCorrectGrid, 2, 0, 1, 2);
    auto* pairButtons = new QVBoxLayout;
    pairButtons->addWidget(cmdAdd);
    pairButtons->addWidget(cmdDelete);
    pairButtons->addStretch();
    frameLayout->addLayout(pairButtons, 2, 2);
    frameLayout->addWidget(chkUseSuggFromSpellCheck, 3, 0, 1, 3);
    // The same proportions as the grid's columns, so that each text box stays roughly above its
    // column.
    frameLayout->setColumnStretch(0, 2085);
    frameLayout->setColumnStretch(1, 3345);

    auto* correctLayout = new QVBoxLayout(correctTab);
    correctLayout->addWidget(chkCapitalization);
    correctLayout->addWidget(chkCapitalizeDays);
    correctLayout->addWidget(chkReplaceText);
    correctLayout->addWidget(Frame_ReplaceText);
    TabOne1->addTab(correctTab, QStringLiteral("AutoCorrect"));

    // Tab "AutoFormat".
    auto* formatTab = new QWidget;
    auto* heading = new QLabel(QStringLiteral("Replace as you type"), formatTab);
    auto* line = new QFrame(formatTab);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    chkReplaceQuotes
        = checkBox(formatTab, "chkReplaceQuotes", QStringLiteral("\"Straight quotes\" with \u201cSmart quotes\u201d"));
    chkReplaceFractions = checkBox(
        formatTab, "chkReplaceFractions", QStringLiteral("Fractions (1/2) with fraction character (\u00bd)"));
    chkReplaceDash
        = checkBox(formatTab, "chkReplaceDash", QStringLiteral("Symbol characters (--) with symbol (\u2014)"));
    chkReplaceMarks = checkBox(
        formatTab, "chkReplaceMarks", QStringLiteral("(c), (r) and (tm) with \u00a9, \u00ae, and \u2122 respectively"));
    const QFont arial(QStringLiteral("Arial"), 9);
    for (QCheckBox* box : { chkReplaceQuotes, chkReplaceFractions, chkReplaceDash, chkReplaceMarks })
        box->setFont(arial);
    auto* formatLayout = new QVBoxLayout(formatTab);
    formatLayout->addWidget(heading);
    formatLayout->addWidget(line);
    formatLayout->addWidget(chkReplaceQuotes);
    formatLayout->addWidget(chkReplaceFractions);
    formatLayout->addWidget(chkReplaceDash);
    formatLayout->addWidget(chkReplaceMarks);
    formatLayout->addStretch();
    TabOne1->addTab(formatTab, QStringLiteral("AutoFormat"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabOne1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // then take the Enter key. Switching that off leaves the choice to editorRule.
    for (QPushButton* button : { cmdAdd, cmdDelete, cmdOK, cmdCancel })
        button->setAutoDefault(false);

    // clicked fires only for the user's clicks, not for setChecked, so formLoad has to set the
    // enabled state itself.
    connect(chkReplaceText, &QCheckBox::clicked, this,
        [this] { chkUseSuggFromSpellCheck->setEnabled(chkReplaceText->isChecked()); });
    // The order matters: refuseUnstorable may put the earlier text back, so the box is read again
    // afterwards. What is remembered is then always the text that was kept, and editorRule judges
    // that text.
    connect(txtReplace, &QLineEdit::textChanged, this, [this] {
        refuseUnstorable(txtReplace, mReplaceBefore);
        mReplaceBefore = txtReplace->text();
        editorRule();
    });
    connect(txtWith, &QLineEdit::textChanged, this, [this] {
        refuseUnstorable(txtWith, mWithBefore);
        mWithBefore = txtWith->text();
        editorRule();
    });
    connect(AutoCorrectGrid, &Grid::rowColChange, this, [this] {
        // Only the user's choice of a row fills the boxes; the grid also moves its current
        // cell when rows are added or removed and when it is shown.
        const bool byUser = AutoCorrectGrid->view()->hasFocus() || AutoCorrectGrid->view()->viewport()->hasFocus();
        // editorRule moves the current row to match the typed word. Without the mSettingRow test,
        // that move could fill the boxes from the grid in the middle of typing.
        if (!mSettingRow && byUser && AutoCorrectGrid->Rows() > 0)
            guarded(
                QStringLiteral("frmAutoCorrect.AutoCorrectGrid_SelChange"), [&] { selectRow(AutoCorrectGrid->Row()); });
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    guarded(QStringLiteral("frmAutoCorrect.Form_Load"), [&] { formLoad(); });
    // Before it is shown the dialog has no final size, so it is laid out first; otherwise the
    // centring would use a wrong rectangle.
    if (parent) {
        adjustSize();
        move(parent->window()->geometry().center() - rect().center());
    }
}

// Ends in a known state: no unsaved pairs, no chosen row, and the buttons set for empty boxes,
// which makes OK the default.
void frmAutoCorrect::formLoad()
{
    const WaitCursor wait;
    // A setting is stored as text and read as a number: "1" ticks the box, "0" clears it, and so
    // does a text whose value is zero.
    for (const BoxSetting& s : kBoxSettings)
        (this->*s.box)
            ->setChecked(
                Rt::valUnbounded(AppCon_GetStr(QString::fromLatin1(s.key), QString::fromLatin1(s.defaultValue))) != 0);
    chkUseSuggFromSpellCheck->setEnabled(chkReplaceText->isChecked());
    fillGrid();
    mPairsChanged = false;
    setCurrentRow(-1);
    editorRule();
}

// Any result but 0 from reading counts as having no list, and the built-in pairs are used instead.
// Otherwise both halves go in lower case, with a tab between the columns: "Teh" and "The" become
// the row "teh", "the".
void frmAutoCorrect::fillGrid()
{
    QList<AutoCorrectPair> pairs;
    if (AutoCorrect_ReadPairs(AutoCorrect_PairFile(), pairs) != 0) {
        addDefaultPairs();
        return;
    }
    for (const AutoCorrectPair& pair : std::as_const(pairs))
        AutoCorrectGrid->addItem(pair.word.toLower() + u'\t' + pair.replacement.toLower());
    sortRows();
}

// The pairs are listed in sorted order already, so no sort follows. They are saved at once and not
// on OK, so Cancel does not take them back.
void frmAutoCorrect::addDefaultPairs()
{
    for (const char* pair : { "hte\tthe", "recieve\treceive", "teh\tthe", "thier\ttheir" })
        AutoCorrectGrid->addItem(QString::fromLatin1(pair));
    savePairs();
    AutoCorrect_UpdateGrid();
}

// Always hands over the complete grid, not just the changed rows. A failed write is turned into an
// error that names the file.
void frmAutoCorrect::savePairs()
{
    guarded(QStringLiteral("frmAutoCorrect.SavePairs"), [&] {
        QList<AutoCorrectPair> pairs;
        for (int row = 0; row < AutoCorrectGrid->Rows(); ++row)
            pairs.append({ AutoCorrectGrid->TextMatrix(row, 0), AutoCorrectGrid->TextMatrix(row, 1) });
        if (!AutoCorrect_WritePairs(AutoCorrect_PairFile(), pairs))
            throw AppError(
                75, QStringLiteral("The AutoCorrect list could not be saved to %1.").arg(AutoCorrect_PairFile()));
    });
}

// Compares whole words without regard to case, so "TEH" finds "teh". Gives the first match, or -1
// when there is none.
int frmAutoCorrect::findRow(const QString& word) const
{
    for (int row = 0; row < AutoCorrectGrid->Rows(); ++row)
        if (AutoCorrectGrid->TextMatrix(row, 0).compare(word, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Copies the texts out, sorts them by word and writes them back into the same rows. The number of
// rows stays the same, but a row number held from before may now mean another pair, so callers
// must look the word up again.
void frmAutoCorrect::sortRows()
{
    QList<QStringList> rows;
    for (int row = 0; row < AutoCorrectGrid->Rows(); ++row)
        rows.append({ AutoCorrectGrid->TextMatrix(row, 0), AutoCorrectGrid->TextMatrix(row, 1) });
    std::stable_sort(rows.begin(), rows.end(),
        [](const QStringList& a, const QStringList& b) { return a.at(0).compare(b.at(0), Qt::CaseSensitive) < 0; });
    for (int row = 0; row < rows.size(); ++row)
        AutoCorrectGrid->setRowTexts(row, rows.at(row));
}

// Marks a row without touching the text boxes; selectRow is the one that fills them. A row outside
// the grid, usually -1, means that none is chosen.
void frmAutoCorrect::setCurrentRow(int row)
{
    mCurrentRow = row;
    if (row < 0 || row >= AutoCorrectGrid->Rows()) {
        AutoCorrectGrid->view()->clearSelection(); // no row is marked as chosen
        return;
    }
    // Puts back the earlier value on leaving, not simply false, so the flag survives when calls
    // are nested.
    const QScopedValueRollback guard(mSettingRow, true);
    AutoCorrectGrid->setRow(row);
    fg_ShowCurrentCell(*AutoCorrectGrid);
}

// Takes a pair into the text boxes for editing. For a row outside the grid it only forgets the
// current row, and the boxes keep their text.
void frmAutoCorrect::selectRow(int row)
{
    if (row < 0 || row >= AutoCorrectGrid->Rows()) {
        mCurrentRow = -1;
        editorRule();
        return;
    }
    mCurrentRow = row;
    const QString word = AutoCorrectGrid->TextMatrix(row, 0);
    const QString with = AutoCorrectGrid->TextMatrix(row, 1);
    {
        // Unblocked, the first setText would run editorRule on the new word with the old
        // replacement. As the handlers are skipped, the remembered texts must be set by hand.
        const QSignalBlocker a(txtReplace);
        const QSignalBlocker b(txtWith);
        txtReplace->setText(word);
        txtWith->setText(with);
        mReplaceBefore = word;
        mWithBefore = with;
    }
    editorRule();
}

// An unknown word offers Add, once both boxes have text. A known word makes its row current and
// offers Replace, but only when something differs: with "teh" and "the" in the list, typing just
// that leaves the button disabled, and changing the second box to "ten" enables it.
void frmAutoCorrect::editorRule()
{
    guarded(QStringLiteral("frmAutoCorrect.EditorRule"), [&] {
        const QString replace = txtReplace->text().trimmed();
        const QString with = txtWith->text().trimmed();
        const int row = findRow(replace);
        bool enabled = false;
        if (row < 0) {
            cmdAdd->setText(kAdd);
            enabled = !replace.isEmpty() && !with.isEmpty();
        } else {
            setCurrentRow(row);
            cmdAdd->setText(kReplace);
            const bool differs
                = AutoCorrectGrid->TextMatrix(row, 0) != replace || AutoCorrectGrid->TextMatrix(row, 1) != with;
            enabled = differs && !with.isEmpty();
        }
        // Enter goes to the pair button while there is something to add or replace, and to OK
        // otherwise. The two defaults must be switched together.
        cmdAdd->setEnabled(enabled);
        cmdAdd->setDefault(enabled);
        cmdOK->setDefault(!enabled);
    });
}

// Rejects the whole edit, not single characters: pasting "a>b" into a box that holds "caf" brings
// back "caf". Empty text passes both tests.
void frmAutoCorrect::refuseUnstorable(QLineEdit* box, const QString& before)
{
    const QString text = box->text();
    QString why;
    if (text.contains(u'>'))
        why = QStringLiteral("A word of the AutoCorrect list cannot contain \">\", which separates the word from its "
                             "replacement in the saved list.");
    else if (std::any_of(text.begin(), text.end(), [](QChar c) { return !Win1252::isEncodable(c); }))
        why = QStringLiteral("The AutoCorrect list is saved in the Western (Windows-1252) character set, which has no "
                             "place for some of the characters typed.");
    if (why.isEmpty())
        return;
    {
        // The text goes back without a signal, since the textChanged handler is what called this.
        // The message comes afterwards, so the box already holds storable text while it is shown.
        const QSignalBlocker block(box);
        box->setText(before);
    }
    mPrompts.message({ why, windowTitle(), PromptIcon::Warning });
}

// For Replace the target is the row that editorRule made current when it found the word; only its
// second column changes. For Add a row is appended and given the word first. Both texts are stored
// trimmed and in lower case, so " Adn " becomes "adn".
void frmAutoCorrect::cmdAddClick()
{
    guarded(QStringLiteral("frmAutoCorrect.cmdAdd_Click"), [&] {
        mPairsChanged = true;
        int target = mCurrentRow;
        if (cmdAdd->text() == kAdd) {
            // The lone tab makes a row of two empty columns, which are filled next.
            AutoCorrectGrid->addItem(QStringLiteral("\t"));
            target = AutoCorrectGrid->Rows() - 1;
            AutoCorrectGrid->setTextMatrix(target, 0, txtReplace->text().trimmed().toLower());
        }
        if (target < 0)
            return;
        AutoCorrectGrid->setTextMatrix(target, 1, txtWith->text().trimmed().toLower());
        // Sorting may move the pair, so editorRule has to follow: it finds the word's new row and
        // makes that one current.
        sortRows();
        editorRule();
    });
}

// Removes the current row and moves on to a neighbour, so that Delete can be pressed several times
// in a row.
void frmAutoCorrect::cmdDeleteClick()
{
    guarded(QStringLiteral("frmAutoCorrect.cmdDelete_Click"), [&] {
        mPairsChanged = true;
        if (mCurrentRow < 0 || mCurrentRow >= AutoCorrectGrid->Rows())
            throw AppError(381, QStringLiteral("No pair is selected."));
        {
            // Removing a row can move the grid's current cell. With the flag set, that leaves
            // mCurrentRow alone, and it is still needed below.
            const QScopedValueRollback guard(mSettingRow, true);
            AutoCorrectGrid->removeItem(mCurrentRow);
        }
        const int rows = AutoCorrectGrid->Rows();
        // The following pair moves up into the same row number, so that number is kept. Deleting
        // row 3 of rows 0 to 3 leaves three rows and gives min(3, 2) = 2; deleting the only row
        // gives -1.
        const int next = rows == 0 ? -1 : std::min(mCurrentRow, rows - 1);
        setCurrentRow(next);
        selectRow(next);
    });
}

// Stores everything first and closes the dialog only when that came to its end; otherwise done is
// false and the dialog stays open with the user's entries.
void frmAutoCorrect::cmdOKClick()
{
    const bool done = guarded(QStringLiteral("frmAutoCorrect.cmdOK_Click"), false, [&] {
        // Suggestions depend on replacing as you type. The box is greyed out by then but may still
        // be ticked, so it is cleared before its state is stored.
        if (!chkReplaceText->isChecked())
            chkUseSuggFromSpellCheck->setChecked(false);
        const auto store
            = [](const char* key, int value) { AppCon_SetVal(QString::fromLatin1(key), QString::number(value)); };
        store("AutoCorrect.Capitalization", stateOf(chkCapitalization));
        store("AutoCorrect.Capitalize Days", stateOf(chkCapitalizeDays));
        // A summary of the group: 1 when at least one of its boxes is ticked, as in 1 | 0 = 1.
        // formLoad does not read it back.
        store("AutoCorrect.Enabled", stateOf(chkCapitalization) | stateOf(chkCapitalizeDays));
        store("SpellCheck.Use AutoReplace", stateOf(chkReplaceText));
        store(kUseSuggestionsKey, stateOf(chkUseSuggFromSpellCheck));
        store("AutoFormat.Smart Quotes", stateOf(chkReplaceQuotes));
        store("AutoFormat.Fractions", stateOf(chkReplaceFractions));
        store("AutoFormat.Dashes", stateOf(chkReplaceDash));
        store("AutoFormat.Marks", stateOf(chkReplaceMarks));
        store("AutoFormat.Enabled",
            stateOf(chkReplaceQuotes) | stateOf(chkReplaceFractions) | stateOf(chkReplaceDash)
                | stateOf(chkReplaceMarks));
        // An untouched list is not written again.
        if (mPairsChanged)
            savePairs();
        // Comes after the settings and the pairs are stored, so that whatever it refreshes can see
        // the new state.
        AutoCorrect_UpdateGrid();
        return true;
    });
    if (done)
        accept();
}

// Builds a fresh dialog for each call, so settings and pairs are read anew. The result of exec()
// is not needed, since OK has stored everything by itself.
void AutoCorrect_Edit(Prompter& prompts, QWidget* parent)
{
    guarded(QStringLiteral("Autocorx.AutoCorrect_Edit"), [&] {
        frmAutoCorrect dialog(prompts, parent);
        dialog.exec();
    });
}
