// Find, replace and replace all in the designer's views, as the find dialog calls them: letter
// case, both directions, Replace on a selection that is no occurrence, Replace All ending when
// the replacement holds the find text, the count in the status, the Web view and an empty find
// text.
#include "designer/tests/DesignerTestSupport.h"

#include "platform/SearchDescription.h"
#include "testsupport/TestEnvironment.h"

using namespace DesignerTest;

namespace {

// The tests call designer() first and then show() before a search. show() sets the view, the text
// and the selection together, so a case can follow any other on the same window.
class DesignerFind : public DesignerFixture {
protected:
    QuestionnaireDesigner* designer()
    {
        QuestionnaireDesigner* w = newDesigner();
        EXPECT_TRUE(w->Af_OpenFile(QString()));
        return w;
    }

    // The view's text and selection set for a case.
    static RichText& show(QuestionnaireDesigner& w, int view, const QString& text, int start, int length)
    {
        // The tab is switched first because ActiveTX() follows the current view. The view must be
        // one with text: for WebView and XmlView ActiveTX() is null, and the lines below use the
        // pointer.
        w.views().TabView()->setCurrentIndex(view);
        RichText* tx = w.ActiveTX();
        EXPECT_NE(tx, nullptr);
        tx->setText(text);
        // The selection comes after the text because its positions count in the new text. A length
        // of 0 leaves only a caret.
        tx->setSelStart(start);
        tx->setSelLength(length);
        return *tx;
    }
};

// ReplaceThenFind searches on only when Af_Replace returned true, so its rows check the selection
// left by both calls together.
enum class Action { Find, ReplaceThenFind, ReplaceAll };

// Each row runs in four views with the same expected values, so a view that counts positions
// differently fails here.
TEST_F(DesignerFind, FindReplaceAndReplaceAllInEveryTextView)
{
    const struct {
        const char* what;
        const char* text;
        // The selection before the call, which is also where the search begins. In "all from the
        // middle, down" it covers the second "cat" at 4: that one and the one at 8 are replaced,
        // the one at 0 stays, so the search does not wrap round.
        int start, length;
        Action action;
        const char* find;
        const char* replace;
        bool matchCase, up;
        const char* after;
        // After a replacement downwards with no further match, the caret stands behind the new
        // text: "Pear" put in at 3 gives 7. Upwards it stands in front, as in "xba xba", where the
        // last "ba" goes in at 1 and its own "a" at 2 is not found again.
        int selStart, selLength; // afterwards
        // Replacements made, not matches left: "a a a" with "aa" for "a" must count 3 in both
        // directions, although the result holds six.
        int count;
        const char* status; // the status afterwards ("-" for untouched)
    } cases[] = {
        { "case off finds", "an apple a day", 0, 0, Action::Find, "Apple", "", false, false, "an apple a day", 3, 5, 0,
            "-" },
        { "case on does not", "an apple a day", 0, 0, Action::Find, "Apple", "", true, false, "an apple a day", 0, 0, 0,
            "-" },
        { "case off replaces", "an apple a day", 3, 5, Action::ReplaceThenFind, "Apple", "Pear", false, false,
            "an Pear a day", 7, 0, 1, "-" },
        { "case on keeps", "an apple a day", 3, 5, Action::ReplaceThenFind, "Apple", "Pear", true, false,
            "an apple a day", 3, 5, 0, "-" },
        { "no occurrence selected: nothing replaced, the next one selected", "one cat two cat", 0, 3,
            Action::ReplaceThenFind, "cat", "dog", false, false, "one cat two cat", 4, 3, 0, "-" },
        { "replace, then the next one selected", "cat and cat", 0, 3, Action::ReplaceThenFind, "cat", "dog", false,
            false, "dog and cat", 8, 3, 1, "-" },
        { "all, down", "cat cat cat", 0, 0, Action::ReplaceAll, "cat", "dog", false, false, "dog dog dog", 11, 0, 3,
            "3 Replacements" },
        { "all, up from the end", "cat cat cat", 11, 0, Action::ReplaceAll, "cat", "dog", false, true, "dog dog dog", 0,
            0, 3, "3 Replacements" },
        { "all from the middle, down", "cat cat cat", 4, 3, Action::ReplaceAll, "cat", "dog", false, false,
            "cat dog dog", 11, 0, 2, "2 Replacements" },
        { "all holding the find text, down", "a a a", 0, 0, Action::ReplaceAll, "a", "aa", false, false, "aa aa aa", 8,
            0, 3, "3 Replacements" },
        { "all holding the find text, up", "a a a", 5, 0, Action::ReplaceAll, "a", "aa", false, true, "aa aa aa", 0, 1,
            3, "3 Replacements" },
        { "all ending in the find text, up", "xa xa", 5, 0, Action::ReplaceAll, "a", "ba", false, true, "xba xba", 1, 0,
            2, "2 Replacements" },
        { "all with case off", "Cat CAT cat", 0, 0, Action::ReplaceAll, "cat", "dog", false, false, "dog dog dog", 11,
            0, 3, "3 Replacements" },
        { "all with case on", "Cat CAT cat", 0, 0, Action::ReplaceAll, "cat", "dog", true, false, "Cat CAT dog", 11, 0,
            1, "1 Replacement" },
        { "all without an occurrence", "cat", 0, 0, Action::ReplaceAll, "dog", "cat", false, false, "cat", 0, 0, 0,
            "0 Replacements" },
        { "all removing", "aaa", 0, 0, Action::ReplaceAll, "a", "", false, false, "", 0, 0, 3, "3 Replacements" },
        // An empty find text would match the empty selection everywhere.
        { "empty find", "cat", 0, 0, Action::Find, "", "", false, false, "cat", 0, 0, 0, "No matches found" },
        { "empty replace", "cat", 0, 0, Action::ReplaceThenFind, "", "x", false, false, "cat", 0, 0, 0,
            "No matches found" },
        { "empty replace all", "cat", 0, 0, Action::ReplaceAll, "", "x", false, false, "cat", 0, 0, 0,
            "No matches found" },
    };
    // One window serves all the rows, so text and selection left by one row are still there until
    // show() overwrites them.
    QuestionnaireDesigner* w = designer();
    for (const int view : { DesignerViewSet::NormalView, DesignerViewSet::EmailView, DesignerViewSet::PaperView,
             DesignerViewSet::SourceView }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("view %1: %2").arg(view).arg(QLatin1String(c.what)).toStdString());
            RichText& tx = show(*w, view, QString::fromLatin1(c.text), c.start, c.length);
            // A new description for each row keeps the count and the status of the row before out
            // of this one.
            SearchDescription s;
            s.FindString = QString::fromLatin1(c.find);
            s.ReplaceString = QString::fromLatin1(c.replace);
            s.MatchCase = c.matchCase;
            s.Direction = c.up ? SearchDescription::kUp : SearchDescription::kDown;
            // A marker no search writes, so a row expecting "-" proves that the call left the
            // status alone.
            s.StatusMessage = QStringLiteral("-");
            switch (c.action) {
            case Action::Find:
                // A hit returns its start and is selected, so a row with no selection afterwards
                // expects -1: "Apple" with case off gives 3, with case on -1.
                EXPECT_EQ(w->Af_Find(s), c.selLength > 0 ? c.selStart : -1);
                break;
            case Action::ReplaceThenFind:
                if (w->Af_Replace(s))
                    w->Af_Find(s);
                break;
            case Action::ReplaceAll:
                w->Af_ReplaceAll(s);
                break;
            }
            EXPECT_EQ(tx.Text(), QString::fromLatin1(c.after));
            EXPECT_EQ(tx.SelStart(), c.selStart);
            EXPECT_EQ(tx.SelLength(), c.selLength);
            EXPECT_EQ(s.ReplaceCount, c.count);
            EXPECT_EQ(s.StatusMessage, QString::fromLatin1(c.status));
            // Checked after every row, those with no match or an empty find text included.
            EXPECT_FALSE(tx.Bracket());
        }
    }
}

// MatchCase is left at its default, which must ignore case for "Cat" at 5 and "CAT" at 13 to be
// found.
TEST_F(DesignerFind, RepeatedFindNextWalksTheOccurrencesAndStopsAtTheEnd)
{
    QuestionnaireDesigner* w = designer();
    for (const bool up : { false, true }) {
        SCOPED_TRACE(up ? "up" : "down");
        // The text has 17 characters, so the upward search starts behind the full stop and the
        // downward one at 0.
        RichText& tx = show(*w, DesignerViewSet::NormalView, QStringLiteral("cat, Cat and CAT."), up ? 17 : 0, 0);
        SearchDescription s;
        s.FindString = QStringLiteral("cat");
        s.Direction = up ? SearchDescription::kUp : SearchDescription::kDown;
        QList<int> found;
        // Each call goes on from the selection the last one left. There are three occurrences, so
        // the fourth call must give -1 instead of starting again at the other end.
        for (int i = 0; i < 4; ++i)
            found << w->Af_Find(s);
        EXPECT_EQ(found, up ? QList<int>({ 13, 5, 0, -1 }) : QList<int>({ 0, 5, 13, -1 }));
        // The last occurrence stays selected.
        EXPECT_EQ(tx.SelStart(), up ? 0 : 13);
        EXPECT_EQ(tx.SelLength(), 3);
    }
}

TEST_F(DesignerFind, TheStatusOfReplaceAllStaysAfterALaterFindNext)
{
    QuestionnaireDesigner* w = designer();
    show(*w, DesignerViewSet::NormalView, QStringLiteral("cat cat cat cat"), 0, 0);
    SearchDescription s;
    s.FindString = QStringLiteral("cat");
    s.ReplaceString = QStringLiteral("dog");
    // Moves the caret past the first "cat", which leaves three to replace: "cat dog dog dog".
    w->TXNormal().setSelStart(4);
    w->Af_ReplaceAll(s);
    EXPECT_EQ(s.StatusMessage, "3 Replacements");
    // With the count cleared, a status built anew from it would no longer read 3, so the last
    // check shows that the text itself was kept.
    s.ReplaceCount = 0;
    s.FindString = QStringLiteral("dog");
    // Replace All leaves the caret at the end, where a downward search would find nothing. From 0
    // the first "dog" is at 4.
    w->TXNormal().setSelStart(0);
    EXPECT_EQ(w->Af_Find(s), 4);
    EXPECT_EQ(s.StatusMessage, "3 Replacements");
}

TEST_F(DesignerFind, ReplaceAllMarksTheQuestionnaireChangedOnlyWhenItReplaced)
{
    for (const auto& [find, changed] : { std::pair { "dog", false }, std::pair { "cat", true } }) {
        SCOPED_TRACE(find);
        // A new window for each pair, so a changed mark set by one cannot show up in the other.
        QuestionnaireDesigner* w = designer();
        // The Source view's text is no questionnaire text: setting it changes nothing.
        show(*w, DesignerViewSet::SourceView, QStringLiteral("cat"), 0, 0);
        // The mark must still be clear here, or the check after Replace All could pass because of
        // the set-up.
        ASSERT_FALSE(w->textChanged());
        SearchDescription s;
        s.FindString = QString::fromLatin1(find);
        s.ReplaceString = QStringLiteral("bird");
        w->Af_ReplaceAll(s);
        EXPECT_EQ(w->textChanged(), changed);
    }
}

TEST_F(DesignerFind, TheBrowserViewsHaveNoTextAndChangeNothing)
{
    QuestionnaireDesigner* w = designer();
    // "cat" is selected in the Normal view, so a Replace that fell back to that view would find a
    // match and alter the text.
    show(*w, DesignerViewSet::NormalView, QStringLiteral("cat cat"), 0, 3);
    for (const int view : { DesignerViewSet::WebView, DesignerViewSet::XmlView }) {
        SCOPED_TRACE(view);
        w->views().TabView()->setCurrentIndex(view);
        ASSERT_EQ(w->ActiveTX(), nullptr);
        // Emptied for each view, so the reports looked for below come from the calls that follow.
        TestEnv::clearDiagnostics();
        SearchDescription s;
        s.FindString = QStringLiteral("cat");
        s.ReplaceString = QStringLiteral("dog");
        EXPECT_EQ(w->Af_Find(s), -1);
        EXPECT_FALSE(w->Af_Replace(s));
        w->Af_ReplaceAll(s);
        EXPECT_EQ(s.ReplaceCount, 0);
        EXPECT_EQ(s.StatusMessage, "This view has no text to search. Switch to the Normal view.");
        // The error channel stops repeating a report after a few in a row: the first view shows them.
        for (const char* procedure :
            { "frmQstWri_Ex.Af_Find", "frmQstWri_Ex.Af_Replace", "frmQstWri_Ex.Af_ReplaceAll" })
            if (view == DesignerViewSet::WebView) {
                EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String(procedure))) << procedure;
            }
        // The Normal view is read directly, since ActiveTX() is null while a browser view is
        // current.
        EXPECT_EQ(w->TXNormal().Text(), "cat cat");
    }
}

} // namespace
