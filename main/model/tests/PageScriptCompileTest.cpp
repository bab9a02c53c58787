// The page scripts of a fixture questionnaire with every kind of rule, trigger and choice
// condition (rules and triggers without criteria, terms that cannot be written, piped values,
// texts with apostrophes, backslashes, "</script>" and line breaks, a heading "5.1", and
// conditions with a connector after their last criterion or unbalanced parentheses), put
// together per page as the page generator does, must compile as strict script; run against a
// small stand-in of the page's form, a required question whose choices are all hidden does not
// stop the page.
#include "FileTestSupport.h"

#include "answers/ChoiceList.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/xml/TextDictionary.h"
#include "model/Branch.h"
#include "model/IPage.h"
#include "model/QuestionProperties.h"
#include "model/Trigger.h"

#include <QJSEngine>
#include <QRegularExpression>

#include "ScriptPage.h"

using namespace FileTest;

namespace {

class PageScripts : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        mQ = blank();
        ASSERT_TRUE(mQ->XmlLoad(prompts(), fixturePath("page-scripts.que")));
        for (int n = 1; n <= 3; ++n)
            mPages.append(std::make_shared<ScriptPage>(n));
        const QList<QPair<QString, int>> placing
            = { { "1", 1 }, { "2", 1 }, { "5.1", 1 }, { "4", 2 }, { "7", 3 }, { "8", 3 }, { "9", 3 } };
        for (const auto& [heading, page] : placing) {
            const auto question = mQ->GetQuestion(heading);
            ASSERT_TRUE(question) << heading.toStdString();
            question->setPage(mPages.at(page - 1));
        }
    }

    // The script of the page: VlmNextPage, VlmTriggers, VlmValidate and VlmLoadPage, and the
    // script elements of the answer inputs.
    QString pageScript(int page)
    {
        const TextDictionary& messages = *mQ->ValidationMessages();
        CoreStringBuilder b;
        b.AppendLine("function VlmNextPage() {");
        b.AppendLine(QStringLiteral("document.VlmSurvey.VlmNextPage.value=\"page%1.htm\";").arg(page + 1));
        for (const auto& entry : *mQ->Branches())
            entry.item->GenerateJS(*mQ, b, page);
        b.AppendLine("}");
        b.AppendLine("function VlmTriggers() {");
        for (const auto& entry : *mQ->Triggers())
            entry.item->GenerateJS(*mQ, b, page);
        b.AppendLine("}");
        CoreStringBuilder load;
        CoreStringBuilder html;
        b.AppendLine("function VlmValidate() {");
        for (const auto& entry : *mQ->Questions()) {
            IQuestion& question = *entry.item;
            if (question.Page()->PageNumber() != page)
                continue;
            if (const auto list = question.ChoiceList()) {
                if (question.Properties()->Required())
                    list->GenerateRequiredAnswer(b, messages);
                if (question.Properties()->RequireSpecifies && list->ContainsSpecifies())
                    list->GenerateRequiredSpecifies(b, messages);
                if (list->IsDynamic() && list->Layout == 0)
                    list->GenerateConditionalChoiceScript(*mQ, load);
                list->GenerateHtml(html, *mQ);
            }
            const auto topics = question.Topics();
            for (int i = 1; i <= topics->Count(); ++i)
                if (const auto field = topics->Item(i).value<std::shared_ptr<TextResponse>>())
                    field->GenerateValidationScript(b, messages, int16_t(i));
        }
        b.AppendLine("return true;");
        b.AppendLine("}");
        b.AppendLine("function VlmLoadPage() {");
        b.Append(load.Text());
        b.AppendLine("}");
        // The script elements that the answer inputs write into the page.
        static const QRegularExpression element(
            QStringLiteral("<!--(.*?)// --></script>"), QRegularExpression::DotMatchesEverythingOption);
        int n = 0;
        for (auto m = element.globalMatch(html.Text()); m.hasNext();)
            b.AppendLine(
                QStringLiteral("function inputScript%1() {").arg(++n) + m.next().captured(1) + QStringLiteral("}"));
        return b.Text();
    }

    std::shared_ptr<Questionnaire> mQ;
    QList<std::shared_ptr<IPage>> mPages;
};

TEST_F(PageScripts, EveryPageCompilesAsStrictScript)
{
    // The file reader keeps the rules and triggers without criteria, or with a connector after
    // their last criterion or parentheses that do not balance; the writers leave out the first
    // and repair the others.
    ASSERT_EQ(mQ->Branches()->Count(), 6);
    ASSERT_EQ(mQ->Triggers()->Count(), 4);
    for (int page = 1; page <= 3; ++page) {
        const QString script = pageScript(page);
        QJSEngine engine;
        const QJSValue result = engine.evaluate(QStringLiteral("'use strict';\n") + script);
        EXPECT_FALSE(result.isError()) << "page " << page << ": " << result.toString().toStdString() << "\n"
                                       << script.toStdString();
    }
    // What the criteria hold reaches the page as text, not as script.
    const QString first = pageScript(1);
    EXPECT_TRUE(first.contains("(false)")) << first.toStdString();
    EXPECT_FALSE(first.contains("</script>"));
    EXPECT_TRUE(first.contains("document.VlmSurvey['Q5.1']"));
    EXPECT_TRUE(first.contains("if((((VlmAnyButtonSelected('Q1_1')) && (document.VlmSurvey.Q2_1.checked))))"))
        << first.toStdString();
    const QString second = pageScript(2);
    EXPECT_TRUE(second.contains("if((parseFloat(document.VlmSurvey.Q4_1.value)>5))\r\n")) << second.toStdString();
    const QString third = pageScript(3);
    EXPECT_TRUE(third.contains("if(((document.VlmSurvey.Q1.value==3) && (document.VlmSurvey.Q1.value>0))) {\r\n"))
        << third.toStdString();
}

TEST_F(PageScripts, AQuestionWhoseChoicesAreAllHiddenDoesNotStopThePage)
{
    const QString stand_in = QStringLiteral(R"(
        var jumped = [];
        var ticked = {};
        var document = { VlmSurvey: { Q9: { options: [ { value: '0' }, { value: '2' } ], selectedIndex: 1 },
                                      Q5Specified_3: { value: '' } } };
        function VlmSelectedCount() {
            var n = 0;
            for (var i = 0; i < arguments.length; i++) if (ticked[arguments[i]]) n++;
            return n;
        }
        function VlmSelectedOption(options) { return document.VlmSurvey.Q9.selectedIndex; }
        function VlmJumpToQuestion(anchor, message) { jumped.push(anchor); }
        function VlmGetElement(id) { return null; }
        function VlmRemoveOption(name, value) { }
        function VlmShuffleArray(a) { }
    )");
    QJSEngine engine;
    ASSERT_FALSE(engine.evaluate(QStringLiteral("'use strict';\n") + stand_in + pageScript(3)).isError());
    // Q7 unanswered stops the page; once it is answered, Q8 (every choice hidden) does not.
    EXPECT_FALSE(engine.evaluate("VlmValidate()").toBool());
    EXPECT_EQ(engine.evaluate("jumped.join(',')").toString(), "#Q7");
    engine.evaluate("ticked['Q7_3'] = true; jumped = [];");
    EXPECT_TRUE(engine.evaluate("VlmValidate()").toBool())
        << engine.evaluate("jumped.join(',')").toString().toStdString();
}

} // namespace
