// A survey whose every text holds what could turn it against its respondents, published through
// the real question classes and page generator and loaded in a real browser engine (offscreen)
// from a loopback stand-in for the survey processor. The author's texts (stored as the designer
// stores them: what the author typed entity-encoded), the properties typed into boxes, the
// preselections (also from a profile), hidden values, validation and trigger messages, piped
// labels, the picture's name and alternative text and the web properties' texts all hold quotes,
// brackets, an ampersand, the ends of a text area and of a script, a script, an event handler, a
// script address and a line break. The page must have exactly the elements and attributes of the
// same survey with harmless texts, run no script of those texts, show every text as typed, and
// send the expected fields. The same page shows an author's typed bold and italic tags as bold and
// italic, and a picture stored with a relative path beside the questionnaire loads. axe-core, when
// installed, finds every control of the rich questionnaire named and the page's language declared.
#include "../AnswerClassesGuard.h"
#include "../PageTestSupport.h"
#include "../SampleQuestionnaire.h"
#include "RecordingPage.h"
#include "SurveyProcessorStandIn.h"

#include "answers/SurveyImage.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/Trigger.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "textlib/String_Escape.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

using WebGenTest::RecordingPage;
using WebGenTest::SurveyProcessorStandIn;

const QString kHostile = QStringLiteral(
    "\"'<>& </textarea></script><script>alert(1)</script>\" onfocus=\"alert(1) javascript:alert(1)\r\nnext line");

// A 1 x 1 GIF picture.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

class HostileSurvey : public WebGenTest::SampleQuestionnaire {
protected:
    void SetUp() override
    {
        SampleQuestionnaire::SetUp();
        mProcessor = std::make_unique<SurveyProcessorStandIn>(TestEnv::freshDir(QStringLiteral("unused")));
        ASSERT_TRUE(mProcessor->listen());
        TestEnv::writeBytes(environmentFile(),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>\r\n"
                           "  <WebEnvironment name=\"Loopback\" default=\"True\" publishlocation=\"%1\" "
                           "responseoption=\"1\" perlpath=\"%2\" configid=\"loopback\"/>\r\n</Environments>\r\n")
                .arg(mProcessor->surveyFolder(), mProcessor->scriptAddress())
                .toLatin1());
        doc().webEnvironments().ReInit(prompts());
        mProfile = new QWebEngineProfile();
        mPage = new RecordingPage(mProfile);
    }
    void TearDown() override
    {
        delete mPage;
        delete mProfile;
        mProcessor.reset();
        QFile::remove(environmentFile());
        SampleQuestionnaire::TearDown();
    }
    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }
    // An empty questionnaire with the fixture's input types in place of the one published.
    void freshQuestionnaire()
    {
        const auto types = doc().InputTypes();
        mDoc = std::make_shared<Questionnaire>(questionnaireServices());
        mDoc->setInputTypes(types);
    }

    // The text of a place: the hostile text, or a harmless one, with the place's name.
    QString typed(const char* place) const { return mText + QLatin1String(" [") + QLatin1String(place) + u']'; }
    // The same as the designer stores what the author typed.
    QString authored(const char* place) const { return EscapeHtml(typed(place)); }

    // The survey with every text of `text`, published into a fresh folder that the stand-in
    // serves; the folder.
    QString publish(const QString& text, const char* folder)
    {
        mText = text;
        Questionnaire& q = doc();
        const QString source = TestEnv::freshDir(QLatin1String(folder) + QLatin1String(" source"));
        TestEnv::writeBytes(source + QLatin1String("/cup & saucer.gif"), kGif);
        q.QueFilepath = source + QLatin1String("/survey.que");
        q.Header = authored("header");
        q.Footer = authored("footer");
        WebProperties& props = *q.Properties();
        props.setEnvironment(q.webEnvironments().NamedEnvironment(QStringLiteral("Loopback")));
        props.TagLineOption = 3;
        props.ShowSurveyTitle = true;
        props.SurveyTitle = typed("title");
        props.ProjectID = typed("project");
        props.PreventMultipleCompletes = true;
        WebLabels& labels = *q.Labels();
        labels.NextCaption = typed("next");
        labels.ResetCaption = typed("reset");
        labels.ShowResetButton = true;
        labels.GotoText = typed("goto") + QLatin1String(" %Q");
        labels.CompletedResponseMessage = typed("completed");
        auto messages = std::make_shared<TextDictionary>();
        messages->Add(QStringLiteral("ReqAns"), typed("required") + QLatin1String(" %Q"));
        q.setValidationMessages(messages);

        q.AddSection(authored("section"));
        auto image = std::make_shared<SurveyImage>(QStringLiteral("cup & saucer.gif"));
        image->AltTag = typed("alt");
        image->Hyperlink = QStringLiteral("javascript:alert(1)");
        q.Images()->Add(image);
        auto named = std::make_shared<SurveyImage>(
            QLatin1String("pics/") + QString(typed("picture")).remove(u'/') + QLatin1String(".gif"));
        q.Images()->Add(named);
        q.AddTextBlock();
        auto block = std::dynamic_pointer_cast<TextBlock>(q.PageElements()->Item(q.PageElements()->Count()));
        block->Body = QLatin1String("<p>") + authored("block") + QLatin1String(" ") + image->TXTag() + named->TXTag()
            + QLatin1String("</p>");

        auto q1 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("1"), authored("q1"),
            { authored("q1 choice 1"), authored("q1 choice 2") });
        q1->Properties()->setRequiredFlag(true);
        giveSpecify(*q1, 2);
        choice(*q1, 1).Destination = QStringLiteral("4");
        q1->ProfilePreselection(QStringLiteral("Q1Specified_2"), typed("profile specify"));

        auto q2 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("2"), authored("q2"),
            { authored("q2 option 1"), authored("q2 option 2") });
        q2->Properties()->Appearance = QStringLiteral("combobox");
        q2->Properties()->setListCaption(typed("caption"));

        auto q3 = choiceQuestion<QChooseMany>(QStringLiteral("multiple"), QStringLiteral("3"),
            QStringLiteral("Say &lt;b&gt;bold&lt;/b&gt; and &lt;i&gt;italic&lt;/i&gt;"),
            { authored("q3 box 1"), authored("q3 box 2") });
        choice(*q3, 1).Preselected = true;

        auto q4 = make<QEssay>(QStringLiteral("textarea"));
        q4->setHeading(QStringLiteral("4"));
        q4->setBody(authored("q4"));
        q4->Properties()->Preselection = typed("essay");
        q.AddQuestion(q4);
        auto q5 = make<QEssay>(QStringLiteral("textarea"));
        q5->setHeading(QStringLiteral("5"));
        q5->Properties()->HideQuestion = true;
        q5->Properties()->Preselection = typed("hidden essay");
        q.AddQuestion(q5);

        auto q6 = fillInOf(QStringLiteral("6"), authored("q6"), { field(authored("q6 field")) });
        q6->Properties()->Symbol = typed("symbol");
        q6->ProfilePreselection(QStringLiteral("Q6_1"), typed("profile field"));

        auto q7 = matrix(QStringLiteral("7"), { authored("row 1"), authored("row 2") });
        q7->setBody(authored("q7"));
        auto notes = MatrixTest::textGroup(authored("column"));
        notes->setCategory(authored("category"));
        q7->AddTables(MatrixTest::groups(
            { notes, MatrixTest::choiceGroup(QStringLiteral("single"), { authored("low"), authored("high") }) }));
        q.AddQuestion(q7);

        auto trigger = std::make_shared<Trigger>();
        trigger->EmailAddress = QStringLiteral("boss@example.com");
        trigger->Message = typed("trigger");
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->Heading = QStringLiteral("Q1");
        criterion->value = QStringLiteral("1");
        trigger->Criteria().Add(criterion);
        q.Triggers()->Add(trigger);

        q.AddPageBreak();
        q.AddTextBlock();
        block = std::dynamic_pointer_cast<TextBlock>(q.PageElements()->Item(q.PageElements()->Count()));
        block->Body = QStringLiteral("You chose %Q1LBL%.");

        const QString out = TestEnv::freshDir(QLatin1String(folder));
        TestEnv::clearDiagnostics();
        const MultiPageOutput result
            = GenHtml_MultiPage(prompts(), q, out + QLatin1String("/Survey.htm"), false, false);
        EXPECT_TRUE(result.Pages && result.Complete) << TestEnv::diagnostics().toStdString();
        return out;
    }

    // Loads page 1 of the survey in the folder from the stand-in.
    bool load(const QString& folder)
    {
        mProcessor->serve(folder);
        mProcessor->newRespondent();
        return mPage->loadUrl(QUrl(mProcessor->surveyFolder() + QLatin1String("survey.htm")));
    }

    QJsonValue json(const QString& expression)
    {
        return QJsonDocument::fromJson(
            mPage->run(QLatin1String("JSON.stringify(") + expression + u')').toString().toUtf8())
            .object()
            .value(QStringLiteral("v"));
    }

    // Every element with its attributes' names and every script's kind, in document order: what
    // the generator wrote, whatever the texts.
    QStringList structure()
    {
        const QString script
            = QStringLiteral("(function () { var out = []; var all = document.getElementsByTagName('*');"
                             " for (var i = 0; i < all.length; i++) { var e = all[i]; var names = [];"
                             "   for (var j = 0; j < e.attributes.length; j++) names.push(e.attributes[j].name);"
                             "   names.sort(); out.push(e.tagName + '(' + names.join(' ') + ')'); }"
                             " return JSON.stringify(out); })()");
        QStringList list;
        for (const QJsonValue& v : QJsonDocument::fromJson(mPage->run(script).toString().toUtf8()).array())
            list.append(v.toString());
        return list;
    }

    QString mText;
    std::unique_ptr<SurveyProcessorStandIn> mProcessor;
    QWebEngineProfile* mProfile = nullptr;
    RecordingPage* mPage = nullptr;
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

// Line breaks as a browser keeps them in element text (CR LF read as LF).
QString asText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

TEST_F(HostileSurvey, PageShowsEveryTextAsTypedAndRunsNoneOfThem)
{
    const QString harmless = publish(QStringLiteral("plain words"), "harmless");
    freshQuestionnaire();
    const QString hostile = publish(kHostile, "hostile");

    ASSERT_TRUE(load(harmless));
    const QStringList expected = structure();
    ASSERT_TRUE(load(hostile));
    EXPECT_EQ(structure(), expected);

    // No handler of the texts runs: every control gets the focus, every element is clicked but
    // the buttons that send the page.
    mPage->run(QStringLiteral("var all = document.querySelectorAll('input, select, textarea, a, img, span, label');"
                              "for (var i = 0; i < all.length; i++) { if (all[i].focus) all[i].focus();"
                              " if (all[i].type != 'submit' && all[i].type != 'reset') all[i].dispatchEvent(new "
                              "Event('mouseover')); } true"));
    EXPECT_TRUE(mPage->alerts.isEmpty()) << mPage->alerts.join(u'|').toStdString();
    EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();

    // Every text reads back as typed: as a text node of its own, as an attribute, or as the value
    // of its control; a line break as the browser keeps every line break (LF), which a form sends
    // as CR LF again.
    const QString textNodes = QStringLiteral(
        "(function () { var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT); var out = [];"
        " while (w.nextNode()) out.push(w.currentNode.data.trim()); return {v: out}; })()");
    QStringList texts;
    for (const QJsonValue& v : json(textNodes).toArray())
        texts.append(v.toString());
    for (const char* place : { "title", "header", "footer", "section", "block", "q1", "q1 choice 1", "q1 choice 2",
             "q2", "q4", "q6", "q6 field", "q7", "row 1", "row 2", "category", "column", "low", "high", "symbol" })
        EXPECT_TRUE(texts.contains(asText(typed(place)))) << place;
    EXPECT_TRUE(texts.contains(asText(typed("goto")) + QLatin1String(" 4"))) << "goto";
    const auto value
        = [&](const QString& expression) { return json(QLatin1String("{v: ") + expression + u'}').toString(); };
    EXPECT_EQ(value(QStringLiteral("document.querySelector('title').textContent")), asText(typed("title")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q4.value")), asText(typed("essay")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q5.value")), asText(typed("hidden essay")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.VlmProjectID.value")), asText(typed("project")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.VlmCompletedResponse.value")), asText(typed("completed")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q1LBL_1.value")), asText(authored("q1 choice 1")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.next.value")), asText(typed("next")));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.reset.value")), asText(typed("reset")));
    // A one-line box holds no line break; a list's option shows its text with white space joined.
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q6_1.value")),
        QString(typed("profile field")).remove(u'\r').remove(u'\n'));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q1Specified_2.value")),
        QString(typed("profile specify")).remove(u'\r').remove(u'\n'));
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q2.options[0].text")), typed("caption").simplified());
    EXPECT_EQ(value(QStringLiteral("document.VlmSurvey.Q2.options[1].text")), typed("q2 option 1").simplified());
    EXPECT_EQ(value(QStringLiteral("document.images[0].alt")), asText(typed("alt")));
    // The picture's link would run a script: it is left out, the picture stays.
    EXPECT_EQ(value(QStringLiteral("document.images[0].parentNode.tagName")), QStringLiteral("P"));
    EXPECT_EQ(value(QStringLiteral("document.images[1].getAttribute('src')")),
        QStringLiteral("/surveys/") + EscapeUrlPath(QString(typed("picture")).remove(u'/') + QLatin1String(".gif")));

    // The author's typed bold and italic tags are bold and italic.
    EXPECT_EQ(value(QStringLiteral("(function () { var b = document.querySelector('.question-text b');"
                                   " return b.textContent + ' ' + getComputedStyle(b).fontWeight; })()")),
        QStringLiteral("bold 700"));
    EXPECT_EQ(value(QStringLiteral("(function () { var i = document.querySelector('.question-text i');"
                                   " return i.textContent + ' ' + getComputedStyle(i).fontStyle; })()")),
        QStringLiteral("italic italic"));

    // The picture stored with a relative path beside the questionnaire was published and loads.
    mPage->run(QStringLiteral("document.images[0].decode().then(function () { window.pictureLoaded = true; },"
                              " function () { window.pictureLoaded = false; }); true"));
    QEventLoop wait;
    for (int i = 0; i < 50 && mPage->run(QStringLiteral("window.pictureLoaded === undefined")).toBool(); ++i) {
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
    }
    EXPECT_EQ(mPage->run(QStringLiteral("document.images[0].naturalWidth")).toInt(), 1);

    // The page sends what the respondent and the survey put into it.
    mPage->run(QStringLiteral("VlmGetElement('Q1_2').checked = true; document.VlmSurvey.next.click(); true"));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    mProcessor->answered = [&loop] { loop.quit(); };
    limit.start(30000);
    while (mProcessor->posts.isEmpty() && limit.isActive())
        loop.exec();
    mProcessor->answered = nullptr;
    ASSERT_EQ(mProcessor->posts.size(), 1) << mPage->alerts.join(u'|').toStdString();
    const auto sent = [&](const char* name) {
        for (const auto& [field, v] : mProcessor->posts.first().fields)
            if (field == QLatin1String(name))
                return v;
        return QStringLiteral("(not sent)");
    };
    EXPECT_EQ(sent("Q1"), QStringLiteral("2"));
    EXPECT_EQ(sent("Q1Specified_2"), QString(typed("profile specify")).remove(u'\r').remove(u'\n'));
    EXPECT_EQ(sent("Q3_1"), QStringLiteral("1"));
    EXPECT_EQ(sent("Q4"), typed("essay"));
    EXPECT_EQ(sent("Q5"), typed("hidden essay"));
    EXPECT_EQ(sent("Q6_1"), QString(typed("profile field")).remove(u'\r').remove(u'\n'));
    EXPECT_EQ(sent("VlmProjectID"), typed("project"));
    EXPECT_EQ(sent("VlmNextPage"), QStringLiteral("/surveys/survey002.htm"));
}

TEST_F(HostileSurvey, AxeFindsEveryControlOfTheRichQuestionnaireNamed)
{
    const QString axe = QStringLiteral(QUORVEX_WEB_CHECKERS_DIR "/node_modules/axe-core/axe.min.js");
    if (!QFileInfo(axe).isFile())
        GTEST_SKIP() << "axe-core is not installed (bash scripts/install-web-checkers.sh).";
    ASSERT_TRUE(doc().XmlLoad(prompter(), QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")));
    doc().Properties()->setTemplatePath(QString()); // the installation's page template
    const QString script = QString::fromUtf8(TestEnv::readBytes(axe));
    for (const bool accessible : { false, true }) {
        doc().Properties()->AccessibleHtml = accessible;
        const QString out = TestEnv::freshDir(accessible ? QStringLiteral("accessible") : QStringLiteral("plain"));
        const MultiPageOutput result
            = GenHtml_MultiPage(prompts(), doc(), out + QLatin1String("/Rich Survey.htm"), false, false);
        ASSERT_TRUE(result.Pages);
        for (const auto& page : *result.Pages) {
            SCOPED_TRACE(page->SaveLocation().toStdString() + (accessible ? " (accessible)" : ""));
            ASSERT_TRUE(mPage->loadFile(page->SaveLocation()));
            mPage->run(script + QLatin1String(";true"));
            mPage->run(
                QStringLiteral("window.axeResult = undefined; axe.run(document, {runOnly: {type: 'rule', values: "
                               "['label', 'select-name', 'html-has-lang', 'html-lang-valid']}}).then(function (r) {"
                               " window.axeResult = JSON.stringify(r.violations.map(function (v) { return v.id + ': ' +"
                               " v.nodes.map(function (n) { return n.html; }).join(' | '); })); },"
                               " function (e) { window.axeResult = JSON.stringify(['failed: ' + e]); }); true"));
            QEventLoop wait;
            for (int i = 0; i < 100 && mPage->run(QStringLiteral("window.axeResult === undefined")).toBool(); ++i) {
                QTimer::singleShot(100, &wait, &QEventLoop::quit);
                wait.exec();
            }
            const QString violations = mPage->run(QStringLiteral("window.axeResult")).toString();
            EXPECT_EQ(violations, QStringLiteral("[]"));
        }
    }
}

} // namespace
