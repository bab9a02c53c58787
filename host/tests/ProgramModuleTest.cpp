// A module of the program's own: loaded from the program's folder or the path a test names, its
// entries found by name, and every way it can fail told in the user's words with the file's path.
#include "host/ProgramModule.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A module the build puts beside the test programs (the thesaurus's).
const QString kBuiltModule = QStringLiteral("libquorvexthesaurus.so");

TEST(ProgramModule, IsFoundInTheProgramsFolderUnlessATestNamesAnother)
{
    EXPECT_EQ(ProgramModule(kBuiltModule, QStringLiteral("The thesaurus")).path(),
        QCoreApplication::applicationDirPath() + u'/' + kBuiltModule);
    EXPECT_EQ(ProgramModule(kBuiltModule, QStringLiteral("The thesaurus"), QStringLiteral("/elsewhere/lib.so")).path(),
        QStringLiteral("/elsewhere/lib.so"));
}

TEST(ProgramModule, LoadsOnceAndTellsWhyItCannotServe)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("modules"));
    TestEnv::writeBytes(dir + QStringLiteral("/notalibrary.so"), "just text");
    const QString built = QCoreApplication::applicationDirPath() + u'/' + kBuiltModule;
    struct Case {
        const char* name;
        QString path;
        const char* entry;
        bool loads;
        bool found;
        QString reason; // how the problem ends; "" where the loader's own words end it
    };
    const Case cases[] = {
        { "missing file", dir + QStringLiteral("/libquorvexmissing.so"), "quorvex_thesaurus_open", false, false,
            QStringLiteral("the file is missing; reinstalling the program brings it back.") },
        { "not a library", dir + QStringLiteral("/notalibrary.so"), "quorvex_thesaurus_open", false, false, QString() },
        { "entry missing", built, "quorvex_no_such_entry", true, false,
            QStringLiteral("it has no entry quorvex_no_such_entry.") },
        { "entry found", built, "quorvex_thesaurus_open", true, true, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramModule module(kBuiltModule, QStringLiteral("The thesaurus"), c.path);
        EXPECT_EQ(module.problem(), QString()) << "nothing is tried before the first use";
        // Asked twice: the first answer stays.
        for (int use = 0; use < 2; ++use) {
            EXPECT_EQ(module.entry(c.entry) != nullptr, c.found);
            EXPECT_EQ(module.load(), c.loads);
        }
        const QString problem = module.problem();
        if (c.found) {
            EXPECT_EQ(problem, QString());
            continue;
        }
        const QString start = QLatin1String("The thesaurus could not be loaded (") + c.path + QLatin1String("): ");
        EXPECT_TRUE(problem.startsWith(start)) << problem.toStdString();
        EXPECT_GT(problem.size(), start.size()) << "a reason follows";
        if (!c.reason.isEmpty())
            EXPECT_EQ(problem, start + c.reason);
        else
            EXPECT_FALSE(problem.endsWith(QLatin1String("reinstalling the program brings it back.")))
                << "the file is there: the loader says what is wrong with it";
    }
}

// A file that could not be loaded is not tried again, even once a good one stands in its place:
// the module's users ask at every use, and the file is read once.
TEST(ProgramModule, AFileThatCouldNotBeLoadedIsNotTriedAgain)
{
    const QString path = TestEnv::freshDir(QStringLiteral("modules")) + u'/' + kBuiltModule;
    ProgramModule module(kBuiltModule, QStringLiteral("The thesaurus"), path);
    EXPECT_EQ(module.entry("quorvex_thesaurus_open"), nullptr);
    const QString missing = module.problem();
    TestEnv::writeBytes(path, TestEnv::readBytes(QCoreApplication::applicationDirPath() + u'/' + kBuiltModule));
    EXPECT_EQ(module.entry("quorvex_thesaurus_open"), nullptr);
    EXPECT_FALSE(module.load());
    EXPECT_EQ(module.problem(), missing);
}

// A failure its user finds once the module served keeps the same words.
TEST(ProgramModule, AFailureFoundAfterLoadingIsWordedAsTheOthers)
{
    const QString built = QCoreApplication::applicationDirPath() + u'/' + kBuiltModule;
    ProgramModule module(kBuiltModule, QStringLiteral("The charts"), built);
    ASSERT_TRUE(module.load());
    module.fail(QStringLiteral("it made no engine."));
    EXPECT_EQ(module.problem(), QLatin1String("The charts could not be loaded (") + built + "): it made no engine.");
}

} // namespace
