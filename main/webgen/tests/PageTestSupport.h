// The page generator's fixture: a questionnaire bound to the test environments, an output
// folder and a page template of the test's own, stand-in page elements that write given HTML,
// and access to the page's private repairs.
#pragma once

#include "AnswerClassesGuard.h"
#include "WebGenTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Win1252.h"
#include "matrix/MatrixClasses.h"
#include "model/PageBreak.h"
#include "model/QuestionRegistry.h"
#include "webgen/HtmlPage.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <optional>

// The page's private procedures, for their own tables.
struct HtmlPageTestAccess {
    static void FixImageLinks(HtmlPage& p, QString& text) { p.FixImageLinks(text); }
    static void CheckPanelPiping(HtmlPage& p, const QString& text) { p.CheckPanelPiping(text); }
    static QString ServerPagePath(HtmlPage& p, int n) { return p.ServerPagePath(n); }
    static void setPreview(HtmlPage& p, bool on) { p.mPreview = on; }
    static std::shared_ptr<QuestionList> PageQuestions(HtmlPage& p) { return p.PageQuestions(); }
    static std::shared_ptr<FieldCatalogue> PageFieldData(HtmlPage& p) { return p.PageFieldData(); }
    static void ProgressHTML(HtmlPage& p, CoreStringBuilder& b, int n, int m)
    {
        p.ProgressHTML(b, int16_t(n), int16_t(m));
    }
    // The on-command trigger message field alone.
    static QString OnCommandTrigger(HtmlPage& p)
    {
        p.mBuffer.SetText(QString());
        p.GenerateOnCommandTrigger();
        return p.mBuffer.Text();
    }
    // The template filled as the survey page fills it, with the given page body.
    static QString fill(HtmlPage& p, const QString& body, const QString& Template)
    {
        p.mBuffer.SetText(body);
        return p.FillTemplate(*p.questionnaire(), Template);
    }
};

namespace WebGenTest {

// A question that writes fixed HTML on the survey page and a fixed text on the results page;
// with `report`, it reports a failure while it writes its HTML.
class HtmlElement : public ModelTest::StandInQuestion {
public:
    HtmlElement(const QString& heading, const QString& pageHtml)
        : StandInQuestion(heading)
        , html(pageHtml)
    {
    }
    void GenerateHtml(CoreStringBuilder& Buffer, Questionnaire&) override
    {
        Buffer.Append(html);
        if (report)
            Debug_Log(5, QStringLiteral("stand-in failure"), QStringLiteral("HtmlElement.GenerateHtml"));
    }
    void GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire&, bool UseCharts) override
    {
        Buffer.AppendLine((UseCharts ? QLatin1String("chart of ") : QLatin1String("table of ")) + Heading());
    }

    QString html;
    bool report = false;
};

class PageFixture : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mOut = TestEnv::freshDir(QStringLiteral("out"));
        mStyles = TestEnv::freshDir(QStringLiteral("styles"));
        // No tag line unless a test asks for one: the program's own is drawn at random.
        props().TagLineOption = 3;
        useTemplate("%FORM%");
    }

    // Writes the page template (as Windows-1252 bytes) and makes the survey use it.
    void useTemplate(const QString& text)
    {
        const QString path = mStyles + QLatin1String("/page.htm");
        TestEnv::writeBytes(path, Win1252::encode(text));
        props().setTemplatePath(path);
    }
    void bindTo(const QString& environment) { props().setEnvironment(manager().NamedEnvironment(environment)); }

    // Page n of the survey "survey" in the output folder, with the elements.
    std::shared_ptr<HtmlPage> page(int n, const QList<std::shared_ptr<IPageElement>>& elements = {})
    {
        auto list = std::make_shared<PageElementList>();
        for (const auto& e : elements)
            list->Add(e);
        auto p = std::make_shared<HtmlPage>(prompts());
        p->setQuestionnaire(mDoc);
        p->AddProperties(list, int16_t(n), mOut, QStringLiteral("survey"), {});
        return p;
    }
    std::shared_ptr<HtmlElement> element(const QString& heading, const QString& html)
    {
        return std::make_shared<HtmlElement>(heading, html);
    }
    // Generates the page (one of `count`) and gives whether it was whole.
    bool generate(HtmlPage& p, int count, bool preview = false, bool interviewer = false)
    {
        CoreStringBuilder fields;
        return p.GenerateHtml(int16_t(count), fields, preview, interviewer);
    }
    static QByteArray bytesOf(const HtmlPage& p) { return TestEnv::readBytes(p.SaveLocation()); }
    static QString textOf(const HtmlPage& p) { return Win1252::decode(bytesOf(p)); }
    // The page without the survey form's own parts: the form tag line, the hidden fields before
    // the generator's navigation fields, the submit-time script block and the buttons. Tests of
    // the page's body and navigation fields compare what is left.
    static QString formless(QString text)
    {
        static const QRegularExpression formTag(QStringLiteral("<form name=\"VlmSurvey\"[^\\n]*\\n"));
        static const QRegularExpression hiddenFields(
            QStringLiteral("\\r\\n<!-- Do not delete or modify any of the hidden fields -->\\r\\n"
                           "(<input type=\"hidden\" name=\"(?!QPreviousPage\"|VlmNextPage\"|next\")[^\\n]*\\n)*"));
        static const QRegularExpression script(
            QStringLiteral(
                "\\r\\n<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--\\r\\n.*?// --></script>\\r\\n"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression buttons(
            QStringLiteral("<p></p>\\r\\n.*?(?=</form>)"), QRegularExpression::DotMatchesEverythingOption);
        text.remove(formTag);
        text.remove(hiddenFields);
        text.remove(script);
        text.remove(buttons);
        return text;
    }
    static QByteArray formless(const QByteArray& bytes) { return formless(QString::fromLatin1(bytes)).toLatin1(); }

    QString mOut;
    QString mStyles;
};

// The page fixture over the real answer and matrix classes (what they replaced is put back after
// the test), for questionnaires read from files.
class RealClassesPageFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        for (const char* name : { "matrix", "DROPDOWN", "DROP-VALUE" })
            mMakers.insert(QString::fromLatin1(name), QuestionRegistry::maker(QString::fromLatin1(name)));
        mAnswerClasses.emplace();
        registerMatrixClasses();
    }
    void TearDown() override
    {
        for (auto it = mMakers.cbegin(); it != mMakers.cend(); ++it)
            QuestionRegistry::registerType(it.key(), it.value());
        mAnswerClasses.reset();
        PageFixture::TearDown();
    }

    // The questionnaire's elements cut at its page breaks, one page each of the survey `root`,
    // created in the order the web output keeps.
    QList<std::shared_ptr<HtmlPage>> pagesCutAtBreaks(const QString& root)
    {
        QList<std::shared_ptr<PageElementList>> lists { std::make_shared<PageElementList>() };
        const auto elements = doc().PageElements();
        for (int32_t i = 1; i <= elements->Count(); ++i) {
            if (std::dynamic_pointer_cast<PageBreak>(elements->Item(i)))
                lists.append(std::make_shared<PageElementList>());
            else
                lists.last()->Add(elements->Item(i));
        }
        QList<std::shared_ptr<HtmlPage>> result;
        for (int n = 1; n <= lists.size(); ++n) {
            auto p = std::make_shared<HtmlPage>(prompts());
            p->setQuestionnaire(mDoc);
            p->AddProperties(lists.at(n - 1), int16_t(n), mOut, root, {});
            result.append(p);
        }
        return result;
    }

private:
    QMap<QString, QuestionRegistry::QuestionMaker> mMakers;
    std::optional<AnswerClassesGuard> mAnswerClasses;
};

} // namespace WebGenTest
