// Find and replace in the invitation's message, as the find dialog asks for them: Find Next in
// either direction up to the end of the message, Replace on the selection, Replace All in either
// direction with its count.
#include "InvitationTestSupport.h"

#include "platform/SearchDescription.h"

#include <QTextDocument>

using namespace InvitationTest;

namespace {

class InvitationFindTest : public InvitationFixture {
protected:
    InvitationManager* withMessage(const QString& text, int selStart, int selLength)
    {
        InvitationManager* w = open(QString(), makeQuestionnaire({}));
        if (!w)
            return nullptr;
        w->message().TXNormal().setText(text);
        w->message().TXNormal().select(selStart, selLength);
        w->message().MessageChanged = false;
        return w;
    }

    static SearchDescription search(const char* find, const char* replace, bool up, bool matchCase)
    {
        SearchDescription s;
        s.FindString = QString::fromUtf8(find);
        s.ReplaceString = QString::fromUtf8(replace);
        s.Direction = up ? SearchDescription::kUp : SearchDescription::kDown;
        s.MatchCase = matchCase;
        return s;
    }
};

TEST_F(InvitationFindTest, FindNextStopsAtEitherEndOfTheMessage)
{
    const QString text = QStringLiteral("The cat sat. The Cat ran. The cat hid.");
    struct Case {
        int caret;
        bool up;
        bool matchCase;
        bool wrap;
        QList<int> found; // each Find Next in turn
    };
    const Case cases[] = {
        { 0, false, false, false, { 4, 17, 30, -1, -1 } },
        { 0, false, false, true, { 4, 17, 30, -1, -1 } },
        { 0, false, true, false, { 4, 30, -1 } },
        { 38, true, false, false, { 30, 17, 4, -1, -1 } },
        { 38, true, false, true, { 30, 17, 4, -1 } },
        { 38, true, true, true, { 30, 4, -1 } },
        // Upward from a caret just before a match: the match after the caret is not taken.
        { 30, true, false, false, { 17, 4, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "caret " << c.caret << (c.up ? " up" : " down")
                                        << (c.matchCase ? " case" : "") << (c.wrap ? " wrap" : ""));
        InvitationManager* w = withMessage(text, c.caret, 0);
        ASSERT_NE(w, nullptr);
        prompts.clear();
        SearchDescription s = search("cat", "", c.up, c.matchCase);
        s.WrapSearch = c.wrap;
        int lastFound = -1;
        for (int expected : c.found) {
            const int found = w->Af_Find(s);
            EXPECT_EQ(found, expected);
            if (found != -1) {
                EXPECT_EQ(w->message().TXNormal().SelStart(), found);
                EXPECT_EQ(w->message().TXNormal().SelLength(), 3);
                lastFound = found;
            } else if (lastFound != -1) {
                EXPECT_EQ(w->message().TXNormal().SelStart(), lastFound) << "the last match stays selected";
            }
        }
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_TRUE(s.StatusMessage.isEmpty());
        EXPECT_EQ(w->message().TXNormal().Text(), text);
    }
}

TEST_F(InvitationFindTest, ReplaceTakesTheSelectionWhenItIsTheFindText)
{
    struct Case {
        const char* selected;
        bool matchCase;
        bool replaced;
    };
    const Case cases[] = {
        { "CAT", false, true },
        { "CAT", true, false },
        { "cat", true, true },
        { "cap", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << (c.matchCase ? " case" : ""));
        const QString text = QLatin1String("A ") + QLatin1String(c.selected) + QLatin1String(" sat");
        InvitationManager* w = withMessage(text, 2, 3);
        ASSERT_NE(w, nullptr);
        SearchDescription s = search("cat", "dog", false, c.matchCase);
        EXPECT_TRUE(w->Af_Replace(s));
        EXPECT_EQ(w->message().TXNormal().Text(), c.replaced ? QStringLiteral("A dog sat") : text);
        EXPECT_EQ(s.ReplaceCount, c.replaced ? 1 : 0);
        EXPECT_EQ(w->message().MessageChanged, c.replaced);
    }
    // An empty find text puts nothing at the caret.
    InvitationManager* w = withMessage(QStringLiteral("A cat"), 2, 0);
    ASSERT_NE(w, nullptr);
    SearchDescription s = search("", "dog", false, false);
    EXPECT_TRUE(w->Af_Replace(s));
    EXPECT_EQ(w->message().TXNormal().Text(), QStringLiteral("A cat"));
    EXPECT_EQ(s.ReplaceCount, 0);
}

TEST_F(InvitationFindTest, ReplaceAllReplacesTheExactOccurrencesInTheDirectionAndCountsThem)
{
    struct Case {
        const char* text;
        int selStart;
        int selLength;
        const char* find;
        const char* replace;
        bool up;
        bool matchCase;
        const char* result;
        const char* status;
        QList<int> changedAt; // where each replacement was made, in order
    };
    const Case cases[] = {
        { "a cat, a cat, a cat", 0, 0, "cat", "dog", false, false, "a dog, a dog, a dog", "3 Replacements",
            { 2, 9, 16 } },
        // Match Case off: only the occurrences written as the find text.
        { "cat Cat cat CAT", 0, 0, "cat", "dog", false, false, "dog Cat dog CAT", "2 Replacements", { 0, 8 } },
        // From the selection on: what lies before it stays.
        { "cat cat cat", 4, 0, "cat", "dog", false, true, "cat dog dog", "2 Replacements", { 4, 8 } },
        // A selection that is the find text is replaced first.
        { "cat cat cat", 4, 3, "cat", "dog", false, true, "cat dog dog", "2 Replacements", { 4, 8 } },
        // Upward: the occurrences before the selection, last first, the one just before it too.
        { "cat1 cat2 cat3 cat4", 10, 0, "cat", "dog", true, true, "dog1 dog2 cat3 cat4", "2 Replacements", { 5, 0 } },
        { "cat1 cat2 cat3 cat4", 5, 3, "cat", "dog", true, true, "dog1 dog2 cat3 cat4", "2 Replacements", { 5, 0 } },
        { "catcatcat", 9, 0, "cat", "x", true, false, "xxx", "3 Replacements", { 6, 3, 0 } },
        // A replacement holding the find text is not found again, in either direction.
        { "cat cat", 0, 0, "cat", "cats", false, false, "cats cats", "2 Replacements", { 0, 5 } },
        { "cat cat", 7, 0, "cat", "cats", true, false, "cats cats", "2 Replacements", { 4, 0 } },
        // Nothing matched, and an empty find text.
        { "a dog", 0, 0, "cat", "dog", false, false, "a dog", "0 Replacements", {} },
        { "a dog", 2, 0, "", "cat", false, false, "a dog", "0 Replacements", {} },
        { "a dog", 2, 0, "", "cat", true, false, "a dog", "0 Replacements", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.selStart << "+" << c.selLength << " " << c.find
                                        << (c.up ? " up" : " down") << (c.matchCase ? " case" : ""));
        InvitationManager* w = withMessage(QString::fromUtf8(c.text), c.selStart, c.selLength);
        ASSERT_NE(w, nullptr);
        QList<int> changedAt;
        const QMetaObject::Connection watch = QObject::connect(w->message().TXNormal().document(),
            &QTextDocument::contentsChange, [&](int position, int, int) { changedAt << position; });
        SearchDescription s = search(c.find, c.replace, c.up, c.matchCase);
        w->Af_ReplaceAll(s);
        QObject::disconnect(watch);
        EXPECT_EQ(w->message().TXNormal().Text(), QString::fromUtf8(c.result));
        EXPECT_EQ(s.StatusMessage, QLatin1String(c.status));
        EXPECT_EQ(changedAt, c.changedAt);
        EXPECT_EQ(w->message().MessageChanged, !c.changedAt.isEmpty()) << "a replaced message is saved";
        EXPECT_FALSE(w->message().TXNormal().Bracket());
    }
}

} // namespace
