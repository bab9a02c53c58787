// The invitation window's message: the page "FrmInvitation" with the From box, the recipient
// placeholder, the subject box and the message editor TXNormal (a rich-text control used through
// its plain text), whether the message changed since the last save, which of the subject and the
// message had the focus last, and the spelling checked as the user types. It reads the message
// from a text, RTF, native or Word file, and from and into the invitation document.
//
// What it changes beyond itself it tells the window through its callbacks.
#pragma once

#include "richtext/RichText.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CommandBar;
class Prompter;
class QLineEdit;
class QWidget;
class RichTextView;
class SpellAsYouType;
class SurveyInvite;
struct TypingError;

class InvitationMessage : public QObject {
public:
    struct Window {
        Prompter& prompts;
        // The main window's hidden rich-text control; nullptr without a main window.
        std::function<RichText*()> mainText;
        // The main window's command bar (its Edit menu opens at the right button); nullptr without.
        std::function<CommandBar*()> commandBar;
        // The message changed: the Save tool follows.
        std::function<void()> changed;
        // The editor's selection moved: the Edit tools follow.
        std::function<void()> selectionMoved;
        // The user typed in the subject box.
        std::function<void()> subjectEdited;
    };

    explicit InvitationMessage(Window window);
    // The page goes with the message unless its tab control took it and deleted it first.
    ~InvitationMessage() override;
    InvitationMessage(const InvitationMessage&) = delete;
    InvitationMessage& operator=(const InvitationMessage&) = delete;

    // The message editor's text changed since the last save.
    bool MessageChanged = false;
    // The editor that had the focus last: 1 the message editor, 2 the subject box.
    int Focus = 0;
    // The spelling checker checks the message editor as the user types (while the window is the
    // active one).
    bool mSpellCheck = false;

    // The tab's page ("FrmInvitation").
    QFrame* page() const { return mFrmInvitation; }
    RichText& TXNormal() { return mTXNormal; }
    RichTextView* TXNormalView() const { return mTXNormalView; }
    QLineEdit* TxtFrom() const { return mTxtFrom; }
    QLineEdit* txtSubject() const { return mTxtSubject; }

    // Loads a text, RTF, native or Word file through the main window's hidden control; its plain
    // text becomes the message. False when the file could not be read (told).
    bool loadMessageFile(const QString& fileName, RichTextFormat format);
    // The document's subject and message shown, unchanged since.
    void showInvitation(const SurveyInvite& invitation);
    // The subject and the message (paragraphs ending in CR LF) into the document.
    void storeInInvitation(SurveyInvite& invitation);
    // Runs a change the window makes in the message itself (inserts, replacing): the editor's
    // handlers stay quiet, and a change made counts as the user's for saving.
    void changeMessage(const std::function<void()>& change);
    // Lays the page out for its size, the boxes reaching the window's right edge.
    void layOut(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onMessageChanged();
    void onTypingError(TypingError& error, bool& handled);
    // The right button opens the Edit menu at the mouse (with a marked word's suggestions).
    void TXNormal_MouseUp(int Button, int Shift, int X, int Y);

    Window mWindow;
    RichText mTXNormal;
    QPointer<QFrame> mFrmInvitation;
    QFrame* mFrmInvitationHeader = nullptr;
    QLineEdit* mTxtFrom = nullptr;
    QLineEdit* mTxtRecipient = nullptr;
    QLineEdit* mTxtSubject = nullptr;
    RichTextView* mTXNormalView = nullptr;
    SpellAsYouType* mSpelling = nullptr;
};
