// The invitation window's Preview tab: the page with its header and record bar, each respondent's
// merged message and the steps through the respondents.
#include "InvitationPreview.h"

#include "InvitationLayout.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/core/SurveyInvite.h"
#include "richtext/RichTextLook.h"
#include "richtextui/RichTextView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace InvitationLayout;

namespace {

// Builds the source name for the debug log, so an error in PreviewMessage is logged under
// "Invites.PreviewMessage".
QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

// Finds a button by the object name the constructor gave it. Callers use the result unchecked, so
// a button renamed there must be renamed in each call here too.
QPushButton* recordButton(QFrame* bar, const char* name)
{
    return bar->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

InvitationPreview::InvitationPreview(Window window)
    : mWindow(std::move(window))
{
    // The page starts without a parent. Its QPointer turns null when another owner deletes it, but
    // the plain pointers to the boxes, the view and the bar do not, so those may be used only
    // while the page lives.
    mFrmPreview = new QFrame;
    mFrmPreview->setObjectName(QStringLiteral("FrmPreview"));
    mFrmPreviewHeader = new QFrame(mFrmPreview);
    mFrmPreviewHeader->setObjectName(QStringLiteral("FrmPreviewHeader"));
    mFrmPreviewHeader->setFrameShape(QFrame::StyledPanel);
    mFrmPreviewHeader->setGeometry(px(kMargin), px(kMargin), px(6000), px(kHeaderHeight));
    mTxtPreviewFrom = headerBox(mFrmPreviewHeader, "TxtPreviewFrom", 0, QStringLiteral("From:"));
    mTxtPreviewFrom->setEnabled(false);
    mTxtPreviewRecipient = headerBox(mFrmPreviewHeader, "txtPreviewRecipient", 1, QStringLiteral("To:"));
    mTxtPreviewRecipient->setReadOnly(true);
    mTxtPreviewSubject = headerBox(mFrmPreviewHeader, "txtPreviewSubject", 2, QStringLiteral("Subject:"));
    mTxtPreviewSubject->setReadOnly(true);
    mTXPreviewView = new RichTextView(&mTXPreview, mFrmPreview);
    mTXPreviewView->setObjectName(QStringLiteral("TXPreview"));
    mTXPreviewView->setScrollBars(2);

    mFrmRecord = new QFrame(mFrmPreview);
    mFrmRecord->setObjectName(QStringLiteral("FrmRecord"));
    auto* bar = new QHBoxLayout(mFrmRecord);
    bar->setContentsMargins(px(kMargin), 0, px(kMargin), 0);
    bar->addWidget(new QLabel(QStringLiteral("Record:"), mFrmRecord));
    // Each call appends to the bar's layout, so the order of the calls below is the order on
    // screen. The buttons start disabled until SetPreviewTab and PreviewMessage find records to
    // step to.
    auto button = [this, bar](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), mFrmRecord);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(px(450));
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    // This class is no QObject, so the page stands as the connection's context: when the page is
    // deleted, the connection goes with it.
    QObject::connect(button("CmdFirstRec", "<<"), &QPushButton::clicked, mFrmPreview, [this] { CmdFirstRec_Click(); });
    QObject::connect(button("CmdPrevRec", "<"), &QPushButton::clicked, mFrmPreview, [this] { CmdPrevRec_Click(); });
    mTxtRecNum = new QLineEdit(mFrmRecord);
    mTxtRecNum->setObjectName(QStringLiteral("TxtRecNum"));
    mTxtRecNum->setReadOnly(true);
    mTxtRecNum->setFixedWidth(px(900));
    bar->addWidget(mTxtRecNum);
    QObject::connect(button("CmdNextRec", ">"), &QPushButton::clicked, mFrmPreview, [this] { CmdNextRec_Click(); });
    QObject::connect(button("CmdLastRec", ">>"), &QPushButton::clicked, mFrmPreview, [this] { CmdLastRec_Click(); });
    bar->addWidget(new QLabel(QStringLiteral("of"), mFrmRecord));
    mLblNumRecords = new QLabel(mFrmRecord);
    mLblNumRecords->setObjectName(QStringLiteral("LblNumRecords"));
    bar->addWidget(mLblNumRecords);
    bar->addStretch(1);

    mTXPreview.setFontName(RichText_DefaultFamily());
    mTXPreview.setPageSize(0, mTXPreview.PageHeight());
    mTXPreview.setReadOnly(true);
}

InvitationPreview::~InvitationPreview()
{
    // Deleting a null pointer does nothing, which covers a page already deleted elsewhere.
    // Otherwise the view inside the page goes here, before the member mTXPreview that it points to
    // is destroyed.
    delete mFrmPreview.data();
}

void InvitationPreview::setFrom(const QString& from)
{
    // Changes the box alone; the next PreviewMessage fills it again from the window's own sender.
    mTxtPreviewFrom->setText(from);
}

void InvitationPreview::focusRecordBar()
{
    // Next is disabled on the last record and on an empty list; the focus then stays where it was.
    if (auto* next = mFrmRecord->findChild<QPushButton*>(QStringLiteral("CmdNextRec")); next && next->isEnabled())
        next->setFocus();
}

void InvitationPreview::layOut(QWidget* window)
{
    for (QLineEdit* box : { mTxtPreviewFrom, mTxtPreviewRecipient, mTxtPreviewSubject })
        widenBox(box, window);
    // The sums are done in twips and turned back by px(). The bar is placed from the bottom edge
    // and the view gets the height left between header and bar; the lower limit of 1 keeps sizes
    // positive while the page is still tiny.
    const int header = kMargin + kHeaderHeight;
    const int previewWidth = twips(mFrmPreview->width());
    const int previewHeight = twips(mFrmPreview->height());
    mFrmPreviewHeader->resize(std::max(px(previewWidth - kFrameGap), 1), px(kHeaderHeight));
    const int recordTop = previewHeight - kRecordBarFromBottom;
    mFrmRecord->setGeometry(
        px(kMargin), px(recordTop), std::max(px(previewWidth - kFrameGap), 1), px(kRecordBarHeight));
    mTXPreviewView->setGeometry(px(kMargin), px(header + kMargin), std::max(px(previewWidth - kFrameGap), 1),
        std::max(px(recordTop - header - kMargin), 1));
}

void InvitationPreview::SetPreviewTab()
{
    try {
        mTxtPreviewFrom->clear();
        mTxtPreviewRecipient->clear();
        mTxtPreviewSubject->clear();
        // Row 0 holds the headings, so 4 grid rows mean 3 respondents; a grid without rows would
        // give -1 and is raised to 0.
        const int count = std::max(mWindow.list.grid().Rows() - 1, 0);
        mLblNumRecords->setText(QString::number(count));
        // With nobody to show, the number and the text must be reset here, because PreviewMessage
        // would return at once and leave the last respondent's message standing.
        if (count == 0) {
            for (const char* name : { "CmdFirstRec", "CmdPrevRec", "CmdNextRec", "CmdLastRec" })
                recordButton(mFrmRecord, name)->setEnabled(false);
            mTxtRecNum->setText(QStringLiteral("0"));
            mTXPreview.setText(QString());
            return;
        }
        // First and Last stay enabled for any list with records; Previous and Next depend on the
        // row, so PreviewMessage sets them.
        recordButton(mFrmRecord, "CmdFirstRec")->setEnabled(true);
        recordButton(mFrmRecord, "CmdLastRec")->setEnabled(true);
        PreviewMessage(1);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("SetPreviewTab"));
    }
}

void InvitationPreview::PreviewMessage(int Row)
{
    try {
        // The step buttons pass their row unchecked and rely on this test, made against the grid's
        // present size.
        const int last = mWindow.list.grid().Rows() - 1;
        if (Row < 1 || Row > last)
            return;
        // The e-mail column may lie beyond the grid's columns; the message is then merged with an
        // empty address.
        const QString address = mWindow.list.EmailColumn < mWindow.list.grid().Cols()
            ? mWindow.list.grid().TextMatrix(Row, mWindow.list.EmailColumn)
            : QString();
        // Made anew for each record, and before any box is written: an AppError from the merge is
        // logged and leaves the record shown before in place.
        const InvitationMerge merge(mWindow.list.grid().store(), mWindow.invitation.URL, mWindow.invitation.AOLMessage);
        const MergedInvitation message = merge.CreateMessage(Row, address, mWindow.subject(), mWindow.message(), Row);
        mTxtPreviewFrom->setText(mWindow.from());
        mTxtPreviewRecipient->setText(address);
        mTxtPreviewSubject->setText(message.subject);
        mTXPreview.setText(message.body);
        mTxtRecNum->setText(QString::number(Row));
        // With 3 records, row 1 allows only Next, row 2 both and row 3 only Previous; a single
        // record allows neither.
        recordButton(mFrmRecord, "CmdPrevRec")->setEnabled(Row != 1);
        recordButton(mFrmRecord, "CmdNextRec")->setEnabled(Row != last);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("PreviewMessage"));
    }
}

void InvitationPreview::CmdFirstRec_Click()
{
    PreviewMessage(1);
}

void InvitationPreview::CmdPrevRec_Click()
{
    // The read-only number box is the only record of the current position: "3" leads to row 2.
    // Empty text counts as 0 and gives -1, which PreviewMessage ignores.
    PreviewMessage(mTxtRecNum->text().toInt() - 1);
}

void InvitationPreview::CmdNextRec_Click()
{
    PreviewMessage(mTxtRecNum->text().toInt() + 1);
}

void InvitationPreview::CmdLastRec_Click()
{
    // A grid with only its heading row gives 0 here, which PreviewMessage ignores as well.
    PreviewMessage(mWindow.list.grid().Rows() - 1);
}
