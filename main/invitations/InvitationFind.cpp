// The invitation window's side of the find dialog: find, replace and replace all in the message.
// A search ends at either end of the message (there is no wrapping) and the window says nothing
// of its own when it finds no more.
#include "InvitationManager.h"

#include "host/CountedText.h"
#include "host/Debug.h"
#include "mainwindow/frmMain.h"
#include "platform/SearchDescription.h"

namespace {

QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

// The find options: no message of the control's own, upward, letter case.
int findFlags(const SearchDescription& Search)
{
    int flags = FindNoMessage;
    if (Search.searchesUp())
        flags |= FindUp;
    if (Search.MatchCase)
        flags |= FindMatchCase;
    return flags;
}

// The next match after the selection, selected; -1 when there is none. Upward a match ends at
// the latest where the selection (or the caret) begins, so one just before it is found and none
// that overlaps it or lies after the caret.
int findNext(RichText& tx, const SearchDescription& Search)
{
    const int start
        = Search.searchesUp() ? tx.SelStart() - int(Search.FindString.size()) : tx.SelStart() + tx.SelLength();
    if (Search.searchesUp() && start < 0)
        return -1;
    return tx.Find(Search.FindString, start, findFlags(Search));
}

} // namespace

void InvitationManager::FindReplace_Dlg()
{
    guarded(procedure("FindReplace_Dlg"), [&] {
        // The find dialog of the main window the invitation window is part of.
        if (frmMain* main = frmMain::containing(this))
            main->services().findReplaceDialog(mMessage->TXNormal().SelText());
    });
}

int InvitationManager::Af_Find(SearchDescription& Search)
{
    // A failed find answers "no match", so that no loop goes on from it.
    return guarded(procedure("Af_Find"), -1, [&] { return findNext(mMessage->TXNormal(), Search); });
}

bool InvitationManager::Af_Replace(SearchDescription& Search)
{
    return guarded(procedure("Af_Replace"), false, [&] {
        // An empty find text is no occurrence of anything: the caret gets no text.
        if (Search.FindString.isEmpty())
            return true;
        const QString selected = mMessage->TXNormal().SelText();
        const bool occurrence
            = Search.MatchCase ? selected == Search.FindString : selected.toLower() == Search.FindString.toLower();
        if (occurrence) {
            mMessage->TXNormal().setSelText(Search.ReplaceString);
            ++Search.ReplaceCount;
        }
        return true;
    });
}

void InvitationManager::Af_ReplaceAll(SearchDescription& Search)
{
    guarded(procedure("Af_ReplaceAll"), [&] {
        // An empty find text replaces nothing (it would otherwise be found at every caret).
        if (!Search.FindString.isEmpty()) {
            mMessage->changeMessage([&] {
                // Only text written exactly as the find text is replaced, the selection first. The
                // search goes on downward after the inserted text and upward before it, so no
                // replaced text is found again and the matches move strictly on: the loop ends.
                do {
                    if (mMessage->TXNormal().SelText() == Search.FindString) {
                        const int at = mMessage->TXNormal().SelStart();
                        mMessage->TXNormal().setSelText(Search.ReplaceString);
                        ++Search.ReplaceCount;
                        if (Search.searchesUp())
                            mMessage->TXNormal().setSelStart(at);
                    }
                } while (findNext(mMessage->TXNormal(), Search) != -1);
            });
        }
        Search.StatusMessage = CountedText(Search.ReplaceCount, u"Replacement", u"Replacements");
    });
}
