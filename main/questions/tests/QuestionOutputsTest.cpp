// The scanner survey's "q" element of the four question classes (attribute order, types, loop
// attributes, language, the choices after the text, UTF-8 round trip) and the failures of the
// wizard-language and scanner writers that must not lose or corrupt what they write.
#include "QuestionsTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "host/xml/XmlDocument.h"
#include "model/ScannerServices.h"
#include "model/WizLangServices.h"
#include "testsupport/TestHelpers.h"

using namespace QuestionsTest;

namespace {

class ScannerXml : public QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsFixture::SetUp();
        ScannerServices scanner;
        // The next question's id tells which heading and destination it was asked for.
        scanner.ACNextQuestion = [](Questionnaire&, const QString& heading, const QString& destination) {
            return heading + u'>' + destination;
        };
        scanner.LanguageCode = [this](Questionnaire&) { return language; };
        madeWithScanner(std::move(scanner));
        TestEnv::clearDiagnostics();
    }

    QString xmlOf(IPageElement& q)
    {
        XmlDocument xml;
        const XmlNode node = q.ACXmlNode(xml, doc());
        return node.isNull() ? QStringLiteral("(none)") : AnswersTest::written(node);
    }

    QString language = QStringLiteral("en");
};

TEST_F(ScannerXml, ElementsOfTheFourClasses)
{
    auto one = chooseOne({ "Red", "<b>Blue</b>" });
    one->setBody(QStringLiteral("<p>Pick &amp; choose</p>"));
    one->Choices()->Item(2)->Destination = QStringLiteral("Q7");
    one->Properties()->ACLoopParent = QStringLiteral("Q3");
    one->Properties()->Destination = QStringLiteral("Q9"); // the choices carry the next question
    EXPECT_EQ(xmlOf(*one),
        "<q id=\"5\" tp=\"FIXED\" pxq=\"3\">\r\n"
        "  <LTX lang=\"en\">Pick &amp; choose</LTX>\r\n"
        "  <ans acde=\"1\" nxq=\"5&gt;\">\r\n    <LTX lang=\"en\">Red</LTX>\r\n  </ans>\r\n"
        "  <ans acde=\"2\" nxq=\"5&gt;Q7\">\r\n    <LTX lang=\"en\">Blue</LTX>\r\n  </ans>\r\n"
        "</q>");

    auto many = chooseMany({ "A" });
    many->setHeading(QStringLiteral("6"));
    many->setBody(QStringLiteral("All?"));
    many->Properties()->ACLoopParent = QStringLiteral("Q"); // one character: no loop
    many->Properties()->Destination = QStringLiteral("End");
    EXPECT_EQ(xmlOf(*many),
        "<q id=\"6\" tp=\"MCMA\">\r\n  <LTX lang=\"en\">All?</LTX>\r\n"
        "  <ans acde=\"1\" nxq=\"6&gt;End\">\r\n    <LTX lang=\"en\">A</LTX>\r\n  </ans>\r\n</q>");

    // A survey in another language: lang is written empty.
    language.clear();
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("7"));
    essay->setBody(QStringLiteral("Why?"));
    essay->Properties()->ACLoopParent = QStringLiteral("Q12");
    essay->Properties()->Destination = QStringLiteral("Q9");
    EXPECT_EQ(
        xmlOf(*essay), "<q id=\"7\" tp=\"OPEN\" pxq=\"12\" nxq=\"7&gt;Q9\">\r\n  <LTX lang=\"\">Why?</LTX>\r\n</q>");
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(ScannerXml, FillInTypesAndLoops)
{
    // clang-format off
    const struct { int type; bool loopStart; const char* exit; const char* attributes; } cases[] = {
        { 0, false, "",    "tp=\"OPEN\"" },
        { 1, false, "",    "tp=\"OPSB\"" },
        { 2, false, "",    "tp=\"FXSH\"" },
        { 3, false, "",    "tp=\"MCSH\"" },
        { 4, false, "",    "" },                          // no scanner type of its own
        { 0, true,  "End", "tp=\"OPEN\" dxq=\"0\"" },
        { 1, true,  "Q12", "tp=\"LPSB\" dxq=\"12\"" },
        { 2, true,  "End", "tp=\"LPSH\" dxq=\"0\"" },
        { 3, true,  "Q",   "tp=\"LPSH\"" },               // an exit of one character: none
        { 4, true,  "Q20", "dxq=\"20\"" },
        { 2, false, "End", "tp=\"FXSH\"" },               // the exit counts at a loop start only
    };
    // clang-format on
    for (const auto& c : cases) {
        auto q = fillIn({ "Code" });
        q->setHeading(QStringLiteral("8"));
        q->setBody(QStringLiteral("Scan"));
        q->Properties()->ACQuestionType = c.type;
        q->Properties()->ACLoopStart = c.loopStart;
        q->Properties()->ACLoopExit = QString::fromLatin1(c.exit);
        q->Properties()->ACLoopParent = QStringLiteral("Q2");
        const QString attributes = QString::fromLatin1(c.attributes);
        EXPECT_EQ(xmlOf(*q),
            QStringLiteral("<q id=\"8\" ") + attributes + (attributes.isEmpty() ? "" : " ")
                + "pxq=\"2\" nxq=\"8&gt;\">\r\n  <LTX lang=\"en\">Scan</LTX>\r\n</q>")
            << c.type << " " << c.loopStart << " " << c.exit;
    }
}

TEST_F(ScannerXml, SurveyDocumentSavesAsUtf8AndReadsBackEqual)
{
    auto one = chooseOne({ "Sí", "日本語" });
    one->setBody(QStringLiteral("Ça va? — “quoted” ✓"));
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("6"));
    essay->setBody(QStringLiteral("Ελληνικά"));

    XmlDocument xml;
    xml.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("UTF-8"));
    XmlNode survey = xml.appendChild(xml.createElement(QStringLiteral("survey")));
    for (IPageElement* q : { static_cast<IPageElement*>(one.get()), static_cast<IPageElement*>(essay.get()) })
        survey.appendChild(q->ACXmlNode(xml, doc()));
    const QString path = TestEnv::freshDir(QStringLiteral("scanner")) + QStringLiteral("/survey.xml");
    xml.save(path);

    const QByteArray bytes = TestEnv::readBytes(path);
    EXPECT_TRUE(bytes.contains(QStringLiteral("日本語").toUtf8()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Ça va? — “quoted” ✓").toUtf8()));
    EXPECT_FALSE(bytes.contains("&#")); // characters, not references
    XmlDocument back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.xml(), xml.xml());
    EXPECT_EQ(back.toBytes(), bytes);
}

TEST_F(ScannerXml, WithoutScannerServicesNoElementIsWritten)
{
    madeWithScanner(ScannerServices {});
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    EXPECT_EQ(xmlOf(*essay), QStringLiteral("(none)"));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("QEssay.ACXmlNode"), 91)));
}

class WizLangWriters : public QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsFixture::SetUp();
        TestEnv::clearDiagnostics();
    }
};

TEST_F(WizLangWriters, RequiredStepsKeepTheirRuleWithoutAMessageTemplate)
{
    // The wizard reads an empty "R:" as "not required": without "ReqAns" (no messages at all, or
    // an empty template) the default text is written.
    for (bool withDictionary : { false, true }) {
        auto messages = std::make_shared<TextDictionary>();
        messages->Add(QStringLiteral("ReqAns"), QString());
        doc().setValidationMessages(withDictionary ? messages : nullptr);
        auto essay = make<QEssay>(QStringLiteral("textarea"));
        essay->setHeading(QStringLiteral("3"));
        essay->setBody(QStringLiteral("Why?"));
        essay->Properties()->setRequiredFlag(true);
        CoreStringBuilder buffer;
        essay->GenerateWizLang(buffer, doc(), WizLangServices(), false);
        EXPECT_EQ(buffer.Text(), "Q:Q3\r\nR:Please answer question Q3.\r\nE:Why?\r\nA:ESSAYQST\r\n") << withDictionary;
    }
}

TEST_F(WizLangWriters, AJumpWithoutDestinationServicesIsReported)
{
    // A destination cannot be resolved without the questionnaire's outputs: the question's
    // steps written so far stay, and the failure is reported under the writer's name.
    auto q = chooseOne({ "Yes", "No" });
    q->Choices()->Item(1)->Destination = QStringLiteral("9");
    CoreStringBuilder buffer;
    buffer.AppendLine(QStringLiteral("J1:%NQ%"));
    q->GenerateWizLang(buffer, doc(), WizLangServices(), false);
    EXPECT_EQ(buffer.Text(), "J1:Q5\r\nQ:Q5\r\nE:\r\nC:Yes\r\nC:No\r\nA:CHOOSEONE\r\n");
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("QChooseOne.GenerateWizLang"), 91)));
}

TEST_F(WizLangWriters, JumpsLeadToTheStepsOfTheHandedResolver)
{
    // The script writer's resolver is asked for each destination with the questionnaire and the
    // variant; the step it names is the jump's target, and a destination it reports (the empty
    // text) goes on to the next question.
    for (bool handheld : { false, true }) {
        QStringList asked;
        const WizLangServices services { .GetWizlangDestination
            = [&](Questionnaire& questionnaire, const QString& heading, bool ForDuduviDuzir) {
                  EXPECT_EQ(&questionnaire, &doc());
                  asked.append(heading + (ForDuduviDuzir ? QStringLiteral("/handheld") : QString()));
                  return heading == QLatin1String("9") ? QStringLiteral("Q9_1") : QString();
              } };
        auto q = chooseOne({ "Yes", "No", "Maybe" });
        q->Choices()->Item(2)->Destination = QStringLiteral("9");
        q->Choices()->Item(3)->Destination = QStringLiteral("12");
        CoreStringBuilder buffer;
        q->GenerateWizLang(buffer, doc(), services, handheld);
        EXPECT_EQ(
            buffer.Text(), "Q:Q5\r\nE:\r\nC:Yes\r\nC:No\r\nC:Maybe\r\nA:CHOOSEONE\r\nJ1:%NQ%\r\nJ2:Q9_1\r\nJ3:%NQ%\r\n")
            << handheld;
        const QString variant = handheld ? QStringLiteral("/handheld") : QString();
        EXPECT_EQ(asked, QStringList({ QLatin1String("9") + variant, QLatin1String("12") + variant })) << handheld;
    }
}

} // namespace
