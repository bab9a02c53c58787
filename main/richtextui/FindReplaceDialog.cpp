/*
 * Builds a modeless find and replace window and passes its requests to whichever document window
 * is active. The three action buttons meet in `act`, which copies the fields into `mSearch`, calls
 * the document's operations with it, and then lets `record` update the histories and the status
 * line. `mSearch` is the one request object, refilled for each action, and the status text shown
 * to the user is read from it.
 */
#include "richtextui/FindReplaceDialog.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "platform/IDocumentCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QLatin1String kNothingToSearch("There is no open document to search. Open a questionnaire or another document "
                                     "window and try again.");
const QLatin1String kNoMatches("No matches found");

// Sets the object name and returns the same pointer with its type kept, so a widget can be
// created, named and assigned in one statement.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(QWidget* owner, ActiveWindow activeWindow)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mActiveWindow(std::move(activeWindow))
{
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    // Closing frees the dialog together with its histories, so a pointer to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Label1 = named(new QLabel(QStringLiteral("Find What:"), this), "Label1");
    FindBox = named(new QComboBox(this), "FindBox");
    Label2 = named(new QLabel(QStringLiteral("Replace With:"), this), "Label2");
    ReplaceBox = named(new QComboBox(this), "ReplaceBox");
    for (QComboBox* box : { FindBox, ReplaceBox }) {
        box->setEditable(true);
        // Stops Qt from adding typed text to the list on Enter; the entries come only from
        // `remember`.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(28);
        // Ties the width to the 28 characters above, so a long entry in the history does not widen
        // the window.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Label1->setBuddy(FindBox);
    Label2->setBuddy(ReplaceBox);
    MatchCaseBox = named(new QCheckBox(QStringLiteral("Match &Case"), this), "MatchCaseBox");
    WrapCheckBox = named(new QCheckBox(QStringLiteral("&Wrap Search"), this), "WrapCheckBox");
    Frame1 = named(new QGroupBox(QStringLiteral("Direction"), this), "Frame1");
    // Both radio buttons have Frame1 as parent, which makes Qt treat them as one exclusive pair.
    UpButton = named(new QRadioButton(QStringLiteral("&Up"), Frame1), "UpButton");
    DownButton = named(new QRadioButton(QStringLiteral("&Down"), Frame1), "DownButton");
    DownButton->setChecked(true);
    auto* direction = new QHBoxLayout(Frame1);
    direction->addWidget(UpButton);
    direction->addWidget(DownButton);

    FindButton = named(new QPushButton(QStringLiteral("Find &Next"), this), "FindButton");
    ReplaceButton = named(new QPushButton(QStringLiteral("&Replace"), this), "ReplaceButton");
    ReplaceAllButton = named(new QPushButton(QStringLiteral("Replace &All"), this), "ReplaceAllButton");
    CancelButton = named(new QPushButton(QStringLiteral("Close"), this), "CancelButton");
    FindButton->setDefault(true);
    StatusLabel = named(new QLabel(this), "StatusLabel");
    StatusLabel->setWordWrap(true);
    // Keeps two lines free even while there is no message, so that a short one does not change the
    // height of the window.
    StatusLabel->setMinimumHeight(StatusLabel->fontMetrics().height() * 2);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(FindBox, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(ReplaceBox, 1, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(MatchCaseBox);
    options->addWidget(WrapCheckBox);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(options);
    optionsRow->addWidget(Frame1);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionsRow);
    left->addWidget(StatusLabel);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : { FindButton, ReplaceButton, ReplaceAllButton, CancelButton })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindButton, &QPushButton::clicked, this, &FindReplaceDialog::FindButton_Click);
    connect(ReplaceButton, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceButton_Click);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAllButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
}

// The text is selected last, once the window is shown and the box has the focus, so that typing
// replaces the proposal at once. Setting the edit text leaves the history list as it is.
void FindReplaceDialog::Af_Open(const QString& proposedText)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        FindBox->setEditText(proposedText);
        show();
        raise();
        activateWindow();
        FindBox->setFocus();
        FindBox->lineEdit()->selectAll();
    });
}

void FindReplaceDialog::FindButton_Click()
{
    act(Action::Find, QStringLiteral("FindReplaceDialog.FindButton_Click"));
}

void FindReplaceDialog::ReplaceButton_Click()
{
    act(Action::Replace, QStringLiteral("FindReplaceDialog.ReplaceButton_Click"));
}

void FindReplaceDialog::ReplaceAllButton_Click()
{
    act(Action::ReplaceAll, QStringLiteral("FindReplaceDialog.ReplaceAllButton_Click"));
}

// Takes a fresh copy of the fields for each action. The count goes back to 0 so that replacements
// of an earlier action are not carried into this one.
void FindReplaceDialog::fillRequest()
{
    mSearch.FindString = FindBox->currentText();
    mSearch.ReplaceString = ReplaceBox->currentText();
    mSearch.MatchCase = MatchCaseBox->isChecked();
    mSearch.WrapSearch = WrapCheckBox->isChecked();
    mSearch.Direction = UpButton->isChecked() ? SearchDescription::kUp : SearchDescription::kDown;
    mSearch.ReplaceCount = 0;
}

// The common path of the three buttons. Normal completion and the "nothing to search" case both
// end in `record`. An empty find text returns before it, and any other error leaves through
// `guarded`, so neither of these changes the histories.
void FindReplaceDialog::act(Action action, const QString& procedure)
{
    guarded(procedure, [&] {
        fillRequest();
        if (mSearch.FindString.isEmpty()) {
            // An empty find text would match everywhere.
            mSearch.StatusMessage = kNoMatches;
            StatusLabel->setText(mSearch.StatusMessage);
            return;
        }
        // The window is asked for at each click and not stored, because the user may have switched
        // or closed windows since the last one. Without a callback there is no target.
        IDocumentCalls* calls = mActiveWindow ? IDocumentCalls::of(mActiveWindow()) : nullptr;
        try {
            // A missing target raises the same error number that the catch below tests for, so
            // both cases end in one message.
            if (!calls)
                throw AppError(IDocumentCalls::kNotOffered);
            switch (action) {
            case Action::Find:
                calls->Af_Find(mSearch);
                break;
            case Action::Replace:
                // The search moves on to the next match only when Af_Replace returns true;
                // otherwise the request stays as that call left it.
                if (calls->Af_Replace(mSearch))
                    calls->Af_Find(mSearch);
                break;
            case Action::ReplaceAll:
                calls->Af_ReplaceAll(mSearch);
                break;
            }
        } catch (const AppError& e) {
            // Only "not offered" is turned into a status message; other errors go on to `guarded`.
            if (e.number() != IDocumentCalls::kNotOffered)
                throw;
            // No window, or one without a text to search (the home page): the dialog stays.
            mSearch.StatusMessage = kNothingToSearch;
        }
        record();
    });
}

// Moves the text to the front and keeps it once: with the list a, b, c, using c again gives c, a,
// b. The comparison is exact, so "Cat" and "cat" are separate entries.
void FindReplaceDialog::remember(QStringList& history, QComboBox* box, const QString& text)
{
    // clear() also empties the edit field, so its text is saved here and put back at the end.
    const QString typed = box->currentText();
    history.removeAll(text);
    history.prepend(text);
    box->clear();
    box->addItems(history);
    box->setEditText(typed);
}

// Runs after each kind of action, so the replacement text is noted after a plain Find as well.
void FindReplaceDialog::record()
{
    remember(mFindHistory, FindBox, mSearch.FindString);
    remember(mReplaceHistory, ReplaceBox, mSearch.ReplaceString);
    StatusLabel->setText(mSearch.StatusMessage);
}

// The owner, as Qt parent, deletes the dialog if it is still open when the owner goes. The
// returned pointer is valid only until the dialog closes.
FindReplaceDialog* FindReplaceDialog_Open(
    const QString& proposedText, QWidget* owner, FindReplaceDialog::ActiveWindow activeWindow)
{
    auto* dialog = new FindReplaceDialog(owner, std::move(activeWindow));
    dialog->Af_Open(proposedText);
    return dialog;
}
