// The invitation window's mailing run: the guards and questions before a mailing, then the merged
// messages of the due rows of the invitation's own list handed to the mail library, the statuses
// recorded from its answer and the counts told; the master panel's mailing goes on in its side.
//
// It works on the window's invitation and list, sets the window's mailing flag for as long as it
// runs, and tells the window what it changed through its callbacks.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <functional>

class InvitationList;
class InvitationPanelSide;
class Prompter;
class QObject;
class SurveyInvite;

class InvitationMailingRun {
public:
    struct Window {
        SurveyInvite& invitation;
        // The respondent list (its source and columns read when used).
        InvitationList& list;
        // The master panel's side, which mails a master-panel list.
        std::function<InvitationPanelSide&()> panelSide;
        // The subject and the message's text as the window has them.
        std::function<QString()> subject;
        std::function<QString()> message;
        // The message tab is shown before the messages are made.
        std::function<void()> showMessage;
        // The survey's address was given for the mailing.
        std::function<void(const QString& address)> addressGiven;
        // The invitation changed: the menus follow.
        std::function<void()> changed;
    };

    InvitationMailingRun(Prompter& prompts, std::function<QSharedPointer<QObject>()> makeMailSession, Window window);

    // Sends one merged message per due row of the invitation's own list through the mail library
    // (DoSend True: the survey address and the kind of mailing are asked for) and records the
    // statuses; true when it ran to its end. Refused while a mailing is under way, without
    // recipients, or without a survey address.
    bool SendEmail(bool DoSend, int Kind);

    // A mailing is under way (set while SendEmail runs): the respondent list may not be opened.
    bool pSending = false;

private:
    Prompter& mPrompts;
    std::function<QSharedPointer<QObject>()> mMakeMailSession;
    Window mWindow;
};
