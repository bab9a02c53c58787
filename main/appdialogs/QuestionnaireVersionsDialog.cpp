/*
 * Lists the stored versions of a questionnaire in a two-column grid and passes the one the user
 * picks to a callback. The listing reads the versions first, and the window is shown only when
 * that succeeds, so fill must have run before the button handler can load anything. The grid row
 * ties the two together: row 0 holds the headings and row n holds version n, which is also the
 * number given to the loader. The services taken over during the listing are used again when a
 * version is loaded.
 */
#include "appdialogs/QuestionnaireVersionsDialog.h"

#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireVersions.h"
#include "platform/fg_Helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The form's size in twips (15 to the pixel).
constexpr int kWidth = 5655 / 15;
// With 15 twips to the pixel, 5655 by 5280 twips come to 377 by 352 pixels.
constexpr int kHeight = 5280 / 15;

} // namespace

QuestionnaireVersionsDialog::QuestionnaireVersionsDialog(Prompter& prompts, OpenVersion openVersion, QWidget* parent)
    : QDialog(parent)
    , mOpenVersion(std::move(openVersion))
    , mVersions(std::make_unique<QuestionnaireVersions>(prompts))
{
    setObjectName(QStringLiteral("QuestionnaireVersionsDialog"));
    setWindowTitle(QStringLiteral("Questionnaire Versions"));
    // A fixed dialog: no minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("VersionGrid"));
    mGrid->setCols(2);
    mGrid->setRows(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(0);
    mGrid->setRowTexts(0, { QStringLiteral("Version"), QStringLiteral("Timestamp") });
    mGrid->setSelectionMode(Grid::SelectionByRow);
    mGrid->setColWidth(0, 900);
    mGrid->setColWidth(1, 4300);
    mGrid->setColAlignment(0, Grid::AlignCenterCenter);
    mGrid->setColAlignment(1, Grid::AlignLeftCenter);
    // Qt delivers the mouse events of an item view to its viewport, so a filter on the grid or on
    // the view itself would miss the double click.
    mGrid->view()->viewport()->installEventFilter(this);

    mOK = new QPushButton(QStringLiteral("Open Previous Version"), this);
    mOK->setObjectName(QStringLiteral("OKButton"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    mCancel->setAutoDefault(false);
    connect(mOK, &QPushButton::clicked, this, &QuestionnaireVersionsDialog::OKButton_Click);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(mGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    column->addLayout(buttons);
}

// Defined here, where QuestionnaireVersions and QuestionnaireServices are complete types; the
// header only declares them, and the unique_ptr members cannot be destroyed there.
QuestionnaireVersionsDialog::~QuestionnaireVersionsDialog() = default;

bool QuestionnaireVersionsDialog::fill(const Questionnaire& questionnaire)
{
    // Back to the heading row before anything is read, so that a failed read leaves no rows of an
    // earlier listing.
    mGrid->setRows(1);
    // A version opened is made with the services of the questionnaire it is a version of.
    mServices = std::make_unique<QuestionnaireServices>(questionnaire.services());
    if (!mVersions->Read(questionnaire.QueFilepath))
        return false;
    return guarded(QStringLiteral("Af_Open"), false, [&] {
        const QList<QuestionnaireVersions::Version> versions = mVersions->versions();
        // One row more than there are versions, for the headings: three versions give four rows,
        // and version 3 lands in row 3.
        mGrid->setRows(int(versions.size()) + 1);
        for (const QuestionnaireVersions::Version& v : versions)
            mGrid->setRowTexts(v.number, { QString::number(v.number), v.date });
        // Nothing is chosen until the user chooses.
        mGrid->select(0, 0, 0, 0);
        return true;
    });
}

void QuestionnaireVersionsDialog::Af_Open(const Questionnaire& questionnaire)
{
    if (fill(questionnaire))
        exec();
}

void QuestionnaireVersionsDialog::OKButton_Click()
{
    const int row = fg_SelectedRow(*mGrid);
    // The modal loop ends only after this handler returns, so the version is loaded and opened
    // while exec is still running.
    accept();
    // Row 0 is the heading row, which fill leaves selected; it counts as no choice, and the dialog
    // just closes.
    if (row <= 0 || row > mVersions->count())
        return;
    std::shared_ptr<Questionnaire> version = mVersions->Load(row, *mServices);
    if (!version || !mOpenVersion)
        return;
    guarded(QStringLiteral("OKButton_Click"), [&] { mOpenVersion(std::move(version)); });
}

bool QuestionnaireVersionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the grid does what the button does, once the event has selected its row.
    if (event->type() == QEvent::MouseButtonDblClick && watched == mGrid->view()->viewport()) {
        QMetaObject::invokeMethod(this, &QuestionnaireVersionsDialog::OKButton_Click, Qt::QueuedConnection);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AppDialogs_ShowQuestionnaireVersions(Prompter& prompts, const Questionnaire& questionnaire,
    QuestionnaireVersionsDialog::OpenVersion openVersion, QWidget* parent)
{
    QuestionnaireVersionsDialog dialog(prompts, std::move(openVersion), parent);
    dialog.Af_Open(questionnaire);
}
