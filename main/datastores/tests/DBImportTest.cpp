// The record import from files into real response databases: one table of small files (tab- and
// comma-separated, plain text judged by its content, mail archives with either line end, the
// separator character 255, plain-text survey replies, name=value replies), each checked against
// the records the store then holds and what the user was told; a record refused in the middle of
// a file in both file stores; Cancel ending the whole run.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "datastores/DBImport.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "files/AppProperties.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "model/Questionnaire.h"
#include "questions/QEssay.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "websettings/WebProperties.h"

#include <deque>
#include <optional>
#include <vector>

#include "ImportTestSupport.h"

namespace {

TEST_F(Import, FilesBecomeRecordsByTheirKind)
{
    // clang-format off
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList records;
        QStringList messages; // the start of every message shown
        std::optional<PromptAnswer> answer = std::nullopt;
    } cases[] = {
        { "short.tsv", "Q1\tQ2\tQ3\r\na\tb\r\nc\td\r\ne\tf\tg\r\nh\ti\r\n",
          { "Q1=a|Q2=b    c|Q3=d", "Q1=e|Q2=f|Q3=g" },
          { "The end of " } },                                  // the short last line is reported
        { "quoted.csv", "1,2,3,5,7\n\"x, y\",plain,\"say ''hi''\",2,z\n",
          { "Q1=x, y|Q2=plain|Q3=say \"hi\"|Q7=z|Q5=2" }, {} },  // the older form: '' for "
        { "rfc.csv", "Q1,Q2\r\n\"He said \"\"hi\"\"\",\"it''s\"\r\n",
          { "Q1=He said \"hi\"|Q2=it''s" }, {} },             // RFC 4180: "" for ", '' kept
        { "jack.csv", "Q1,Q2,Q3\r\n\"John \"\"Jack\"\"\",\"Lee, Ann\",\"one\r\ntwo\"\r\n",
          { "Q1=John \"Jack\"|Q2=Lee, Ann|Q3=one\r\ntwo" }, {} },  // a quoted line break is kept
        { "jack.tsv", "Q1\tQ2\tQ3\r\n\"John \"\"Jack\"\"\"\t\"Lee, Ann\"\t\"one\ntwo\"\r\n",
          { "Q1=John \"Jack\"|Q2=Lee, Ann|Q3=one\ntwo" }, {} },
        { "late.tsv", "Q1\tQ2\r\n\xe9\t\"He said \"\"hi\"\"\"\r\n",
          { "Q1=\u00e9|Q2=He said \"hi\"" }, {} },            // a quote after Windows-1252 text
        { "inner.tsv", "Q1\tQ2\r\nIt was \"great\", really\tb\r\n",
          { "Q1=It was \"great\", really|Q2=b" }, {} },        // a quote inside the text is text
        { "five.txt", "Q1\tQ2\tQ3\tQ5\tQ7\t\n1\t2\t3\t4\t5\t\n",
          { "Q1=1|Q2=2|Q3=3|Q7=5|Q5=4" }, {} },                // 5 and 5 tabs: tab-separated
        { "six.txt", "Q1\tQ2\tQ3\tQ5\tQ7\t\n1\t2\t3\t4\t5\t\t\n",
          {}, {} },                                            // 5 and 6: one message without answers
        { "gap.tsv", "Q1\t\tQ3\nA\tskipped\tC\n", { "Q1=A|Q3=C" }, {} },
        { "toomany.tsv", "Q1\tQ2\nfirst\tone\nx\ty\tz\nlast\tone\n",
          { "Q1=first|Q2=one" }, { "Mismatched Headers in " } },
        { "crlf.3ma", "Q1=one\r\nQ2=two\r\n-- End --\r\nQ1=three\r\n",
          { "Q1=one|Q2=two", "Q1=three" }, {} },
        { "lf.3ma", "Q1=one\nQ2=two\n-- End --\nQ1=three\n", { "Q1=one|Q2=two", "Q1=three" }, {} },
        { "ff.3ma", "Q1=one\r\n\xff\r\nQ1=two\r\n\xff\r\n", { "Q1=one", "Q1=two" }, {} },
        { "reply.txt", "Q. 7\r\n[ 42 ]\r\nQ. 3 How old are you?\r\n[ 17 ]\r\n",
          { "Q7=42" }, {} },                                   // "Q. 3 How ..." marks nothing
        { "pairs.3ma", "> Q1 = 2\r\nmore text\r\nQ5 = 4 'Very good\r\nQ2= x 'quoted\r\n",
          { "Q1=2    more text|Q2=x 'quoted|Q5=4" }, {} },
        { "numeric.3ma", "Q5 = 1\r\n2\r\nQ1 = x\r\n", { "Q1=x" }, {} },  // "1    2" is no choice
        { "twice.tsv", "Q1\tQ2\tQ1\nfirst\tb\tsecond\n", { "Q1=first|Q2=b" }, {} },
        { "notes.doc", "Q1=a\r\n", {}, { "Unrecognized File Format " }, PromptAnswer::Yes },
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(name.toStdString());
        openSurvey(name);
        TestEnv::writeBytes(path(name), c.bytes);
        prompts().clear();
        if (c.answer)
            prompts().queueAnswer(*c.answer);
        TestEnv::clearDiagnostics();
        choose({ path(name) });
        ScriptedProgress progress;
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromFiles);
        EXPECT_EQ(records(), c.records);
        QStringList shown;
        for (const PromptMessage& m : prompts().messages())
            shown.append(m.text);
        ASSERT_EQ(shown.size(), c.messages.size()) << shown.join(u'\n').toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown.at(i).startsWith(c.messages.at(i))) << shown.at(i).toStdString();
        EXPECT_FALSE(progress.visible()) << "the progress window is hidden at the end";
        if (name == QLatin1String("twice.tsv")) {
            EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("AddToRecord")));
        }
    }
}

TEST_F(Import, AnAnswerIsStoredUnderItsFieldAsItsQuestionConvertsIt)
{
    openSurvey(QStringLiteral("answers"));
    // clang-format off
    const struct { const char* setting; const char* name; const char* value; const char* key; const char* stored; const char* after; } cases[] = {
        { "NO",  "5",              "4 'Very good",  "Q5", "4", "Q5" },
        { "NO",  "Q5",             "x 'label",      "Q5", "", "Q5" },          // a choice keeps numeric codes only
        { "NO",  "Q1",             "x 'label",      "Q1", "x 'label", "Q1" },
        { "NO",  "q1",             "a",             nullptr, nullptr, "q1" },   // "Qq1": no such question
        { "yes", "time-submitted", "2026-12-01",    "time_submitted", "2026-12-01", "time-submitted" },
        { "NO",  "time-submitted", "2026-12-01",    nullptr, nullptr, "time-submitted" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        appProperties().SetValue(
            QStringLiteral("Enterprise"), QStringLiteral("Import time_submitted"), QString::fromLatin1(c.setting));
        DBImport import(prompts(), importHooks);
        import.Survey = &*survey;
        FieldDictionary record(FieldDictionary::CompareMode::Text);
        QString name = QString::fromLatin1(c.name);
        import.AddToRecord(record, name, QString::fromLatin1(c.value));
        EXPECT_EQ(name, QString::fromLatin1(c.after));
        if (!c.key) {
            EXPECT_EQ(record.Count(), 0);
            continue;
        }
        ASSERT_EQ(record.Keys(), QStringList({ QString::fromLatin1(c.key) }));
        EXPECT_EQ(record.Items().at(0), QString::fromLatin1(c.stored));
    }
    appProperties().SetValue(
        QStringLiteral("Enterprise"), QStringLiteral("Import time_submitted"), QStringLiteral("NO"));

    // A message of two "]", one ")" and one "=" is a text-survey reply; with three "=" name=value.
    DBImport import(prompts(), importHooks);
    import.Survey = &*survey;
    FieldDictionary reply(FieldDictionary::CompareMode::Text);
    EXPECT_TRUE(import.AddMessage(QStringLiteral("Q. 7\r\n[ 9 ] ) Q1=x\r\n[ ]\r\n"), reply));
    EXPECT_EQ(reply.Keys(), QStringList({ QStringLiteral("Q7") }));
    FieldDictionary pairs(FieldDictionary::CompareMode::Text);
    EXPECT_TRUE(import.AddMessage(QStringLiteral("Q1=x ]\r\nQ2=y ]\r\nQ3=z )\r\n"), pairs));
    EXPECT_EQ(pairs.Keys(), QStringList({ QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3") }));
}

TEST_F(Import, TextIsReadAsUtf8OrElseAsWindows1252)
{
    openSurvey(QStringLiteral("codes"));
    const QString word = QStringLiteral("Caf\u00e9 \u20ac");
    TestEnv::writeBytes(path(QStringLiteral("utf8.tsv")), "Q1\n" + word.toUtf8() + "\n");
    TestEnv::writeBytes(path(QStringLiteral("cp1252.tsv")), "Q1\n" + Win1252::encode(word) + "\n");
    choose({ path(QStringLiteral("utf8.tsv")), path(QStringLiteral("cp1252.tsv")) });
    DBImport import(prompts(), importHooks);
    import.AddRecords(*survey, DBImport::FromFiles);
    EXPECT_EQ(records(), QStringList({ QStringLiteral("Q1=") + word, QStringLiteral("Q1=") + word }));
}

TEST_F(Import, TabSeparatedValuesReachTheStoreAsItsColumnsTakeThem)
{
    // Q1 is an essay (a text column), Q5 a choice (a number column).
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList records;
        bool refused = false; // the store refused a record, which ends the file
    };
    // clang-format off
    std::vector<Case> cases = {
        { "bom.tsv", "\xEF\xBB\xBFQ1\tQ5\r\nfirst\t2\r\n", { "Q1=first|Q5=2" } },
        { "cr.tsv", "Q1\tQ5\rfirst\t2\rsecond\t3", { "Q1=first|Q5=2", "Q1=second|Q5=3" } },
        { "repeated.tsv", "Q1\tQ5\nCaf\xC3\xA9\t1\nCaf\xC3\xA9\t1\nth\xC3\xA9\t4 'Often\n\t\n",
          { "Q1=Caf\u00e9|Q5=1", "Q1=Caf\u00e9|Q5=1", "Q1=th\u00e9|Q5=4", "" } },
        { "quoted.tsv", "Q1\tQ5\n  \"a\"  \t 3 \n\"''b''\"\t\"2\"\n",
          { "Q1=\"a\"|Q5=3", "Q1=\"b\"|Q5=2" } },
        { "toobig.tsv", "Q1\tQ5\nfirst\t2\nsecond\t99999999999999999999\nthird\t3\n",
          { "Q1=first|Q5=2" }, true },
        { "toobig-again.tsv", "Q1\tQ5\nfirst\t99999999999999999999\n", {}, true },
        // A header that names no column, with and without a byte-order mark: the same either way.
        { "no-names.tsv", QByteArray("\r\n\0\0\x01\n", 6), {} },
        { "no-names-bom.tsv", QByteArray("\xEF\xBB\xBF\r\n\0\0\x01\n", 9), {} },
    };
    // clang-format on
    // A line with fewer fields than the header goes on in the next one: the white space at the
    // break goes (blanks, a no-break space in UTF-8 and in Windows-1252) and four blanks stand
    // for it. A UTF-8 file the same again behind a byte-order mark, which takes it another way.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* record;
        bool utf8 = true;
    } broken[] = {
        { "broken", "Q1\tQ5\nfirst \n  second\t2\n", "Q1=first    second|Q5=2" },
        { "broken-nbsp", "Q1\tQ5\nfirst\xC2\xA0\n\xC2\xA0second\t2\n", "Q1=first    second|Q5=2" },
        { "broken-1252",
            "Q1\tQ5\nfirst\xA0\n\xA0"
            "caf\xE9\t2\n",
            "Q1=first    caf\u00e9|Q5=2", false },
        { "broken-thrice", "Q1\tQ5\na \n   \n b \n\t3\n", "Q1=a    b|Q5=3" },
    };
    std::deque<QByteArray> brokenNames;
    for (const auto& b : broken) {
        for (const bool mark : { false, true }) {
            if (mark && !b.utf8)
                continue;
            const QByteArray& name = brokenNames.emplace_back(QByteArray(b.name) + (mark ? "-bom.tsv" : ".tsv"));
            cases.push_back({ name.constData(), (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + b.bytes,
                { QString::fromUtf8(b.record) } });
        }
    }
    // Files longer than the import reads at once (a megabyte): a line end, a character and a line
    // across the place where one read ends and the next begins.
    const qsizetype piece = qsizetype(1) << 20;
    const QByteArray head = "Q1\tQ5\r\n";
    auto across = [&](const char* name, const QByteArray& text, const QByteArray& end) {
        cases.push_back({ name, head + text + "\t2" + end + "second\t3" + end,
            { QStringLiteral("Q1=") + QString::fromUtf8(text) + QStringLiteral("|Q5=2"),
                QStringLiteral("Q1=second|Q5=3") } });
    };
    const QByteArray beforeEnd(piece - 1 - head.size() - 2, 'a'); // the line's end begins last in the read
    across("crlf-across.tsv", beforeEnd, "\r\n");
    across("cr-across.tsv", beforeEnd, "\r");
    across("character-across.tsv", QByteArray(piece - 1 - head.size(), 'a') + "\xC3\xA9", "\n");
    across("long-line.tsv", QByteArray(3 * piece, 'b'), "\n");
    // The same in the wide store and in the store of one row per answer.
    for (const bool deep : { false, true }) {
        const QString prefix = deep ? QStringLiteral("deep-") : QString();
        const QString refusal
            = deep ? QStringLiteral("DeepJetConnection.AddRecord") : QStringLiteral("JetDataConnection.AddRecord");
        for (const auto& c : cases) {
            // The store of one row per answer keeps a number of any size: it refuses none of
            // these (its refusals: ARefusedRecordLeavesNothingOfItAndKeepsTheOnesBefore).
            if (deep && c.refused)
                continue;
            const QString name = prefix + QString::fromLatin1(c.name);
            SCOPED_TRACE(name.toStdString());
            openSurvey(name, deep);
            TestEnv::writeBytes(path(name), c.bytes);
            TestEnv::clearDiagnostics();
            choose({ path(name) });
            DBImport import(prompts(), importHooks);
            import.AddRecords(*survey, DBImport::FromFiles);
            EXPECT_EQ(records(), c.records);
            EXPECT_EQ(import.RecordsAdded(), c.records.size());
            EXPECT_EQ(TestEnv::diagnostics().contains(refusal), c.refused) << TestEnv::diagnostics().toStdString();
        }

        // More distinct texts in a column than the import keeps converted: every record has its
        // own; the columns in the questionnaire's order and not.
        for (const bool inOrder : { false, true }) {
            const QString name = prefix + (inOrder ? QStringLiteral("many-in-order") : QStringLiteral("many"));
            SCOPED_TRACE(name.toStdString());
            openSurvey(name, deep);
            QByteArray many = inOrder ? "Q1\tQ5\n" : "Q5\tQ1\n";
            for (int r = 0; r < 3000; ++r) {
                const QByteArray choice = QByteArray::number(r % 4 + 1);
                const QByteArray text = "r" + QByteArray::number(r);
                many += (inOrder ? text + "\t" + choice : choice + "\t" + text) + "\n";
            }
            TestEnv::writeBytes(path(name + QStringLiteral(".tsv")), many);
            choose({ path(name + QStringLiteral(".tsv")) });
            DBImport import(prompts(), importHooks);
            import.AddRecords(*survey, DBImport::FromFiles);
            const QStringList stored = records();
            ASSERT_EQ(stored.size(), 3000);
            for (const int r : { 0, 1023, 1024, 1025, 2999 })
                EXPECT_EQ(stored.at(r), QStringLiteral("Q1=r%1|Q5=%2").arg(r).arg(r % 4 + 1));
        }
    }
}

// A tab-separated file gives the same records and tells the same whether it reaches the store
// by position (the quick way) or record table by record table (the general way), in both file
// stores. Q1, Q2, Q3 are essays (text columns), Q5 a choice (a number column).
TEST_F(Import, TheQuickWayAndTheGeneralWayGiveTheSameRecords)
{
    const QByteArray longText(300000, 'L');
    // clang-format off
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList records;
        QStringList messages; // "@" stands for the file's path
    } cases[] = {
        { "plain.tsv", "Q1\tQ5\tQ2\r\nfirst\t2\tx\r\nsecond\t 4 'Never \t\r\n",
          { "Q1=first|Q2=x|Q5=2", "Q1=second|Q5=4" }, {} },
        { "quoting.tsv", "Q1\tQ2\tQ3\nsay ''hi''\tIt was \"great\"\t''\nx''\t \t y\" \n",
          { "Q1=say \"hi\"|Q2=It was \"great\"|Q3=\"", "Q1=x\"|Q3=y\"" }, {} },  // '' a double quote
        { "empty.tsv", "Q1\tQ2\tQ3\n\t\t\na\t\tc\n \t \t \n", { "", "Q1=a|Q3=c", "" }, {} },
        { "not-numbers.tsv", "Q1\tQ5\na\tx\nb\t9\nc\tthree 'Maybe\nd\t3\n",
          { "Q1=a", "Q1=b|Q5=9", "Q1=c", "Q1=d|Q5=3" }, {} },      // a choice keeps numbers only
        { "joined.tsv", "Q1\tQ5\tQ2\nfirst \n\n  second\t2\tz\nthird\t\n3\tw\n",
          { "Q1=first    second|Q2=z|Q5=2", "Q1=third|Q2=w|Q5=3" }, {} },
        { "left-over.tsv", "Q1\tQ5\na\t1\nleft\nover \n",
          { "Q1=a|Q5=1" },
          { "The end of @ has fewer fields than its header, so it was not added as a record:\r\nleft    over" } },
        { "too-many.tsv", "Q1\tQ5\na\t1\nb\t2\textra\nc\t3\n",
          { "Q1=a|Q5=1" }, { "Mismatched Headers in @" } },
        { "joined-too-many.tsv", "Q1\tQ5\na\t1\nab\n\tc\td\ne\t2\n",
          { "Q1=a|Q5=1" }, { "Mismatched Headers in @" } },
        { "names.tsv", "Q1\t\tQ9\tq2\t Q3 \na\tb\tc\td\te\n", { "Q1=a|Q3=e" }, {} },  // "Qq2" is no question
        { "cp1252.tsv", "Q1\tQ2\r\nCaf\xe9\t\x80 5\r\n", { "Q1=Caf\u00e9|Q2=\u20ac 5" }, {} },
        { "utf8.tsv", "Q1\tQ2\r\nCaf\xc3\xa9\t\xe2\x82\xac 5\r\n", { "Q1=Caf\u00e9|Q2=\u20ac 5" }, {} },
        { "long.tsv", "Q2\tQ1\nshort\t" + longText + "\n",
          { "Q1=" + QString::fromLatin1(longText) + "|Q2=short" }, {} },
    };
    // clang-format on
    for (const bool deep : { false, true }) {
        for (const auto& c : cases) {
            const QString file = QString::fromLatin1(c.name);
            TestEnv::writeBytes(path(file), c.bytes);
            QStringList expected;
            for (const QString& m : c.messages)
                expected.append(QString(m).replace(u'@', path(file)));
            for (const bool byPosition : { true, false }) {
                const QString name = (deep ? QStringLiteral("deep-") : QString())
                    + (byPosition ? QStringLiteral("quick-") : QString()) + file;
                SCOPED_TRACE(name.toStdString());
                openSurvey(name, deep);
                prompts().clear();
                DBImport import(prompts(), importHooks);
                import.ByPosition = byPosition;
                import.Survey = &*survey;
                import.AddFileSeperated(path(file), true);
                EXPECT_EQ(records(), c.records);
                EXPECT_EQ(import.RecordsAdded(), c.records.size());
                QStringList shown;
                for (const PromptMessage& m : prompts().messages())
                    shown.append(m.text);
                EXPECT_EQ(shown, expected);
            }
        }
    }
}

TEST_F(Import, AnUnknownKindAnsweredNoEndsTheRunAndCancelEndsItToo)
{
    openSurvey(QStringLiteral("stop"));
    TestEnv::writeBytes(path(QStringLiteral("a.tsv")), "Q1\none\n");
    TestEnv::writeBytes(path(QStringLiteral("b.eml")), "Q1=two\n");
    TestEnv::writeBytes(path(QStringLiteral("c.tsv")), "Q1\nthree\n");
    choose({ path(QStringLiteral("a.tsv")), path(QStringLiteral("b.eml")), path(QStringLiteral("c.tsv")) });
    prompts().queueAnswer(PromptAnswer::No);
    {
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromFiles);
    }
    EXPECT_EQ(records(), QStringList({ QStringLiteral("Q1=one") }));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        QStringLiteral("Unrecognized File Format ") + path(QStringLiteral("b.eml"))
            + QStringLiteral("\r\nContinue Processing Files?"));
    EXPECT_EQ(prompts().messages().at(0).buttons, PromptButtons::YesNo);

    // Cancel during the first file: it keeps the records done, and neither the next delimited
    // file nor the mail archive after it adds anything.
    openSurvey(QStringLiteral("cancel"));
    TestEnv::writeBytes(path(QStringLiteral("long.tsv")), "Q1\nr1\nr2\nr3\nr4\nr5\nr6\n");
    TestEnv::writeBytes(path(QStringLiteral("m.3ma")), "Q1=mail\r\n-- End --\r\n");
    choose({ path(QStringLiteral("long.tsv")), path(QStringLiteral("c.tsv")), path(QStringLiteral("m.3ma")) });
    ScriptedProgress progress;
    progress.cancelAfter(3);
    DBImport import(prompts(), importHooks);
    import.AddRecords(*survey, DBImport::FromFiles);
    EXPECT_TRUE(import.Cancelled());
    ASSERT_EQ(progress.openings().size(), 1) << "one progress window for the whole run";
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Adding files to the Database."));
    EXPECT_FALSE(progress.visible());
    EXPECT_EQ(records(), QStringList({ QStringLiteral("Q1=r1"), QStringLiteral("Q1=r2") }));

    // Cancelling the file dialog shows nothing.
    prompts().clear();
    DBImport::Hooks hooks;
    hooks.multiFileOpen = [](const QString&, const QString&, const QString&) {
        return std::optional<CoreCollection>(CoreCollection());
    };
    importHooks = hooks;
    ScriptedProgress none;
    DBImport nothing(prompts(), importHooks);
    nothing.AddRecords(*survey, DBImport::FromFiles);
    EXPECT_TRUE(none.openings().isEmpty());
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// The run's question goes to the prompter its caller handed it, not to the one the program
// installed; the answer given there decides the run.
TEST_F(Import, TheRunAsksThePrompterItWasHandedNotTheInstalledOne)
{
    openSurvey(QStringLiteral("handed"));
    TestEnv::writeBytes(path(QStringLiteral("b.eml")), "Q1=two\n");
    TestEnv::writeBytes(path(QStringLiteral("c.tsv")), "Q1\nthree\n");
    choose({ path(QStringLiteral("b.eml")), path(QStringLiteral("c.tsv")) });
    ScriptedPrompter handed;
    handed.queueAnswer(PromptAnswer::Yes);
    ScriptedPrompter installed; // made last, so the one installed
    {
        DBImport import(handed, importHooks);
        import.AddRecords(*survey, DBImport::FromFiles);
    }
    ASSERT_EQ(handed.messages().size(), 1);
    EXPECT_EQ(handed.messages().at(0).buttons, PromptButtons::YesNo);
    EXPECT_TRUE(installed.messages().isEmpty());
    EXPECT_EQ(records(), QStringList({ QStringLiteral("Q1=three") }));
}

TEST_F(Import, ARefusedRecordLeavesNothingOfItAndKeepsTheOnesBefore)
{
    for (const bool deep : { false, true }) {
        SCOPED_TRACE(deep ? "one row per answer" : "wide");
        openSurvey(deep ? QStringLiteral("deep") : QStringLiteral("wide"), deep);
        {
            DbConnection db;
            db.openFile(survey->DataConnection()->DataSource(), false);
            db.execute(deep ? QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VlmResponseData WHEN "
                                             "NEW.text_value = 'refuse' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            : QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Answers0 WHEN NEW.Q3 = 'refuse' "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        TestEnv::writeBytes(
            path(QStringLiteral("refused.tsv")), "Q1\tQ2\tQ3\none\ta\tb\ntwo\tc\trefuse\nthree\td\te\n");
        TestEnv::writeBytes(
            path(QStringLiteral("after.3ma")), "Q1=four\r\n-- End --\r\nQ1=x\r\nQ3=refuse\r\n-- End --\r\nQ1=five\r\n");
        choose({ path(QStringLiteral("refused.tsv")), path(QStringLiteral("after.3ma")) });
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromFiles);
        EXPECT_EQ(records(), QStringList({ QStringLiteral("Q1=one|Q2=a|Q3=b"), QStringLiteral("Q1=four") }));
        EXPECT_EQ(import.RecordsAdded(), 2);
        DbConnection db;
        db.openFile(survey->DataConnection()->DataSource(), false);
        const QString count = deep
            ? QStringLiteral("SELECT COUNT(*) FROM VlmResponseData WHERE text_value IN ('two', 'c', 'x')")
            : QStringLiteral("SELECT COUNT(*) FROM Answers0 WHERE Q1 IN ('two', 'x')");
        EXPECT_EQ(StoreTest::rowsOf(db, count), QList<QStringList>({ { QStringLiteral("0") } }))
            << "no value of a refused record stays";
    }
}

TEST_F(Import, APanelTableTakesNoRecords)
{
    openSurvey(QStringLiteral("panel"));
    doc().Properties()->SurveyType = WebProperties::SurveyMasterPanel;
    doc().Properties()->StoreToTable = true;
    int asked = 0;
    DBImport::Hooks hooks;
    hooks.multiFileOpen = [&](const QString&, const QString&, const QString&) {
        ++asked;
        return std::optional<CoreCollection>(CoreCollection());
    };
    importHooks = hooks;
    DBImport import(prompts(), importHooks);
    import.AddRecords(*survey, DBImport::FromFiles);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        QStringLiteral("Can not insert records into a table restricted to panel users."));
}

} // namespace
