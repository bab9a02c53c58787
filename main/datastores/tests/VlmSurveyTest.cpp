// The survey object: which store a data location opens (files by their form, descriptors by the
// bar), the store chosen by the tables of the file, the offer to convert databases of earlier
// versions, closing only the stores it opened, and where the survey's questionnaire file is.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationData.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlStoreFactory.h"
#include "datastores/VlmSurvey.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <QDir>
#include <optional>

namespace {

// Runs VlmSurvey against small databases and looks at what came of it: the class of the store, the
// questionnaire, and the messages and diagnostics left behind. The fixture supplies a one-question
// questionnaire, a fresh folder and helpers that write a one-row-per-answer (deep) or a wide file
// from it. Answers to prompts are queued before Initialize, which asks for them while it runs. The
// legacy converter, the current folder and the scanner flag belong to the whole process, so
// whatever changes them also puts them back.
class Survey : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        auto q = fillIn({ QStringLiteral("Age") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
        dir = TestEnv::freshDir(QStringLiteral("survey"));
        // The setter returns the converter it replaces, which is kept for TearDown. A test that
        // sets none runs without one.
        mOldConverter = VlmSurvey::setLegacyConverter(nullptr);
    }
    void TearDown() override
    {
        // A converter set by a test captures that test's local variables by reference, and these
        // are gone by now, so it must not stay registered.
        VlmSurvey::setLegacyConverter(mOldConverter);
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // Only joins the names; nothing is created.
    QString path(const QString& name) const { return dir + u'/' + name; }

    // The store is local to the helper and gone before the caller opens the file.
    QString deepFile(const QString& name)
    {
        DeepJetConnection store(prompts(), ModelTest::testServices());
        EXPECT_TRUE(store.CreateDatabase(doc(), path(name)));
        return path(name);
    }
    QString wideFile(const QString& name)
    {
        JetDataConnection store(prompts());
        EXPECT_TRUE(store.CreateDatabase(doc(), path(name)));
        return path(name);
    }
    // Works for a file that does not exist yet (old.mdb) as for one that deepFile has written. The
    // connection ends with the call, before a survey opens the file.
    void execute(const QString& file, const QString& sql)
    {
        DbConnection db;
        db.openFile(file, true);
        db.execute(sql);
    }

    QString dir;
    // The recent-files dialog the survey asks for a questionnaire file: a test sets what it is about.
    std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
    VlmSurvey::LegacyConverter mOldConverter;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

// The cases show which sign wins. A bar makes a descriptor even when a backslash follows, as in
// "Sales|CORP\anna|pw", while a backslash without a bar makes a file. The .mdb has to be at the
// end, so "survey.mdb.bak" is a descriptor. A bare name is a file only if one of that name exists.
TEST_F(Survey, ALocationIsAFileOrADescriptorByItsForm)
{
    const QString existing = path(QStringLiteral("responses"));
    TestEnv::writeBytes(existing, "x");
    const QString before = QDir::currentPath();
    // "responses" is a relative name, found only while the test folder is the current one.
    ASSERT_TRUE(QDir::setCurrent(dir));
    using Kind = VlmSurvey::LocationKind;
    // clang-format off
    const struct { const char* location; Kind kind; } cases[] = {
        { "C:\\surveys\\x", Kind::File },           // a backslash, no extension
        { "/home/ana/x.MDB", Kind::File },
        { "x.mdb", Kind::File },                    // the extension in any case, no folder
        { "responses", Kind::File },                // names an existing file of the current folder
        { "Sales", Kind::Descriptor },              // a data source's name alone
        { "Sales|anna||dbo", Kind::Descriptor },
        { "Sales|CORP\\anna|pw", Kind::Descriptor }, // a domain login holds a backslash
        { "survey.mdb.bak", Kind::Descriptor },
        { "", Kind::Descriptor },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(VlmSurvey::KindOfLocation(QString::fromUtf8(c.location)), c.kind);
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so this line is reached
    // even when a case fails.
    QDir::setCurrent(before);
}

TEST_F(Survey, AFileOpensWithTheStoreOfItsTables)
{
    // clang-format off
    const struct { QString file; bool deep; } cases[] = {
        { deepFile(QStringLiteral("deep.mdb")), true },
        { wideFile(QStringLiteral("wide.mdb")), false },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Declared outside the survey's block so that the store object outlives the survey and can
        // be questioned afterwards.
        std::shared_ptr<IDataConnection> store;
        {
            VlmSurvey survey(prompts(), opening);
            ASSERT_TRUE(survey.Initialize(c.file));
            store = survey.DataConnection();
            // Both casts are checked, so a store of neither class fails as well as one of the
            // wrong class.
            EXPECT_EQ(dynamic_cast<DeepJetConnection*>(store.get()) != nullptr, c.deep);
            EXPECT_EQ(dynamic_cast<JetDataConnection*>(store.get()) != nullptr, !c.deep);
            ASSERT_TRUE(survey.GetQuestionnaire());
            EXPECT_EQ(survey.GetQuestionnaire()->FieldData()->Count(), 1);
            EXPECT_TRUE(store->DoesTableExist(QStringLiteral("VlmQuestions")));
        }
        EXPECT_TRUE(prompts().messages().isEmpty());
        // The same table was found a moment ago through the same store, so not finding it now
        // means that the connection is closed.
        EXPECT_FALSE(store->DoesTableExist(QStringLiteral("VlmQuestions"))) << "the survey closed the store it opened";
    }

    // A store handed to the survey stays open when the survey goes.
    auto given = std::make_shared<DeepJetConnection>(prompts(), ModelTest::testServices());
    // Uses the file that the first case above created.
    ASSERT_TRUE(given->OpenConnection(path(QStringLiteral("deep.mdb"))));
    {
        VlmSurvey survey(prompts(), opening);
        survey.SetDataConnection(given);
    }
    EXPECT_TRUE(given->DoesTableExist(QStringLiteral("VlmRespondentData")));
}

TEST_F(Survey, ADatabaseWithoutItsQuestionnaireIsOfferedForConversion)
{
    const QString old = path(QStringLiteral("old.mdb"));
    // A response table without VlmQuestions, the table that holds the questionnaire, is what makes
    // the survey offer a conversion.
    execute(old, QStringLiteral("CREATE TABLE Answers0 (FileName TEXT, Q1 TEXT)"));
    const QByteArray bytes = TestEnv::readBytes(old);
    const QString deepOld = deepFile(QStringLiteral("deep-old.mdb"));
    // Without this table the file still has its one-row-per-answer tables, so it opens as a deep
    // store but has no questionnaire.
    execute(deepOld, QStringLiteral("DROP TABLE VlmQuestions"));

    // Cancel: nothing opened, the file as it was.
    prompts().queueAnswer(PromptAnswer::Cancel);
    {
        VlmSurvey survey(prompts(), opening);
        EXPECT_FALSE(survey.Initialize(old));
        EXPECT_FALSE(survey.DataConnection());
    }
    ASSERT_EQ(prompts().messages().size(), 1);
    const PromptMessage& offer = prompts().messages().at(0);
    EXPECT_EQ(offer.title, QStringLiteral("Data Conversion"));
    EXPECT_EQ(offer.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(offer.icon, PromptIcon::Information);
    EXPECT_TRUE(offer.text.startsWith(QLatin1String("This appears to be a Quorvex database from a previous version.\r\n"
                                                    "Do you want to convert the old file to the current version?")));
    // Cancel must leave the file byte for byte as it was; the last step of this test uses it
    // again.
    EXPECT_EQ(TestEnv::readBytes(old), bytes);

    // A one-row-per-answer file without questionnaire: asked too, and OK cannot convert it.
    prompts().clear();
    // Cleared so that the report looked for below can only come from this attempt.
    TestEnv::clearDiagnostics();
    prompts().queueAnswer(PromptAnswer::Ok);
    int converted = 0;
    // The converter takes a JetDataConnection, which a deep store is not. The counter shows that
    // it is not called at all: had it been, it would have returned true and left the count at 1.
    VlmSurvey::setLegacyConverter([&](VlmSurvey&, JetDataConnection&) { return ++converted > 0; });
    {
        VlmSurvey survey(prompts(), opening);
        EXPECT_FALSE(survey.Initialize(deepOld));
        EXPECT_FALSE(survey.DataConnection());
        EXPECT_FALSE(survey.GetQuestionnaire());
    }
    // The offer is the only message; the failed conversion is told in the diagnostics and not in a
    // second prompt.
    EXPECT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(converted, 0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Survey.ConvertLegacyMdb")));

    // A wide one goes to the converter with its store.
    prompts().clear();
    prompts().queueAnswer(PromptAnswer::Ok);
    QString seen;
    VlmSurvey::setLegacyConverter([&](VlmSurvey&, JetDataConnection& store) {
        seen = store.DatabasePath();
        // Nothing is converted here. The returned true alone lets Initialize succeed, and the path
        // noted shows which store was handed over.
        return true;
    });
    VlmSurvey survey(prompts(), opening);
    EXPECT_TRUE(survey.Initialize(old));
    EXPECT_EQ(seen, old);
}

TEST_F(Survey, FilesThatAreNoResponseDatabaseAreRefused)
{
    const QString access = path(QStringLiteral("access.mdb"));
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 4 bytes, the 15 characters of "Standard Jet DB" and a closing zero make 20.
    TestEnv::writeBytes(access, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    // The backslash makes this a file location, so it goes to a file store and not to the
    // descriptor's store.
    const QString missing = QStringLiteral("C:\\surveys\\x");
    for (const QString& file : { access, missing }) {
        SCOPED_TRACE(file.toStdString());
        // Messages add up across the loop, and the count of one below is meant for this file
        // alone.
        prompts().clear();
        VlmSurvey survey(prompts(), opening);
        EXPECT_FALSE(survey.Initialize(file));
        EXPECT_FALSE(survey.DataConnection());
        ASSERT_EQ(prompts().messages().size(), 1) << "only the store's own report";
        EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Database Error"));
    }
    // The list is cleared only at the start of a round, so what it holds here is the message about
    // the missing file, the last one tried.
    EXPECT_TRUE(prompts().messages().at(0).text.contains(QLatin1String("x")));
}

TEST_F(Survey, ADescriptorOpensTheStoreOfTheFactory)
{
    // Without a maker every program but the scanner client gets the wide SQL store; the scanner
    // client gets the one-row-per-answer SQL store.
    EXPECT_NE(dynamic_cast<SQLDataConnection*>(MakeSqlStore(prompts(), {}).get()), nullptr);
    const bool scanner = appData().IsDOZedorid;
    // The flag is set for this single call and put back before the result is checked, so that a
    // failed check cannot leave it on.
    appData().IsDOZedorid = true;
    const std::unique_ptr<IDataConnection> scannerStore = MakeSqlStore(prompts(), {});
    appData().IsDOZedorid = scanner;
    EXPECT_NE(dynamic_cast<DeepSqlConnection*>(scannerStore.get()), nullptr);
    EXPECT_TRUE(prompts().messages().isEmpty());

    // The maker's store gets the descriptor whole.
    const QString deep = deepFile(QStringLiteral("server.mdb"));
    int made = 0;
    prompts().clear();
    // A file store takes the place of the SQL store. It finds no file under the descriptor's text,
    // so Initialize fails, and its message quotes the location it was given, bars included.
    VlmSurvey survey(prompts(), opening, {}, [&]() -> std::unique_ptr<IDataConnection> {
        ++made;
        return std::make_unique<DeepJetConnection>(prompts(), ModelTest::testServices());
    });
    EXPECT_FALSE(survey.Initialize(QStringLiteral("Sales|CORP\\anna|pw")));
    // The maker is called once, and only because the location was taken for a descriptor in spite
    // of its backslash.
    EXPECT_EQ(made, 1);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().messages().at(0).text.contains(QLatin1String("Sales|CORP\\anna|pw")));
}

TEST_F(Survey, TheQuestionnaireFileIsBesideTheDatabaseOrAsked)
{
    QList<QStringList> asked;
    QString answer = path(QStringLiteral("chosen.que"));
    // The answer is captured by reference, so assigning it later changes what the dialog would
    // return next.
    opening->chooseRecent = [&](const QString& kind, const QString& extension, const QString& title) {
        asked.append({ kind, extension, title });
        return answer;
    };
    const QString database = deepFile(QStringLiteral("survey.mdb"));
    // Same folder and base name as survey.mdb, with the extension .que: this is where the survey
    // looks before it asks.
    TestEnv::writeBytes(path(QStringLiteral("survey.que")), "<?xml version=\"1.0\"?>");
    {
        VlmSurvey survey(prompts(), opening);
        ASSERT_TRUE(survey.Initialize(database));
        EXPECT_EQ(survey.QueFilepath(), path(QStringLiteral("survey.que")));
        EXPECT_TRUE(asked.isEmpty());
    }
    // With the neighbouring file gone, a new survey on the same database has to ask. The chosen
    // file is never written, so the answer is taken without the file existing.
    QFile::remove(path(QStringLiteral("survey.que")));
    VlmSurvey survey(prompts(), opening);
    ASSERT_TRUE(survey.Initialize(database));
    EXPECT_EQ(survey.QueFilepath(), answer);
    EXPECT_EQ(asked, (QList<QStringList> { { "Questionnaire", "que", "Specify The Questionnaire" } }));
    EXPECT_EQ(survey.GetQuestionnaire()->QueFilepath, answer) << "the answer is kept";
    answer = QStringLiteral("other.que");
    // A second question would now return "other.que". The first answer comes back from the
    // questionnaire's QueFilepath, and the count of questions stays at one.
    EXPECT_EQ(survey.QueFilepath(), path(QStringLiteral("chosen.que")));
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
