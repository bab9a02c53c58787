// The questionnaire document: adding questions with the heading renaming, the lookups of
// questions, field types and images, the question type registry, the field catalogue and the
// take-over of settings from the previous parse.
#include "QuestionnaireTestSupport.h"

#include "host/GridStore.h"
#include "host/xml/XmlDocument.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/QuestionFinder.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "websettings/WebProperties.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace ModelTest;

namespace {

class QuestionnaireTest : public QuestionnaireFixture { };

TEST_F(QuestionnaireTest, AddQuestionRenamesEmptyLongAndTakenHeadings)
{
    const QString h23(23, u'x');
    const QString h24(24, u'y');
    // An entry "-name" takes the question of that key out of the list again (its number is free).
    // clang-format off
    const struct { QStringList added; QStringList expected; } cases[] = {
        { { "5", "5", "5" },             { "5", "DuplicateHeading1", "DuplicateHeading2" } },
        { { h23, h24, h24 + "z" },        { h23, "HeadingTooLong1", "HeadingTooLong2" } },
        { { "", "" },                    { "Untitled1", "Untitled2" } },
        { { "Untitled1", "" },           { "Untitled1", "Untitled2" } },
        { { "age", "AGE" },              { "age", "DuplicateHeading1" } },   // keys ignore case
        { { "DuplicateHeading1", "7", "7" }, { "DuplicateHeading1", "7", "DuplicateHeading2" } },
        { { "7", "7", "DuplicateHeading3", "7", "7" }, { "7", "DuplicateHeading1", "DuplicateHeading3", "DuplicateHeading2", "DuplicateHeading4" } },
        { { "7", "7", "", "7", "" },       { "7", "DuplicateHeading1", "Untitled1", "DuplicateHeading2", "Untitled2" } },
        { { "7", "7", "7", "-DuplicateHeading1", "7", "7" }, { "7", "DuplicateHeading1", "DuplicateHeading2", "DuplicateHeading1", "DuplicateHeading3" } },
        { { "7", "7", "7", "-7", "7", "7" }, { "7", "DuplicateHeading1", "DuplicateHeading2", "7", "DuplicateHeading3" } },
    };
    // clang-format on
    for (const auto& c : cases) {
        auto q = std::make_shared<Questionnaire>(ModelTest::testServices());
        QList<std::shared_ptr<StandInQuestion>> added;
        QList<std::shared_ptr<StandInQuestion>> removed;
        for (const QString& h : c.added) {
            if (h.startsWith(u'-')) {
                const auto gone = q->Questions()->find(h.mid(1));
                ASSERT_TRUE(gone);
                q->Questions()->Remove(h.mid(1));
                removed.append(std::dynamic_pointer_cast<StandInQuestion>(gone));
                continue;
            }
            added.append(question(h));
            q->AddQuestion(added.last());
        }
        QStringList headings;
        for (const auto& a : added) {
            headings.append(a->Heading());
            EXPECT_EQ(a->Parent(), q);
            if (!removed.contains(a)) {
                EXPECT_EQ(q->Questions()->find(a->Heading()), a);
            }
        }
        EXPECT_EQ(headings, c.expected) << c.added.join(u',').toStdString();
        EXPECT_EQ(q->PageElements()->Count(), added.size());
    }
}

TEST_F(QuestionnaireTest, GetQuestionTriesTheKeyThenHeadingsXmlHeadingsAndSpecifyFields)
{
    auto q12 = question("12", "single");
    auto q7 = question("7", "textarea");
    auto qa = question("A_1");
    doc().AddQuestion(q12);
    doc().AddQuestion(q7);
    doc().AddQuestion(qa);
    // clang-format off
    const struct { const char* name; std::shared_ptr<StandInQuestion> found; } cases[] = {
        { "12",             q12 },
        { "Q12_3",          q12 },     // field of question 12 through its XML heading
        { "q12",            q12 },     // XML heading without regard to case
        { "Q12Specified_2", q12 },     // specify field of a choose-one question
        { "Q7Specified_1",  nullptr }, // an essay has no specify fields
        { "Q7-3",           q7 },
        { "A_1",            nullptr }, // cut to A before the lookup
        { "Q99",            nullptr },
        { "",               nullptr },
    };
    // clang-format on
    const QString reports = reportsOf([&] {
        for (const auto& c : cases) {
            EXPECT_EQ(doc().GetQuestion(c.name), c.found) << c.name;
            EXPECT_EQ(doc().Contains(c.name), c.found != nullptr) << c.name;
        }
    });
    EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();
}

TEST_F(QuestionnaireTest, QuestionFinderAnswersAsGetQuestionWhereOrderAndCaseDecide)
{
    auto choice8 = question("8", "single");
    auto named8 = question("8Specified"); // its XML heading is the name of question 8's specify field
    auto named9 = question("9Specified");
    auto choice9 = question("9", "multiple");
    auto umlaut = question(QString::fromUtf8("\xc3\xa4")); // a-umlaut
    auto k = question("k");
    auto renamed = question("19");
    auto grid = question("30"); // accepts its groups' headings, as a matrix does
    grid->acceptedNames = QStringList { "Q30A", "Q9Specified" };
    auto lateChoice = question("30A", "single");
    const QList<std::shared_ptr<StandInQuestion>> all { choice8, named8, named9, choice9, umlaut, k, renamed, grid,
        lateChoice };
    for (const auto& q : all)
        doc().AddQuestion(q);
    renamed->setHeading("20"); // the key stays 19
    // clang-format off
    const struct { QString name; std::shared_ptr<StandInQuestion> found; } cases[] = {
        { "Q8Specified_1",  choice8 },  // the choose-one question comes first and accepts it
        { "Q9Specified",    named9 },   // the XML heading comes before the choose-many question
        { "q9specified-2",  named9 },
        { "Q9Specified1_1", choice9 },
        { "8",              choice8 },
        { "Q8_2",           choice8 },
        { QString::fromUtf8("Q\xc3\x84_1"), umlaut }, // A-umlaut: case folding beyond ASCII
        { QString::fromUtf16(u"Q\u212A"), k }, // the Kelvin sign folds to k
        { "19",             renamed },  // by key
        { "20",             renamed },  // by heading
        { "Q20_1",          renamed },
        { "Q30A",           grid },     // accepted before the question of that XML heading
        { "Q30A_1",         grid },
        { "q30a",           lateChoice }, // accepted names keep their case, XML headings do not
        { "30A",            lateChoice }, // by key
        { "Q30_7",          grid },
        { "Q9Specified_3",  named9 },   // the XML heading before the question that accepts it
        { "Q99",            nullptr },
        { "",               nullptr },
    };
    // clang-format on
    // The index answers alike whether the questions list what they accept or are asked in
    // turn, and with both kinds mixed, where order decides between them.
    const struct {
        const char* how;
        std::function<bool(int)> lists;
    } modes[] = {
        { "all listed", [](int) { return true; } },
        { "all asked", [](int) { return false; } },
        { "every other asked", [](int i) { return i % 2 == 0; } },
        { "every other listed", [](int i) { return i % 2 == 1; } },
    };
    for (const auto& mode : modes) {
        for (int i = 0; i < all.size(); ++i)
            all.at(i)->listsAccepted = mode.lists(i);
        const QuestionFinder finder(doc());
        for (const auto& c : cases) {
            EXPECT_EQ(doc().GetQuestion(c.name), c.found) << c.name.toStdString();
            EXPECT_EQ(finder.GetQuestion(c.name), c.found) << c.name.toStdString() << ", " << mode.how;
        }
    }
    // The same through the questionnaire while a lookup scope is open, and after it closed.
    {
        const QuestionLookupScope scope(doc());
        for (const auto& c : cases)
            EXPECT_EQ(doc().GetQuestion(c.name), c.found) << c.name.toStdString() << ", in a scope";
    }
    auto added = question("31");
    doc().AddQuestion(added);
    EXPECT_EQ(doc().GetQuestion("Q31"), added);
}

TEST_F(QuestionnaireTest, XmlHeadingPositionFindsTheFirstExactXmlHeading)
{
    for (const char* heading : { "1", "2", "2x", "3" })
        doc().AddQuestion(question(heading));
    const auto twin = question("2x");
    doc().AddQuestion(twin); // renamed DuplicateHeading1
    const struct {
        const char* xml;
        int position;
    } cases[] = {
        { "Q1", 1 },
        { "Q2x", 3 },
        { "Q3", 4 },
        { "q3", 0 },
        { "Q3_1", 0 },
        { "QDuplicateHeading1", 5 },
        { "", 0 },
    };
    for (const bool scoped : { false, true }) {
        std::optional<QuestionLookupScope> scope;
        if (scoped)
            scope.emplace(doc());
        for (const auto& c : cases)
            EXPECT_EQ(doc().XmlHeadingPosition(c.xml), c.position) << c.xml << (scoped ? " (scope)" : "");
    }
}

TEST_F(QuestionnaireTest, GetXmlTypeFromHeadingFollowsTheFieldToItsAnswer)
{
    doc().AddQuestion(std::make_shared<StandInFillIn>("4", QStringList { "text", "email", "float" }));
    doc().AddQuestion(question("12", "single"));
    doc().AddQuestion(std::make_shared<StandInMatrix>("9"));
    // clang-format off
    const struct { const char* field; const char* type; const char* report; } cases[] = {
        { "Q4_2",  "email",  nullptr },
        { "Q4_3",  "float",  nullptr },
        { "Q4_5",  "",       nullptr },  // only three text fields
        { "Q4_x",  "",       "'Questionnaire.GetXmlTypeFromHeading', 13," },
        { "Q4_0",  "",       "'Questionnaire.GetXmlTypeFromHeading', 9," },
        { "Q12",   "single", nullptr },
        { "Q12_1", "single", nullptr },
        { "Q9_A_1", "",      "'Questionnaire.GetXmlTypeFromHeading', 91," }, // no such column group
        { "Q77",   "",       nullptr },
    };
    // clang-format on
    const QuestionFinder finder(doc());
    for (const auto& c : cases) {
        for (const bool byFinder : { false, true }) {
            QString type;
            const QString reports = reportsOf([&] {
                type = byFinder ? finder.GetXmlTypeFromHeading(c.field) : doc().GetXmlTypeFromHeading(c.field);
            });
            EXPECT_EQ(type, c.type) << c.field << (byFinder ? " (finder)" : "");
            if (c.report) {
                EXPECT_TRUE(reports.contains(c.report)) << c.field << ": " << reports.toStdString();
            } else {
                EXPECT_TRUE(reports.isEmpty()) << c.field << ": " << reports.toStdString();
            }
        }
    }
}

TEST_F(QuestionnaireTest, QuestionFactoryMakesRegisteredTypesOnly)
{
    const auto before = QuestionRegistry::registerType(
        QStringLiteral("single"), [] { return std::make_shared<StandInQuestion>(QString(), "single"); });

    QString reports = reportsOf([&] { EXPECT_EQ(doc().QuestionFactory(QStringLiteral("Single")), nullptr); });
    EXPECT_EQ(reports.count(u'\n'), 1) << reports.toStdString();
    EXPECT_TRUE(reports.contains("'Questionnaire.QuestionFactory', 0,")) << reports.toStdString();

    reports = reportsOf([&] {
        const std::shared_ptr<QuestionBase> made = doc().QuestionFactory(QStringLiteral("single"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->XMLType(), "single");
        EXPECT_EQ(made->Parent(), mDoc);
        EXPECT_EQ(made->Properties()->Parent(), made);
        EXPECT_EQ(doc().Questions()->Count(), 0); // added nowhere
        EXPECT_EQ(doc().PageElements()->Count(), 0);
    });
    EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();

    QuestionRegistry::registerType(QStringLiteral("single"), before);
}

TEST_F(QuestionnaireTest, FieldDataRefusesFieldsThatDifferOnlyInCase)
{
    auto a = question("1");
    a->fields = QStringList { "Q1_1", "Q1_2" };
    auto b = question("2");
    doc().AddQuestion(a);
    doc().AddQuestion(b);
    const std::shared_ptr<FieldCatalogue> catalogue = doc().FieldData();
    ASSERT_NE(catalogue, nullptr);
    QStringList keys;
    for (const auto& entry : *catalogue)
        keys.append(entry.key);
    EXPECT_EQ(keys, (QStringList { "Q1_1", "Q1_2", "Q2" }));

    b->fields = QStringList { "q1_2" };
    std::shared_ptr<FieldCatalogue> clash;
    const QString reports = reportsOf([&] { clash = doc().FieldData(); });
    EXPECT_EQ(clash, nullptr);
    EXPECT_TRUE(reports.contains("'FieldData', 457,")) << reports.toStdString();
}

TEST_F(QuestionnaireTest, ColumnHeadingsAreTheFieldsFromColumnTwoOn)
{
    auto a = question("1");
    a->fields = QStringList { "Q1_1", "Q1_2" };
    doc().AddQuestion(a);
    doc().AddQuestion(question("2"));

    GridStore grid; // empty: the heading row is made
    doc().SetColumnHeadings(grid);
    ASSERT_EQ(grid.rows(), 1);
    ASSERT_EQ(grid.cols(), 5);
    QStringList headings, keys;
    for (int c = 0; c < grid.cols(); ++c) {
        headings.append(grid.text(0, c));
        keys.append(grid.column(c).key);
    }
    EXPECT_EQ(headings, (QStringList { "", "", "Q1_1", "Q1_2", "Q2" }));
    EXPECT_EQ(keys, headings);

    // A grid that held more: the key columns stay, the data rows too, extra columns go.
    GridStore wide;
    wide.resize(3, 9);
    wide.setText(0, 1, QStringLiteral("RecordId"));
    wide.setText(2, 1, QStringLiteral("17"));
    wide.column(8).key = QStringLiteral("Q99");
    doc().SetColumnHeadings(wide);
    EXPECT_EQ(wide.rows(), 3);
    EXPECT_EQ(wide.cols(), 5);
    EXPECT_EQ(wide.text(0, 1), QStringLiteral("RecordId"));
    EXPECT_EQ(wide.text(2, 1), QStringLiteral("17"));
    EXPECT_EQ(wide.column(4).key, QStringLiteral("Q2"));

    // Fields that cannot be listed leave the grid as it was and are reported.
    a->fields = QStringList { "Q2" };
    GridStore untouched;
    const QString reports = reportsOf([&] { doc().SetColumnHeadings(untouched); });
    EXPECT_EQ(untouched.cols(), 0);
    EXPECT_TRUE(reports.contains("'Questionnaire.SetColumnHeadings', 91,")) << reports.toStdString();
}

TEST_F(QuestionnaireTest, TextLookupIgnoredNamesAndDestinations)
{
    auto first = question("1");
    first->setBody("How old are you?");
    auto hidden = question("2");
    hidden->setBody("Where do you live?");
    hidden->Properties()->HideQuestion = true;
    doc().AddQuestion(first);
    doc().AddQuestion(hidden);

    EXPECT_EQ(doc().GetQuestionFromText(""), first);
    EXPECT_EQ(doc().GetQuestionFromText("live"), hidden);
    EXPECT_EQ(doc().GetQuestionFromText("LIVE"), nullptr);

    EXPECT_TRUE(doc().IsValidDestination("Q1"));
    EXPECT_FALSE(doc().IsValidDestination("Q2"));
    EXPECT_FALSE(doc().IsValidDestination("Q3"));

    EXPECT_TRUE(Questionnaire::IgnoredQuestion("REMOTE_ADDR"));
    EXPECT_TRUE(Questionnaire::IgnoredQuestion("TEXT_EMAIL_VALIDATION_ERRORS"));
    EXPECT_FALSE(Questionnaire::IgnoredQuestion("remote_addr"));
    EXPECT_FALSE(Questionnaire::IgnoredQuestion(""));
}

TEST_F(QuestionnaireTest, AddedElementsAndSectionNumbers)
{
    doc().AddTextBlock();
    doc().AddSection("Part one");
    doc().AddPageBreak();
    doc().AddSection("Part two");
    const auto& list = *doc().PageElements();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_NE(dynamic_cast<TextBlock*>(list.Item(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<PageBreak*>(list.Item(3).get()), nullptr);
    auto* one = dynamic_cast<SectionHeading*>(list.Item(2).get());
    auto* two = dynamic_cast<SectionHeading*>(list.Item(4).get());
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->id, "1");
    EXPECT_EQ(one->Body, "Part one");
    EXPECT_EQ(two->id, "2");
    EXPECT_EQ(doc().SectionCount(), 2);
    EXPECT_EQ(doc().ValidationMessages(), nullptr); // absent until loaded
    EXPECT_EQ(doc().InputTypes(), nullptr);
}

// The settings objects of the previous parse are shared, never copied, and outlive it; the
// references back to a dropped questionnaire or question read null instead of dangling.
TEST_F(QuestionnaireTest, AddPropertiesSharesSettingsThatOutliveTheOlderQuestionnaire)
{
    auto older = std::make_shared<Questionnaire>(ModelTest::testServices());
    older->QueFilepath = "/surveys/a.qvx";
    older->IsDirty = true;
    older->Header = "old header";
    older->Footer = "old footer";
    older->Properties()->SurveyTitle = "Title";
    older->Branches()->Add(std::make_shared<Branch>());
    older->setValidationMessages(std::make_shared<TextDictionary>());
    auto old1 = question("1");
    older->AddQuestion(old1);

    auto new1 = question("1");
    auto new2 = question("2");
    doc().AddQuestion(new1);
    doc().AddQuestion(new2);
    const QString reports = reportsOf([&] { doc().AddProperties(*older); });
    EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();

    EXPECT_EQ(doc().Properties(), older->Properties());
    EXPECT_EQ(doc().Labels(), older->Labels());
    EXPECT_EQ(doc().Branches(), older->Branches());
    EXPECT_EQ(doc().Triggers(), older->Triggers());
    EXPECT_EQ(doc().ValidationMessages(), older->ValidationMessages());
    EXPECT_EQ(doc().QueFilepath, "/surveys/a.qvx");
    EXPECT_TRUE(doc().IsDirty);
    // The page header and footer are no text of the designer's view: a parse that dropped them
    // would save the questionnaire without them.
    EXPECT_EQ(doc().Header, "old header");
    EXPECT_EQ(doc().Footer, "old footer");
    EXPECT_EQ(new1->adoptedFrom, old1.get());
    EXPECT_EQ(new2->adoptedFrom, nullptr);

    doc().Properties()->SurveyTitle = "Changed";
    EXPECT_EQ(older->Properties()->SurveyTitle, "Changed");

    const std::weak_ptr<Questionnaire> olderAlive = older;
    older.reset();
    EXPECT_TRUE(olderAlive.expired());
    EXPECT_EQ(old1->Parent(), nullptr); // lapsed, not dangling
    EXPECT_EQ(doc().Properties()->SurveyTitle, "Changed");
    EXPECT_EQ(doc().Branches()->Count(), 1);

    // A property set handed on to the next parse's question outlives its first question.
    std::shared_ptr<QuestionProperties> shared = old1->Properties();
    shared->setParent(old1);
    old1.reset();
    EXPECT_EQ(shared->Parent(), nullptr);
    shared->setRequired(true); // no parent to reach: sets the flag alone
    EXPECT_TRUE(shared->Required());
}

class StandInImage : public ISurveyImage {
public:
    explicit StandInImage(const QString& path)
        : mPath(path)
    {
    }
    QString ImagePath() const override { return mPath; }
    void AddProperties(ISurveyImage& old) override { adoptedFrom = &old; }
    ISurveyImage* adoptedFrom = nullptr;

private:
    QString mPath;
};

TEST_F(QuestionnaireTest, GetImageFindsOrCreatesOneImagePerPath)
{
    QString reports = reportsOf([&] { EXPECT_EQ(doc().GetImage("/img/a.png", true), nullptr); });
    EXPECT_TRUE(reports.contains("'Questionnaire.GetImage', 0,")) << reports.toStdString();

    const auto before = QuestionRegistry::registerImage(
        [](const QString& path) -> std::shared_ptr<ISurveyImage> { return std::make_shared<StandInImage>(path); });
    EXPECT_EQ(doc().GetImage("/img/a.png", false), nullptr);
    const auto a = doc().GetImage("/img/a.png", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(doc().GetImage("/img/a.png", true), a);
    EXPECT_EQ(doc().GetImage("/img/A.png", false), nullptr); // exact path
    EXPECT_EQ(doc().Images()->Count(), 1);

    auto older = std::make_shared<Questionnaire>(ModelTest::testServices());
    const auto oldA = older->GetImage("/img/a.png", true);
    doc().AddProperties(*older);
    EXPECT_EQ(static_cast<StandInImage&>(*a).adoptedFrom, oldA.get());
    QuestionRegistry::registerImage(before);
}

// Two questionnaires made with different services each use their own: the web properties bind to
// the environments of their own questionnaire's manager (a new questionnaire's default, a file's
// environment by name), and in the scanner variant the file's scanner settings are read by the
// scanner services of the questionnaire reading it, and by no other.
TEST_F(QuestionnaireTest, EachQuestionnaireUsesTheServicesItWasMadeWith)
{
    appData().IsDOZedorid = true;
    struct Made {
        std::shared_ptr<WebEnvironmentManager> environments = std::make_shared<WebEnvironmentManager>();
        QStringList scannerReads;
        std::shared_ptr<Questionnaire> questionnaire;
    };
    const auto made = [](Made& m, const QString& environment) {
        auto env = std::make_shared<WebEnvironment>();
        env->Name = environment;
        m.environments->AddEnvironment(env);
        m.environments->SetDefaultNamedEnvironment(environment);
        ScannerServices scanner;
        scanner.ReadScannerProperties = [&m, environment](const XmlNode& element) {
            m.scannerReads << environment + u' ' + element.attribute(QStringLiteral("id")).value_or(QString());
            return std::shared_ptr<ACScannerProperties>();
        };
        m.questionnaire = std::make_shared<Questionnaire>(testServices(std::move(scanner), m.environments));
    };
    Made office;
    Made home;
    made(office, QStringLiteral("Office"));
    made(home, QStringLiteral("Home"));

    EXPECT_EQ(office.questionnaire->Properties()->Environment(), office.environments->NamedEnvironment("Office"));
    EXPECT_EQ(home.questionnaire->Properties()->Environment(), home.environments->NamedEnvironment("Home"));

    XmlDocument file;
    ASSERT_TRUE(file.loadBytes("<Questionnaire version='6'><WebProperties><WebEnvironment name='Home' "
                               "publishlocation='from the file'/></WebProperties><ScannerProperties id='7'/>"
                               "</Questionnaire>"));
    for (Made* m : { &office, &home })
        ASSERT_TRUE(m->questionnaire->XmlLoadDocument(prompts(), file, false));
    // The manager that knows the file's environment binds its own; the other keeps the file's.
    EXPECT_EQ(home.questionnaire->Properties()->Environment(), home.environments->NamedEnvironment("Home"));
    EXPECT_EQ(home.questionnaire->Properties()->PublishLocation(), QString());
    EXPECT_FALSE(office.environments->Exists("Home"));
    EXPECT_EQ(office.questionnaire->Properties()->EnvironmentName(), "Home");
    EXPECT_EQ(office.questionnaire->Properties()->PublishLocation(), "from the file");
    EXPECT_EQ(office.scannerReads, QStringList { "Office 7" });
    EXPECT_EQ(home.scannerReads, QStringList { "Home 7" });
}

} // namespace
