// The scanner survey XML of a questionnaire for each survey type and trigger (golden files), the
// deletion document, the next-question ids with loops and hidden questions, and a survey in
// Spanish read back by a second XML parser.
#include "ScannerTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using ScannerTest::listFixture;

class ScannerXmlDocuments : public ScannerTest::ScannerFixture {
protected:
    std::shared_ptr<Questionnaire> survey()
    {
        auto q = loaded(FileTest::fixtureBytes(QStringLiteral("scanner.que")));
        q->setScannerProperties(settings());
        return q;
    }
    QByteArray scannerXml(Questionnaire& q)
    {
        const QString file = path(QStringLiteral("ac.xml"));
        EXPECT_TRUE(AC_SaveXML(q, file));
        return FileTest::fileBytes(file);
    }
    static QByteArray golden(const QString& name)
    {
        return FileTest::fixtureBytes(QStringLiteral("xml/") + name + QLatin1String(".xml"));
    }
};

// Every survey type, every trigger, and the list files behind them.
TEST_F(ScannerXmlDocuments, EachSurveyTypeAndTriggerAsItsGoldenFile)
{
    const struct {
        const char* golden;
        int surveyType;
        int trigger;
        int criterion;
        int popupPoint;
        const char* list; // the trigger's list file, from tests/data/lists
    } cases[] = {
        { "trigger-upc", 0, 0, 0, 0, "upc-unsorted.txt" }, // sorted by UPC
        { "trigger-upc-missing-list", 0, 0, 0, 0, "no-such-list.txt" },
        { "trigger-codebook", 0, 1, 1, 0, "codebook.txt" },
        { "trigger-store", 0, 2, 0, 1, "stores.txt" },
        { "trigger-store-at-trigger", 0, 2, 2, 0, "stores.txt" },
        { "trigger-mop", 0, 3, 0, 1, "" }, // no pop-up point without the store trigger
        { "trigger-fshp", 0, 4, 0, 0, "" },
        { "esurvey", 1, 0, 1, 0, "upc-unsorted.txt" }, // no trigger element
        { "administrative", 2, 2, 2, 1, "stores.txt" },
        { "paper", 3, 0, 2, 0, "upc-unsorted.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        auto q = survey();
        ACScannerProperties& s = *q->ScannerProperties();
        s.SurveyID = QStringLiteral("123456");
        s.SurveyType = c.surveyType;
        s.setTrigger(c.trigger);
        s.ExpirationCriteria = c.criterion;
        s.ExpirationCritValue = 12;
        s.PopupPoint = c.popupPoint;
        s.Title = QStringLiteral("Weekly shop & more");
        s.MethodOfPayments = QStringLiteral("VISA|CASH");
        const QString list = *c.list ? listFixture(QString::fromLatin1(c.list)) : QString();
        s.UPCListFile = s.CodebookListFile = s.StoreListFile = list;
        const QByteArray written = scannerXml(*q);
        EXPECT_EQ(written, golden(QString::fromLatin1(c.golden))) << written.toStdString();
    }
}

TEST_F(ScannerXmlDocuments, DeletionDocumentForEachSurveyType)
{
    const char* const kElement[] = { "Tsrv", "Esrv", "Esrv", "Esrv" };
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE(type);
        auto q = survey();
        q->ScannerProperties()->SurveyType = type;
        q->ScannerProperties()->SurveyID = QStringLiteral("654321");
        q->ScannerProperties()->setTrigger(2);
        EXPECT_EQ(AC_DeletionXML(*q),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<") + QLatin1String(kElement[type])
                + QLatin1String(" s_nm=\"654321\" adt=\"NOW\">\r\n  <Del/>\r\n</") + QLatin1String(kElement[type])
                + QLatin1String(">\r\n"));
    }
}

TEST_F(ScannerXmlDocuments, NextQuestionPassesOverHiddenQuestionsAndReturnsToTheLoop)
{
    auto q = survey();
    // clang-format off
    const struct { const char* heading; const char* destination; const char* next; } cases[] = {
        { "1",  "Q7",  "7" },
        { "1",  "End", "0" },
        { "6",  "",    "4" },  // the last question of a loop goes back to its start
        { "5",  "",    "6" },  // inside the loop
        { "4",  "",    "5" },  // the loop's start goes on into the loop
        { "9",  "",    "0" },  // the last question, outside any loop
        { "99", "",    "0" },  // no question has that heading
        { "2",  "",    "4" },  // the hidden question 3 is passed over
        { "1",  "Q3",  "4" },  // so is a destination that names it
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ACNextQuestionOfQuestionnaire(*q, QString::fromLatin1(c.heading), QString::fromLatin1(c.destination)),
            QString::fromLatin1(c.next))
            << c.heading << " " << c.destination;
}

TEST_F(ScannerXmlDocuments, ChoicesBeyondThirtyFiveGetMinusOne)
{
    QByteArray choices;
    for (int i = 1; i <= 36; ++i)
        choices += "<Choice value=\"" + QByteArray::number(i) + "\">C" + QByteArray::number(i) + "</Choice>";
    auto q = loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">"
                    "<Question name=\"Q1\" type=\"single\">Many<ChoiceList>"
        + choices + "</ChoiceList></Question></Questionnaire>");
    q->setScannerProperties(settings());
    q->ScannerProperties()->SurveyType = 3;
    TestEnv::clearDiagnostics();
    const QByteArray written = scannerXml(*q);
    EXPECT_TRUE(written.contains("<ans acde=\"Z\" nxq=\"0\">\r\n      <LTX lang=\"en\">C35</LTX>"));
    EXPECT_TRUE(written.contains("<ans acde=\"-1\" nxq=\"0\">\r\n      <LTX lang=\"en\">C36</LTX>"));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Choice count exceeds 35 in creating AC XML node.")))
        << TestEnv::diagnostics().toStdString();
}

// A Spanish survey is written as UTF-8, and a parser other than the writer's reads the same texts.
TEST_F(ScannerXmlDocuments, SpanishSurveyReadsBackTheSameTexts)
{
    auto q = loaded(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\">"
                                   "<Question name=\"Q1\" type=\"single\">¿Cuántos años tiene?<ChoiceList>"
                                   "<Choice value=\"1\">Sí</Choice><Choice value=\"2\">Año</Choice>"
                                   "<Choice value=\"3\">€</Choice></ChoiceList></Question></Questionnaire>")
                        .toUtf8());
    q->setScannerProperties(settings());
    q->ScannerProperties()->SurveyLang = QStringLiteral("Spanish");
    q->ScannerProperties()->SurveyType = 1;
    q->ScannerProperties()->Title = QStringLiteral("Compras de la señora");
    const QByteArray written = scannerXml(*q);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("¿Cuántos años tiene?").toUtf8()));

    QXmlStreamReader reader(written);
    QStringList texts;
    QStringList languages;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("LTX")) {
            languages << reader.attributes().value(QLatin1String("lang")).toString();
            texts << reader.readElementText();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(texts, QStringList({ "Compras de la señora", "¿Cuántos años tiene?", "Sí", "Año", "€" }));
    // The choices' labels are always marked English.
    EXPECT_EQ(languages, QStringList({ "es", "es", "en", "en", "en" }));
}

} // namespace
