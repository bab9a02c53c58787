// The questionnaire along the Normal view's undo history. Every parse builds the questionnaire
// anew from the text and takes the settings over from the one before by heading, so a question a
// step took out of the text (or renamed, or a choice or field it added or removed, or a question
// a rule or a skip names) leaves its settings behind: the next parse has nothing to take them
// from, and its checks drop the rules that name what is gone. Undo alone would bring the text
// back without them.
//
// The history keeps, for the states of the text that Undo and Redo can bring back, the
// questionnaire that goes with each: the states since the last parse share the window's own, and
// a parse that leaves settings behind keeps the questionnaire it replaced, in its saved form, for
// the states before it (Undo and Redo keep the one they leave the same way). When Undo or Redo
// brings back a state with a questionnaire of its own, the window takes that one again: its
// questions with their settings, its images, rules and triggers. What the user changed since
// stays as it is now: a question or image whose settings changed after the step keeps the
// changed ones, a rule or trigger made or deleted since stays made or deleted, and the survey's
// own settings (properties, labels, messages, input types, scanner settings, header and footer,
// the file's name) are always the window's. When the text of that state is the one the
// questionnaire was read from, nothing is parsed again; else the next parse reads the text into
// it.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QByteArray>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Prompter;
class Questionnaire;
class RichText;

class DesignerModelHistory {
public:
    struct Hooks {
        // Where the questionnaires thawed from their saved form tell what they cannot read.
        Prompter* prompts = nullptr;
        // The window's questionnaire; null while there is none (or the window closes).
        std::function<Questionnaire*()> questionnaire;
        // Undo or Redo brought back a state with a questionnaire of its own: the window takes it
        // (and checks its rules). `followsText` when it was read from exactly that text.
        std::function<void(std::shared_ptr<Questionnaire>, bool followsText)> restore;
    };

    // Follows the control's undo history from now on.
    DesignerModelHistory(RichText& normal, Hooks hooks);
    ~DesignerModelHistory();
    DesignerModelHistory(const DesignerModelHistory&) = delete;
    DesignerModelHistory& operator=(const DesignerModelHistory&) = delete;

    // The Normal view shows the window's questionnaire written anew (an opening, the structure
    // operations): the questionnaire follows the text, and every state shares it.
    void start();

    // Around a parse: before the parse reads the text into a new questionnaire (`current` is the
    // one it replaces, read as it is now: the parse's checks change settings it shares), after the
    // new one's rules were checked.
    struct Parse {
        std::optional<XmlDocument> before;
        int followedAt = -1;
    };
    Parse beforeParse(Questionnaire* current);
    void afterParse(Parse parse, Questionnaire& parsed);

private:
    // A questionnaire left behind, with the one that replaced it at the time: what differs between
    // that one and the window's at Undo is what the user changed since.
    struct Kept {
        QByteArray questionnaire; // compressed saved form
        QByteArray successor; // the same, of the questionnaire that replaced it
        int followedAt = -1; // the state whose text it was read from; -1 none
    };
    using KeptPtr = std::shared_ptr<const Kept>;

    // Brings the history up to the control's: an edit (the states after it are gone), an Undo or a
    // Redo, or a history emptied.
    void follow(bool edited);
    void restart(int state, int redo);
    void edit(int now, int redo);
    // Undo or Redo brought the text to the state.
    void move(int to);
    // The states that share the window's questionnaire, but `except`.
    std::vector<int> sharingWindow(int except) const;

    RichText& mNormal;
    Hooks mHooks;
    // Per state (the undo steps before it): the questionnaire kept for it, null when it shares the
    // window's.
    std::vector<KeptPtr> mKept;
    int mState = 0;
    int mRedo = 0;
    int mGeneration = -1;
    // The state whose text the window's questionnaire was read from (-1: none, or it changed).
    int mFollowedAt = -1;
    bool mMoving = false;
    QMetaObject::Connection mTextChanges;
    QMetaObject::Connection mEdits;
};
