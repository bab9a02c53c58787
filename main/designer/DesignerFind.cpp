// The designer's side of the find dialog: find, replace and replace all in the rich-text control
// of the current view.
#include "designer/QuestionnaireDesigner.h"

#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "platform/SearchDescription.h"

#include <limits>

namespace {

const QLatin1String kNoMatches("No matches found");

// The view's text; in the Web and XML views the request says there is nothing to search and
// the failure goes to the caller's report.
RichText& searchedText(QuestionnaireDesigner& designer, SearchDescription& Search)
{
    RichText* tx = designer.ActiveTX();
    if (!tx) {
        Search.StatusMessage = QStringLiteral("This view has no text to search. Switch to the Normal view.");
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The current view has no text control."));
    }
    return *tx;
}

// An empty find text would "match" the empty selection everywhere: it is refused.
bool refusedFindText(SearchDescription& Search)
{
    if (!Search.FindString.isEmpty())
        return false;
    Search.StatusMessage = kNoMatches;
    return true;
}

bool isOccurrence(const QString& selected, const SearchDescription& Search)
{
    return Search.MatchCase ? selected == Search.FindString : selected.toLower() == Search.FindString.toLower();
}

int findIn(RichText& tx, const SearchDescription& Search)
{
    int start = 0;
    int flags = FindNoMessage;
    if (Search.searchesUp()) {
        start = tx.SelStart() - tx.SelLength();
        flags |= FindUp;
    } else {
        start = tx.SelStart() + tx.SelLength();
    }
    if (Search.MatchCase)
        flags |= FindMatchCase;
    return tx.Find(Search.FindString, start, flags);
}

} // namespace

int QuestionnaireDesigner::Af_Find(SearchDescription& Search)
{
    // A failed find answers "no match": 0 would be a match at the start of the text.
    return guarded(QStringLiteral("frmQstWri_Ex.Af_Find"), -1, [&] {
        RichText& tx = searchedText(*this, Search);
        if (refusedFindText(Search))
            return -1;
        return findIn(tx, Search);
    });
}

bool QuestionnaireDesigner::Af_Replace(SearchDescription& Search)
{
    return guarded(QStringLiteral("frmQstWri_Ex.Af_Replace"), false, [&] {
        RichText& tx = searchedText(*this, Search);
        if (refusedFindText(Search))
            return false;
        if (isOccurrence(tx.SelText(), Search)) {
            tx.setSelText(Search.ReplaceString);
            ++Search.ReplaceCount;
            mTextChanged = true;
        }
        return true;
    });
}

void QuestionnaireDesigner::Af_ReplaceAll(SearchDescription& Search)
{
    guarded(QStringLiteral("frmQstWri_Ex.Af_ReplaceAll"), [&] {
        RichText& tx = searchedText(*this, Search);
        if (refusedFindText(Search))
            return;
        const int countBefore = Search.ReplaceCount;
        {
            // The views' change and selection handling stay silent for the replacements, also
            // when one of them fails.
            const RichTextBracket bracket(tx);
            // Upward each match must begin before the previous one; downward at or after the
            // place the search started from. A find that does not move on ends the loop.
            int previousMatch = std::numeric_limits<int>::max();
            for (;;) {
                const int matchAt = tx.SelStart();
                bool replaced = false;
                if (tx.SelLength() > 0 && isOccurrence(tx.SelText(), Search)) {
                    tx.setSelText(Search.ReplaceString);
                    ++Search.ReplaceCount;
                    replaced = true;
                    // Upward the search goes on before the inserted text.
                    if (Search.searchesUp())
                        tx.setSelStart(tx.SelStart() - int(Search.ReplaceString.size()));
                }
                const int from = Search.searchesUp() ? tx.SelStart() - tx.SelLength() : tx.SelStart() + tx.SelLength();
                int found = findIn(tx, Search);
                if (found != -1 && Search.searchesUp() && replaced && found >= matchAt) {
                    // A replacement that begins with the find text is found again where it was
                    // put: the search goes on from just before it.
                    if (matchAt == 0)
                        break;
                    tx.setSelStart(matchAt - 1);
                    found = findIn(tx, Search);
                }
                if (found == -1)
                    break;
                if (Search.searchesUp() ? found >= previousMatch : found < from)
                    break;
                previousMatch = found;
            }
        }
        if (Search.ReplaceCount > countBefore)
            mTextChanged = true;
        Search.StatusMessage = CountedText(Search.ReplaceCount, u"Replacement", u"Replacements");
    });
}
