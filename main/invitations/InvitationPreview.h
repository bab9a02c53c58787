// The invitation window's Preview tab: each respondent's message as the mailing merges it, with
// the From, To and Subject boxes and the record bar that steps through the respondents.
//
// It reads the window's list, invitation, sender, subject and message when it shows a respondent.
#pragma once

#include "richtext/RichText.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>

class InvitationList;
class QLabel;
class QLineEdit;
class QWidget;
class RichTextView;
class SurveyInvite;

class InvitationPreview {
public:
    // What the preview reads of the window.
    struct Window {
        const SurveyInvite& invitation;
        // The respondent list (its e-mail column read when used).
        const InvitationList& list;
        // The From box, the subject and the message's text as the window has them.
        std::function<QString()> from;
        std::function<QString()> subject;
        std::function<QString()> message;
    };

    explicit InvitationPreview(Window window);
    // The page goes with the preview unless its tab control took it and deleted it first.
    ~InvitationPreview();
    InvitationPreview(const InvitationPreview&) = delete;
    InvitationPreview& operator=(const InvitationPreview&) = delete;

    // The tab's page ("FrmPreview").
    QFrame* page() const { return mFrmPreview; }
    RichText& TXPreview() { return mTXPreview; }

    // The Preview tab afresh: the count of respondents and the first one's message.
    void SetPreviewTab();
    // The message of the row as its respondent receives it, with the record bar set for it.
    void PreviewMessage(int Row);
    void CmdFirstRec_Click();
    void CmdPrevRec_Click();
    void CmdNextRec_Click();
    void CmdLastRec_Click();
    // The sender shown in the From box.
    void setFrom(const QString& from);
    // The record bar's Next button takes the focus when it is enabled.
    void focusRecordBar();
    // Lays the page out for its size, the boxes reaching the window's right edge.
    void layOut(QWidget* window);

private:
    Window mWindow;
    RichText mTXPreview;
    QPointer<QFrame> mFrmPreview;
    QFrame* mFrmPreviewHeader = nullptr;
    QLineEdit* mTxtPreviewFrom = nullptr;
    QLineEdit* mTxtPreviewRecipient = nullptr;
    QLineEdit* mTxtPreviewSubject = nullptr;
    RichTextView* mTXPreviewView = nullptr;
    QFrame* mFrmRecord = nullptr;
    QLineEdit* mTxtRecNum = nullptr;
    QLabel* mLblNumRecords = nullptr;
};
