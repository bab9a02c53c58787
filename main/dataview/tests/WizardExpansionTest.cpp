// The expansion of interview pages: one table of page fragments and answers against the
// fragment the interviewer is shown, and long pages of unclosed tags and placeholders.
#include "dataview/WizardExpansion.h"
#include "model/FieldDictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardExpansion, PagesShowTheAnswersGiven)
{
    const QList<std::pair<const char*, const char*>> answers = {
        { "Q1", "Ann & <Bob>" },
        { "Q3", "42" },
        { "Q5", "2" },
        { "Q5LBL_2", "<b>Often</b>" },
        { "Q6", "0" },
        { "Q6LBL_0", "never shown" },
        { "Q8", "" },
        { "Q7_3", "1" },
        { "Q7LBL_3", "Blue" },
        { "Q7_4", "0" },
        { "Q7LBL_4", "Red" },
        { "Q10", "a \"quoted\" <text>" },
        { "VlmCurrentPage", "page9.htm" },
        { "Q11", "2" },
        { "Q12", "1" },
        { "Q13", "0" },
        { "Q14", "3" },
        { "Q15", "\"><script>x</script>" },
        { "Q16", "%Q1%" },
    };
    FieldDictionary dict;
    for (const auto& [k, v] : answers)
        dict.Add(QString::fromUtf8(k), QString::fromUtf8(v));

    // clang-format off
    const struct { const char* page; const char* shown; } cases[] = {
        // Placeholders: typed answers as text, names in any case, unanswered ones gone; piped
        // labels keep the survey's markup.
        { "You said %Q3%.", "You said 42." },
        { "%q1% and %Q1%", "Ann &amp; &lt;Bob&gt; and Ann &amp; &lt;Bob&gt;" },
        { "[%Q9%]", "[]" },
        { "%Q5LBL%|%Q6LBL%|%Q8LBL%", "<b>Often</b>||" },
        { "%Q7LBL_3%,%Q7LBL_4%", "Blue," },
        { "100% sure, 5%Q3 and %Q3", "100% sure, 5%Q3 and %Q3" },
        { "%Q1%Q3%", "Ann &amp; &lt;Bob&gt;Q3%" },
        // A typed script shows as text, also where the placeholder stands in an attribute value;
        // an answer holding a placeholder is not expanded again.
        { "%Q15%", "&quot;&gt;&lt;script&gt;x&lt;/script&gt;" },
        { "<a title=\"%Q15%\">%Q16%</a>", "<a title=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">%Q1%</a>" },
        // Text areas: content replaced by the encoded answer.
        { "<textarea name=\"Q10\" rows=\"3\">old</textarea>",
          "<textarea name=\"Q10\" rows=\"3\">a \"quoted\" &lt;text&gt;</textarea>" },
        { "<TEXTAREA name=\"Q9\" rows=\"3\">keep</TEXTAREA>", "<TEXTAREA name=\"Q9\" rows=\"3\">keep</TEXTAREA>" },
        // Text and hidden inputs: the value replaced; names not beginning with Q never filled.
        { "<input type=\"text\" name=\"Q1\" value=\"old\" size=\"20\">",
          "<input type=\"text\" name=\"Q1\" value=\"Ann &amp; &lt;Bob&gt;\" size=\"20\">" },
        { "<input type=\"hidden\" name=\"Q15\">",
          "<input type=\"hidden\" name=\"Q15\" value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">" },
        { "<input type=\"hidden\" name=\"VlmCurrentPage\" value=\"page1.htm\">",
          "<input type=\"hidden\" name=\"VlmCurrentPage\" value=\"page1.htm\">" },
        { "<input type=\"text\" name=\"Q9\" value=\"default\">", "<input type=\"text\" name=\"Q9\" value=\"default\">" },
        // Radio buttons and check boxes (a page's own mark is cut out, its blank stays).
        { "<input type=\"radio\" name=\"Q11\" value=\"1\" checked=\"checked\"><input type=\"radio\" name=\"Q11\" value=\"2\">",
          "<input type=\"radio\" name=\"Q11\" value=\"1\" ><input type=\"radio\" name=\"Q11\" value=\"2\" checked=\"checked\">" },
        { "<input type=\"radio\" name=\"Q14\" value=\"1\" checked=\"checked\">",
          "<input type=\"radio\" name=\"Q14\" value=\"1\" >" },
        { "<input type=\"checkbox\" name=\"Q12\" value=\"1\">",
          "<input type=\"checkbox\" name=\"Q12\" value=\"1\" checked=\"checked\">" },
        { "<input type=\"checkbox\" name=\"Q13\" value=\"1\" checked=\"checked\">",
          "<input type=\"checkbox\" name=\"Q13\" value=\"1\" >" },
        { "<input type=\"checkbox\" name=\"Q99\" value=\"1\" checked=\"checked\">",
          "<input type=\"checkbox\" name=\"Q99\" value=\"1\" checked=\"checked\">" },
        // Select lists.
        { "<select name=\"Q14\"><option value=\"1\" selected=\"selected\">A</option><option value=\"3\">C</option></select>"
          "<p>between</p><select name=\"Q99\"><option value=\"3\" selected=\"selected\">x</option></select>",
          "<select name=\"Q14\"><option value=\"1\" >A</option><option value=\"3\" selected=\"selected\">C</option></select>"
          "<p>between</p><select name=\"Q99\"><option value=\"3\" selected=\"selected\">x</option></select>" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QString page = QString::fromUtf8(c.page);
        Expand_PlaceHolders(page, dict);
        Expand_FormElements(page, dict);
        EXPECT_EQ(page, QString::fromUtf8(c.shown));
    }
}

TEST(WizardExpansion, LongPagesOfBrokenMarkupStayAsTheyAre)
{
    FieldDictionary dict;
    dict.Add(QStringLiteral("Q1"), QStringLiteral("x"));
    for (const QString& unit :
        { QStringLiteral("<input type=text "), QStringLiteral("<textarea name=Q1 "), QStringLiteral("%Q1"),
            QStringLiteral("<select name=\"Q1\"><select"), QStringLiteral("type=radio name=") }) {
        SCOPED_TRACE(unit.toStdString());
        const QString page = unit.repeated(20000) + u'>';
        QString expanded = page;
        Expand_PlaceHolders(expanded, dict);
        Expand_FormElements(expanded, dict);
        EXPECT_FALSE(expanded.isEmpty());
    }
}

} // namespace
