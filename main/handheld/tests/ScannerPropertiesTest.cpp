// A questionnaire's scanner settings: their element in the questionnaire file and in the user's
// defaults, the settings of a new questionnaire, new survey ids, the tolerant reading of values
// and dates, and the settings shared with the designer's next parse.
#include "ScannerTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "websettings/WebProperties.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Settings made here use the fixture's fixed clock, 14 March 2026 at 9:30, and its scripted
// digits, so default dates and ids are the same on each run. Files are compared as text, settings
// value by value.
class ScannerProperties : public ScannerTest::ScannerFixture {
protected:
    // The settings read from a ScannerProperties element written as text.
    std::shared_ptr<ACScannerProperties> read(const QString& attributes)
    {
        // The attributes go into the markup as they stand, so a case must write them already
        // escaped. The settings start out new, and an attribute the text leaves out shows what
        // XmlLoad does with a missing value.
        XmlDocument document;
        EXPECT_TRUE(document.loadBytes(("<ScannerProperties " + attributes + " />").toUtf8()));
        auto s = settings();
        s->XmlLoad(document.documentElement());
        return s;
    }
    static QByteArray elementLine(const QByteArray& file)
    {
        // The cut falls at the line feed and leaves the carriage return before it in the result,
        // which is why the expected elements end in \r. Without the element the result is empty.
        const qsizetype start = file.indexOf("<ScannerProperties");
        return start < 0 ? QByteArray() : file.mid(start, file.indexOf('\n', start) - start);
    }
};

// Puts the default locale back after a test sets its own.
struct LocaleKept {
    // A default-constructed QLocale is the default locale of that moment, so this holds the one in
    // force when the guard is made. The destructor puts it back even when an assertion leaves the
    // test early.
    QLocale before;
    ~LocaleKept() { QLocale::setDefault(before); }
};

// Writes settings to a questionnaire file, reads them back, writes them once more and then looks
// at the user's defaults. Language, panel type, trigger and dates differ from those of a new
// questionnaire, so a value that was not read would show.
TEST_F(ScannerProperties, TheFileElementRoundTripsAndTheUserDefaultsKeepOnlyTheGeneralSettings)
{
    auto q = blank();
    auto s = settings();
    // The settings hold the id as text, so the first file has the zeros. Reading turns it into the
    // number 4321, and the second file has none.
    s->SurveyID = QStringLiteral("004321");
    s->SurveyType = 0;
    s->SurveyLang = QStringLiteral("Spanish");
    s->Title = QStringLiteral("Weekly shop & more");
    s->ActivationDate = QDate(2026, 4, 1);
    s->ExpirationDate = QDate(2026, 12, 31);
    s->ExpirationCriteria = 1;
    s->ExpirationCritValue = 40000;
    s->UPCListFile = QStringLiteral("/lists/upc.txt");
    s->CodebookListFile = QStringLiteral("/lists/cbk.txt");
    s->StoreListFile = QStringLiteral("/lists/stores.txt");
    s->MethodOfPayments = QStringLiteral("VISA|CASH");
    s->PanelistFile = QStringLiteral("/lists/panel.txt");
    s->PanelType = 0;
    s->PopupPoint = 1;
    // Trigger 2 is the store list: of the five flags in the file, just trigstore is True.
    s->setTrigger(2);
    q->setScannerProperties(s);

    const QByteArray file = saved(*q);
    // Comparing the whole line fixes the order of the attributes, the year-month-day form of the
    // dates, the escaped ampersand and the words True and False.
    EXPECT_EQ(elementLine(file),
        "<ScannerProperties surveyid=\"004321\" activationdate=\"2026-04-01\" expirationdate=\"2026-12-31\" "
        "title=\"Weekly shop &amp; more\" upclist=\"/lists/upc.txt\" cbklist=\"/lists/cbk.txt\" "
        "storelist=\"/lists/stores.txt\" popuppoint=\"1\" moplist=\"VISA|CASH\" panel=\"0\" "
        "panellist=\"/lists/panel.txt\" surveytype=\"0\" language=\"Spanish\" expirationcriteria=\"1\" "
        "expirationcritval=\"40000\" trigupc=\"False\" trigcbk=\"False\" trigstore=\"True\" trigmop=\"False\" "
        "trigfshp=\"False\"/>\r");

    auto back = loaded(file);
    ASSERT_TRUE(back->ScannerProperties());
    ASSERT_NE(back->ScannerProperties(), s) << "reading makes new settings";
    const ACScannerProperties& r = *back->ScannerProperties();
    EXPECT_EQ(r.SurveyID, "4321") << "the id is read as a number";
    EXPECT_EQ(r.SurveyLang, "Spanish");
    EXPECT_EQ(r.Title, "Weekly shop & more");
    EXPECT_EQ(r.ActivationDate, QDate(2026, 4, 1));
    EXPECT_EQ(r.ExpirationDate, QDate(2026, 12, 31));
    EXPECT_EQ(r.ExpirationCriteria, 1);
    EXPECT_EQ(r.ExpirationCritValue, 40000);
    EXPECT_EQ(r.UPCListFile, "/lists/upc.txt");
    EXPECT_EQ(r.CodebookListFile, "/lists/cbk.txt");
    EXPECT_EQ(r.StoreListFile, "/lists/stores.txt");
    EXPECT_EQ(r.MethodOfPayments, "VISA|CASH");
    EXPECT_EQ(r.PanelistFile, "/lists/panel.txt");
    EXPECT_EQ(r.PanelType, 0);
    EXPECT_EQ(r.PopupPoint, 1);
    EXPECT_EQ(r.Trigger(), 2);
    // The second file may differ from the first in the id alone. The replace works on the
    // temporary that elementLine returns, so the bytes in file stay as they were.
    EXPECT_EQ(
        elementLine(saved(*back, QStringLiteral("again.que"))), elementLine(file).replace("\"004321\"", "\"4321\""));

    // The user's defaults carry the general settings only, never the survey's own.
    XmlDocument user;
    ASSERT_TRUE(user.load(appData().UserFile(QStringLiteral("user.xml"))));
    const ::XmlNode element = user.documentElement().firstChildElement(QStringLiteral("ScannerProperties"));
    ASSERT_FALSE(element.isNull());
    // The names are compared in order too: they are the last nine of the file element's twenty
    // attributes. Left out are the id, both dates, the title, the list files, the popup point, the
    // payment methods and the panel type.
    EXPECT_EQ(element.attributeNames(),
        QStringList({ "surveytype", "language", "expirationcriteria", "expirationcritval", "trigupc", "trigcbk",
            "trigstore", "trigmop", "trigfshp" }));
}

// New and the reading of a file are both tried, first in the scanner variant and then outside it.
TEST_F(ScannerProperties, ANewQuestionnaireIsANewScannerSurvey)
{
    auto q = Questionnaire::New(prompter(), questionnaireServices());
    ASSERT_TRUE(q->ScannerProperties());
    const ACScannerProperties& s = *q->ScannerProperties();
    EXPECT_EQ(s.SurveyType, 0);
    EXPECT_EQ(s.SurveyLang, "English");
    EXPECT_EQ(s.ActivationDate, mSources.time.date());
    // The survey runs for a week from the clock's day, here from 14 to 21 March 2026.
    EXPECT_EQ(s.ExpirationDate, mSources.time.date().addDays(7));
    EXPECT_EQ(s.PanelType, 1);
    EXPECT_EQ(s.Trigger(), 0);
    EXPECT_EQ(s.SurveyID.size(), 6);
    // The table name is T followed by the id, so the questionnaire's properties and its scanner
    // settings have to agree on one id.
    EXPECT_EQ(q->Properties()->BasicTablename(), "T" + s.SurveyID);

    // So is one read from a file that holds no scanner settings.
    EXPECT_TRUE(loaded(FileTest::fixtureBytes(QStringLiteral("scanner.que")))->ScannerProperties());

    // Outside the scanner variant neither has any.
    appData().IsDOZedorid = false;
    // The flag is cleared before these questionnaires are made, and both must come out with a null
    // pointer. SetUp sets the flag again for the next test.
    EXPECT_FALSE(Questionnaire::New(prompter(), questionnaireServices())->ScannerProperties());
    EXPECT_FALSE(loaded(FileTest::fixtureBytes(QStringLiteral("scanner.que")))->ScannerProperties());
}

// The local date and time the seconds since 1970 stand for.
QDateTime localClock(qint64 seconds)
{
    // Whole days go to the date and the rest to the time of day, with no conversion from UTC, so
    // the result does not depend on the machine's time zone. 1780004321 is 20601 days and 77921
    // seconds, which gives 28 May 2026, 21:38:41.
    return QDateTime(QDate(1970, 1, 1).addDays(seconds / 86400), QTime(0, 0).addSecs(int(seconds % 86400)));
}

// The id is the last six digits of the seconds, read as a number and filled up at the end with
// random digits. For 1780004321 these are 004321, which leaves 4321, and the draws 5 and 7 make it
// 432157. With 123456 there is nothing to fill.
TEST_F(ScannerProperties, SurveyIdsFromTheClock)
{
    // clang-format off
    const struct { qint64 seconds; QList<int> digits; const char* id; } cases[] = {
        { 1780004321, { 5, 7 },             "432157" },  // leading zeros drop, random digits fill up
        { 1780123456, { 5 },                "123456" },
        { 1780000000, { 1, 9, 2, 8, 3 },    "019283" },  // six zeros: "0" and five drawn
        { 2400004321, { 9, 1 },             "432191" },  // after January 2038
        { 4103654321, { 1 },                "654321" },  // in 2100
    };
    // clang-format on
    for (const auto& c : cases) {
        // New sources for each case start the draws at the first digit again.
        ScannerTest::FixedSources fixed;
        fixed.time = localClock(c.seconds);
        *fixed.digits = c.digits + c.digits;
        // The constructor makes one id and GenerateSurveyID the next, both from the same running
        // position in the digits. That is why the list holds them twice. The clock has to be set
        // before sources() is called, because that call copies the time.
        const ACScannerProperties s(fixed.sources());
        EXPECT_EQ(s.SurveyID, c.id) << c.seconds;
        EXPECT_EQ(s.GenerateSurveyID(), c.id) << c.seconds << ": the same digits drawn again";
    }

    // A new id leaves the settings' own.
    ScannerTest::FixedSources fixed;
    fixed.time = localClock(1780004321);
    *fixed.digits = { 1, 2, 3, 4 };
    const ACScannerProperties s(fixed.sources());
    EXPECT_EQ(s.SurveyID, "432112");
    // The draws go on where the constructor stopped: 1 and 2 are used, so 4321 is filled up with 3
    // and 4. The settings are const and the id is only returned, so a caller who wants to keep it
    // must store it.
    EXPECT_EQ(s.GenerateSurveyID(), "432134");
    EXPECT_EQ(s.SurveyID, "432112");
}

// A value that cannot be read must not stop the others: with popuppoint "abc" the popup point is
// 0, while the panel type and the panel file are still taken from the element.
TEST_F(ScannerProperties, ValuesAndDatesAreReadOneByOne)
{
    const LocaleKept locale;
    // The older file's date 12/31/2004 has the month first, as in the US, so the test sets that
    // locale and does not rely on the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today = mSources.time.date();
    // clang-format off
    const struct {
        const char* what;
        QString attributes;
        std::function<void(const ACScannerProperties&)> check;
        // Whether XmlLoad must leave a diagnostic. Text that is no number, date or Boolean leaves
        // one; a missing date, an empty id and a number above 32767 do not.
        bool reported;
    } cases[] = {
        { "a count above 32767", "expirationcritval=\"40000\" surveytype=\"70000\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.ExpirationCritValue, 40000); EXPECT_EQ(s.SurveyType, 70000); }, false },
        { "a value that is no number", "popuppoint=\"abc\" panel=\"0\" panellist=\"p.txt\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.PopupPoint, 0); EXPECT_EQ(s.PanelType, 0); EXPECT_EQ(s.PanelistFile, "p.txt"); }, true },
        { "an id with leading zeros", "surveyid=\"004321\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.SurveyID, "4321"); }, false },
        { "an empty id keeps the id", "surveyid=\"\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.SurveyID.size(), 6); }, false },
        { "an older file's date", "activationdate=\"12/31/2004\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.ActivationDate, QDate(2004, 12, 31)); }, false },
        { "an unreadable date", "activationdate=\"soon\" expirationdate=\"2027-01-02\" title=\"T\"",
            [today](const ACScannerProperties& s) {
                // New settings have this same date, so an unreadable one costs no more than the
                // file's own value.
                EXPECT_EQ(s.ActivationDate, today);
                EXPECT_EQ(s.ExpirationDate, QDate(2027, 1, 2));
                EXPECT_EQ(s.Title, "T"); }, true },
        { "a missing date keeps its value", "title=\"\"",
            [today](const ACScannerProperties& s) { EXPECT_EQ(s.ExpirationDate, today.addDays(7)); EXPECT_EQ(s.Title, ""); }, false },
        { "a flag that is no Boolean", "trigupc=\"maybe\" trigstore=\"True\"",
            [](const ACScannerProperties& s) { EXPECT_EQ(s.Trigger(), 2); }, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a report left by an earlier case would count for the later ones.
        TestEnv::clearDiagnostics();
        c.check(*read(c.attributes));
        EXPECT_EQ(TestEnv::diagnostics().contains(QLatin1String("'XmlLoad'")), c.reported)
            << TestEnv::diagnostics().toStdString();
    }

    // An earlier version's date in the German short format, then dates written under a German
    // locale read under a US one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The year has two digits here, and 04 must come out as 2004, not 1904.
    EXPECT_EQ(read(QStringLiteral("activationdate=\"31.12.04\""))->ActivationDate, QDate(2004, 12, 31));
    auto german = settings();
    // Both dates are still valid with day and month swapped: 3 February would become 2 March, and
    // 12 November 11 December. A mix-up between the locales would therefore raise no error and
    // show only in the comparison.
    german->ActivationDate = QDate(2026, 2, 3);
    german->ExpirationDate = QDate(2026, 11, 12);
    XmlDocument document;
    const ::XmlNode element = german->XmlNode(document, true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto us = settings();
    us->XmlLoad(element);
    EXPECT_EQ(us->ActivationDate, QDate(2026, 2, 3));
    EXPECT_EQ(us->ExpirationDate, QDate(2026, 11, 12));
}

TEST_F(ScannerProperties, CodesAndTheTrigger)
{
    auto s = settings();
    // clang-format off
    const struct { const char* language; const char* code; } languages[] = {
        { "English", "en" }, { "Spanish", "es" }, { "French", "fr" }, { "spanish", "" }, { "German", "" },
    };
    // clang-format on
    for (const auto& c : languages) {
        // The name must match exactly: "spanish" with a small s has no code, and neither has
        // German.
        s->SurveyLang = QString::fromLatin1(c.language);
        EXPECT_EQ(s->LanguageCode(), c.code) << c.language;
    }
    const char* const criteria[] = { "DATE", "OCC", "POCC", "" };
    // Criterion 3 is one past the last with a code and gives an empty text, not an error.
    for (int criterion = 0; criterion <= 3; ++criterion) {
        s->ExpirationCriteria = criterion;
        EXPECT_EQ(s->ExpirationCriteriaCode(), criteria[criterion]);
    }
    const char* const mechanisms[] = { "Upc", "Cbk", "Store", "Mop", "FShp" };
    for (int kind = 0; kind <= 4; ++kind) {
        // One settings object serves all rounds, so setTrigger must also clear the flag of the
        // round before, which the inner loop checks.
        s->setTrigger(kind);
        EXPECT_EQ(s->Trigger(), kind);
        EXPECT_EQ(s->TriggerMechanismCode(), mechanisms[kind]);
        for (int other = 0; other <= 4; ++other)
            EXPECT_EQ(s->TriggerFlag(other), other == kind);
    }
    s->setTrigger(5); // clears every flag
    // Trigger() gives 0 for the UPC trigger and also when no flag is set. TriggerFlag(0) tells the
    // two apart.
    EXPECT_EQ(s->Trigger(), 0);
    EXPECT_FALSE(s->TriggerFlag(0));
}

// The designer's next parse shares the settings: a change made before it is kept after it.
TEST_F(ScannerProperties, TheNextParseSharesTheSettings)
{
    auto first = loaded(FileTest::fixtureBytes(QStringLiteral("scanner.que")));
    first->setScannerProperties(settings());
    first->ScannerProperties()->Title = QStringLiteral("Changed in the dialog");
    auto parsed = loaded(FileTest::fixtureBytes(QStringLiteral("scanner.que")));
    // The later parse takes over the earlier one's settings in place of those it got when it was
    // loaded.
    parsed->AddProperties(*first);
    // Pointers are compared here, not values, so an equal copy would fail.
    EXPECT_EQ(parsed->ScannerProperties(), first->ScannerProperties());
    EXPECT_TRUE(elementLine(saved(*parsed)).contains("title=\"Changed in the dialog\""));
}

// Outside the scanner variant a file's element is kept as it was read, unknown attributes too.
TEST_F(ScannerProperties, OutsideTheVariantTheElementIsKeptAsRead)
{
    appData().IsDOZedorid = false;
    // Going through the settings would show in this element: the id would be read as 42, and they
    // have no place for the attribute "future".
    const QByteArray element = "<ScannerProperties surveyid=\"000042\" future=\"kept\" surveytype=\"9\"/>";
    auto q = loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">" + element
        + "</Questionnaire>");
    EXPECT_FALSE(q->ScannerProperties());
    EXPECT_EQ(elementLine(saved(*q)), element + "\r");
}

} // namespace
