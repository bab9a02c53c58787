// The passes that finish a converted older document's QML lines: the reserved questions and the
// split of side-by-side scale questions.
#include "styledtext/QmlConversion.h"

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

TEST(QmlReservedQuestions, TheBlockEndsTheFileWithItsNineFields)
{
    StrList lines({ "^QUESTION Q1", "^GET QUOTE " });
    QSTYLE_CnvHTMToQML_OutputReservedQuestions(lines);
    const QStringList all = lines.toStringList();
    ASSERT_EQ(all.size(), 2 + 29);
    EXPECT_EQ(all.mid(2, 5),
        QStringList({ "^HIDE-RESERVED-QUESTIONS",
            "^^reserved field names for collecting Internet information about respondent", "^QUESTION HTTP_USER_AGENT",
            "The code name of the browser used to complete the survey.", "^GET QUOTE" }));
    QStringList fields;
    for (int i = 4; i < all.size(); i += 3) {
        fields << all.at(i).mid(10);
        EXPECT_EQ(all.at(i + 2), "^GET QUOTE");
    }
    EXPECT_EQ(fields,
        QStringList(
            { "HTTP_USER_AGENT", "REMOTE_ADDR", "REMOTE_HOST", "REMOTE_NAME", "REMOTE_USER", "EMAIL_DATE_RECEIVED",
                "EMAIL_ADDRESS_RECEIVED_FROM", "TEXT_EMAIL_VALIDATION_ERRORS", "TEXT_EMAIL_RESPONSE" }));
}

TEST(QmlReservedQuestions, ASideBySideQuestionIsSplitIntoItsTwoHalves)
{
    // Q7: the left heading Now with Good and Bad, the marker, the right heading Then with Better
    // and Worse, rating Price and Service. Q8 holds a scale without the marker and stays.
    const QStringList before = { "^TITLE \"\"", "^QUESTION Q7", "How do we compare?", "^FORMAT BREAK \"<BR>|\"",
        "^FORMAT CHOICE \"Now|Good|<B>Bad</B>|<>|Then|Better|Worse|\"",
        "^GET DROPDOWN 7, \"Now\", \"Good\", \"Bad\", \"<>\", \"Then\", \"Better\", \"Worse\", \"Price\", \"Service\"",
        "^GOTO QUESTION 9 \"\"", "^QUESTION Q8", "^FORMAT CHOICE \"Yes|No|\"",
        "^GET DROPDOWN 2, \"Yes\", \"No\", \"Food\"", "^QUESTION Q9", "^FORMAT CHOICE \"Before|A|<>|After|B|\"",
        "^GET DROP-VALUE 5, \"1. Before\", \"2. A\", \"3. <>\", "
        "\"4. After\", \"5. B\", \"Speed\"" };
    StrList lines(before);
    QSTYLE_CnvHTMToQML_OutputReservedQuestions(lines);
    QSTYLE_CnvHTMToQML_FormatSideBySideQuestions(lines);
    const QStringList expected = { "^TITLE \"\"", "^QUESTION Q7", "How do we compare?", "^FORMAT BREAK \"<BR>|\"",
        "^FORMAT SIDEBYSIDE BEGIN", "^FORMAT LEFTHEADING \"Now\"", "^FORMAT CHOICE \"Good|<B>Bad</B>|\"",
        "^GET DROPDOWN 2, \"Good\", \"<B>Bad</B>\", \"Price\", \"Service\"", "^GOTO QUESTION 9 \"\"",
        "^QUESTION Q7SideBySide", "^FORMAT SIDEBYSIDE END", "^FORMAT RIGHTHEADING \"Then\"",
        "^FORMAT CHOICE \"Better|Worse|\"", "^GET DROPDOWN 2, \"Better\", \"Worse\", \"Price\", \"Service\"",
        "^QUESTION Q8", "^FORMAT CHOICE \"Yes|No|\"", "^GET DROPDOWN 2, \"Yes\", \"No\", \"Food\"", "^QUESTION Q9",
        "^FORMAT SIDEBYSIDE BEGIN", "^FORMAT LEFTHEADING \"Before\"", "^FORMAT CHOICE \"A|\"",
        "^GET DROP-VALUE 1, \"A\", \"Speed\"",
        // The last question of the questionnaire is closed before the reserved block; its right
        // half is always a DROPDOWN.
        "^QUESTION Q9SideBySide", "^FORMAT SIDEBYSIDE END", "^FORMAT RIGHTHEADING \"After\"", "^FORMAT CHOICE \"B|\"",
        "^GET DROPDOWN 1, \"B\", \"Speed\"", "^HIDE-RESERVED-QUESTIONS" };
    EXPECT_EQ(lines.toStringList().mid(0, expected.size()), expected);
    EXPECT_EQ(lines.count(), expected.size() + 28);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST(QmlReservedQuestions, AQuestionnaireWithoutTheMarkerIsUnchanged)
{
    const QStringList before = { "^TITLE \"\"", "^QUESTION Q7", "^FORMAT CHOICE \"Now|Good|Bad|\"",
        "^GET DROPDOWN 3, \"Now\", \"Good\", \"Bad\", \"Price\"", "^QUESTION Q8", "A <> B", "^GET QUOTE " };
    StrList lines(before);
    QSTYLE_CnvHTMToQML_FormatSideBySideQuestions(lines);
    EXPECT_EQ(lines.toStringList(), before);
}
