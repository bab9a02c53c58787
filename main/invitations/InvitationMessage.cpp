#include "InvitationMessage.h"

#include "InvitationLayout.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "invitations/core/SurveyInvite.h"
#include "model/QuestionnaireOpen.h"
#include "richtext/RichTextLook.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>

using namespace InvitationLayout;

namespace {

const QLatin1String kCrLf("\r\n");

} // namespace

InvitationMessage::InvitationMessage(Window window)
    : mWindow(std::move(window))
{
    mFrmInvitation = new QFrame;
    mFrmInvitation->setObjectName(QStringLiteral("FrmInvitation"));
    mFrmInvitationHeader = new QFrame(mFrmInvitation);
    mFrmInvitationHeader->setObjectName(QStringLiteral("FrmInvitationHeader"));
    mFrmInvitationHeader->setFrameShape(QFrame::StyledPanel);
    mFrmInvitationHeader->setGeometry(px(kMargin), px(kMargin), px(6000), px(kHeaderHeight));
    mTxtFrom = headerBox(mFrmInvitationHeader, "TxtFrom", 0, QStringLiteral("From:"));
    mTxtFrom->setEnabled(false);
    mTxtRecipient = headerBox(mFrmInvitationHeader, "txtRecipient", 1, QStringLiteral("To:"));
    mTxtRecipient->setText(QStringLiteral("%E-mail Address%"));
    mTxtRecipient->setEnabled(false);
    mTxtSubject = headerBox(mFrmInvitationHeader, "txtSubject", 2, QStringLiteral("Subject:"));
    mTXNormalView = new RichTextView(&mTXNormal, mFrmInvitation);
    mTXNormalView->setObjectName(QStringLiteral("TXNormal"));
    mTXNormalView->setScrollBars(2);

    mTXNormal.setFontName(RichText_DefaultFamily());
    mTXNormal.setPageSize(0, mTXNormal.PageHeight());
    connect(mTXNormalView, &RichTextView::textChanged, this, &InvitationMessage::onMessageChanged);
    connect(mTXNormalView, &RichTextView::selectionMoved, this, [this] {
        try {
            mWindow.selectionMoved();
        } catch (const AppError&) {
            // A tool missing from the layout leaves the menu as it is.
        }
    });
    connect(mTxtSubject, &QLineEdit::textEdited, this, [this] { mWindow.subjectEdited(); });
    connect(mTXNormalView, &RichTextView::mouseReleased, this,
        [this](int button, int shift, int x, int y) { TXNormal_MouseUp(button, shift, x, y); });
    mTxtSubject->installEventFilter(this);
    mTXNormalView->installEventFilter(this);
    mSpelling = new SpellAsYouType(mWindow.prompts, mTXNormalView);
    connect(mSpelling, &SpellAsYouType::typingError, this,
        [this](TypingError& error, bool& handled) { onTypingError(error, handled); });
}

InvitationMessage::~InvitationMessage()
{
    // The views go before the control they show.
    delete mFrmInvitation.data();
}

bool InvitationMessage::loadMessageFile(const QString& fileName, RichTextFormat format)
{
    // The main window's hidden control reads every format the program knows; without a main
    // window (a window made alone) a control of its own does.
    RichText own;
    RichText* mainText = mWindow.mainText();
    RichText& hidden = mainText ? *mainText : own;
    RichText::LoadResult loaded;
    {
        RichTextBracket quiet(hidden);
        loaded = hidden.Load(fileName, 0, format);
    }
    if (!loaded) {
        Questionnaire_TellCannotOpen(mWindow.prompts, fileName, loaded.detail);
        return false;
    }
    RichTextBracket quiet(mTXNormal);
    mTXNormal.setText(hidden.Text());
    return true;
}

void InvitationMessage::showInvitation(const SurveyInvite& invitation)
{
    mTxtSubject->setText(invitation.Subject);
    {
        RichTextBracket quiet(mTXNormal);
        mTXNormal.setText(invitation.Message);
    }
    MessageChanged = false;
}

void InvitationMessage::storeInInvitation(SurveyInvite& invitation)
{
    invitation.Subject = mTxtSubject->text();
    // The editor's plain text with its paragraphs ending in CR LF (a line break inside a
    // paragraph stays the character 11).
    invitation.Message = mTXNormal.Text().replace(u'\n', kCrLf);
}

void InvitationMessage::changeMessage(const std::function<void()>& change)
{
    const int revision = mTXNormal.document()->revision();
    {
        const RichTextBracket quiet(mTXNormal);
        change();
    }
    // The editor's own change handling stayed quiet: a change made still has to be saved.
    if (mTXNormal.document()->revision() != revision) {
        Focus = 1;
        MessageChanged = true;
        mWindow.changed();
    }
}

void InvitationMessage::layOut(QWidget* window)
{
    for (QLineEdit* box : { mTxtFrom, mTxtRecipient, mTxtSubject })
        widenBox(box, window);
    // The message frame and the preview frame are the pages of the tab control, of one size.
    const int header = kMargin + kHeaderHeight;
    const int messageWidth = twips(mFrmInvitation->width());
    const int messageHeight = twips(mFrmInvitation->height());
    mFrmInvitationHeader->resize(std::max(px(messageWidth - kFrameGap), 1), px(kHeaderHeight));
    mTXNormalView->setGeometry(px(kMargin), px(header + kMargin), std::max(px(messageWidth - kFrameGap), 1),
        std::max(px(messageHeight - (header + kFrameGap)), 1));
}

bool InvitationMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == mTxtSubject)
            Focus = 2;
        else if (watched == mTXNormalView)
            Focus = 1;
    }
    return QObject::eventFilter(watched, event);
}

void InvitationMessage::onMessageChanged()
{
    // Text the window puts into the editor itself is not the user's change.
    if (mTXNormal.Bracket())
        return;
    Focus = 1;
    MessageChanged = true;
    try {
        mWindow.changed();
    } catch (const AppError&) {
        // A tool missing from the layout leaves the menu as it is.
    }
}

void InvitationMessage::TXNormal_MouseUp(int Button, int, int X, int Y)
{
    constexpr int kRightButton = 2;
    if (Button != kRightButton)
        return;
    try {
        CommandBar* commandBar = mWindow.commandBar();
        CommandBarBand* band = commandBar ? commandBar->findBand(QStringLiteral("mnuEdit")) : nullptr;
        if (!band)
            return;
        const qreal pixelsPerTwip = std::max(mTXNormalView->logicalDpiX(), 1) / 1440.0;
        const QPoint at(qRound(X * pixelsPerTwip), qRound(Y * pixelsPerTwip));
        const QPoint global = mTXNormalView->viewport()->mapToGlobal(at);
        // A word the spelling checker marked: its suggestions first, then the Edit menu's tools.
        auto* menu = new QMenu(mTXNormalView);
        menu->setObjectName(QStringLiteral("SpellingMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QMenu* edit = band->menu())
            menu->addActions(edit->actions());
        if (mSpelling->addSpellingChoices(*menu, mTXNormalView->positionAt(at))) {
            emit band->aboutToOpen(band);
            menu->popup(global);
            return;
        }
        delete menu;
        band->popup(global);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Invites.TXNormal_MouseUp"));
    }
}

void InvitationMessage::onTypingError(TypingError& error, bool& handled)
{
    if (mSpellCheck)
        SpellCheckTypingError(mTXNormalView, error, handled);
}
