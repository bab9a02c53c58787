// The SPSS layer's files read back by ReadStat's own parser: dictionary and values as written,
// the naming rules, the order of calls, the cuts on character boundaries, cases that go to the
// file as they are committed, files that are written whole or not at all, and a library that
// cannot be loaded.
#include "SavReader.h"

#include "host/spss/SpssFile.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace SavTest;

namespace {

// Each caller names a folder of its own, so no two tests share a data.sav.
QString savIn(const QString& folder)
{
    return TestEnv::freshDir(folder) + QLatin1String("/data.sav");
}

// An open file with one numeric variable N and one string variable S of width 8, committed.
int32_t committedFile(const QString& path)
{
    // EXPECT is used because ASSERT needs a function returning void. After a failed step the
    // helper therefore goes on and still returns h, and the caller's next calls fail in turn.
    int32_t h = 0;
    EXPECT_EQ(spssOpenWrite(path, h), SpssOk);
    EXPECT_EQ(spssSetVarName(h, QStringLiteral("N"), 0), SpssOk);
    EXPECT_EQ(spssSetVarName(h, QStringLiteral("S"), 8), SpssOk);
    EXPECT_EQ(spssCommitHeader(h), SpssOk);
    return h;
}

// The library a test names is put back after every test.
const bool kLibraryRestored = TestEnv::restoredAfterEveryTest([] {
    // There is no call that just reads the library's name, so an empty one is set to get the
    // current pair back, and that pair is set again at once. The returned function holds its own
    // copy of it.
    const std::pair<QString, int> library = spssSetLibrary(QString(), 0);
    spssSetLibrary(library.first, library.second);
    return [library] { spssSetLibrary(library.first, library.second); };
});

// NaN is unequal to itself, so EXPECT_EQ cannot test for it. The type is checked first because a
// text such as "nan" would also convert to NaN, and a cell that was never filled must not pass as
// system-missing.
bool isSysmis(const QVariant& v)
{
    return v.typeId() == QMetaType::Double && std::isnan(v.toDouble());
}

} // namespace

// Writes four variables and three cases: one with values, one that sets just the string, and one
// given NaN. A fourth case is begun but not committed. Q4 never gets a value, so it shows what an
// untouched number becomes.
TEST(SpssFile, DictionaryAndValuesReadBackAsWritten)
{
    const QString path = savIn(QStringLiteral("roundtrip"));
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q1"), 0), SpssOk);
    // The lower-case name is deliberate: the label must reach Q1, since names are looked up
    // without regard to letter case. The non-ASCII text checks the UTF-8 path as well.
    ASSERT_EQ(spssSetVarLabel(h, QStringLiteral("q1"), QStringLiteral("Größe – how tall?")), SpssOk);
    ASSERT_EQ(spssSetVarPrintFormat(h, QStringLiteral("Q1"), SpssFormatF, 0, 8), SpssOk);
    // With form 1 just v1 counts. The two zeros must not turn up as missing values, which the
    // comparison with a list of one number checks below.
    ASSERT_EQ(spssSetVarNMissingValues(h, QStringLiteral("Q1"), 1, 99999999, 0, 0), SpssOk);
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("Q1"), 1, QStringLiteral("Small")), SpssOk);
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("Q1"), -2, QStringLiteral("Refused")), SpssOk);
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("Q1"), 1, QStringLiteral("Short")), SpssOk); // replaces
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q2"), 255), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q3"), 0), SpssOk);
    // Form -3 takes the range from v1 and v2 and the single value from v3: 90..99 and -1. They are
    // read back in that order.
    ASSERT_EQ(spssSetVarNMissingValues(h, QStringLiteral("Q3"), -3, 90, 99, -1), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("Q4"), 0), SpssOk);
    ASSERT_EQ(spssSetVarNMissingValues(h, QStringLiteral("Q4"), 3, 7, 8, 9), SpssOk);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);

    double q1 = -1, q2 = -1, q3 = -1;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("Q1"), q1), SpssOk);
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("q2"), q2), SpssOk);
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("Q3"), q3), SpssOk);
    // The 254 letters take 254 bytes and é needs two more, one over the 255 allowed. The cut drops
    // é and all that follows it, leaving the 254 letters.
    const QString longText = QString(254, u'a') + QStringLiteral("é and more"); // é would end at byte 256
    ASSERT_EQ(spssSetValueNumeric(h, q1, 2.5), SpssOk);
    ASSERT_EQ(spssSetValueChar(h, q2, longText), SpssOk);
    ASSERT_EQ(spssSetValueNumeric(h, q3, 95), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    // The second case sets only Q2: the numbers stay system-missing, not last case's values.
    ASSERT_EQ(spssSetValueChar(h, q2, QStringLiteral("naïve ✓")), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    // NaN is accepted as a value and means system-missing, the same result as not setting the
    // variable at all.
    ASSERT_EQ(spssSetValueNumeric(h, q1, std::nan("")), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    ASSERT_EQ(spssSetValueNumeric(h, q1, 4), SpssOk); // a case never committed is dropped
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.encoding, QStringLiteral("UTF-8"));
    // The names keep the letter case of their definition, whatever case later calls used.
    EXPECT_EQ(f.names(), QStringList({ "Q1", "Q2", "Q3", "Q4" }));
    EXPECT_EQ(f.var(QStringLiteral("Q1")).label, QStringLiteral("Größe – how tall?"));
    EXPECT_EQ(f.var(QStringLiteral("Q1")).format, QStringLiteral("F8.0"));
    EXPECT_EQ(f.var(QStringLiteral("Q1")).missing, QList<double>({ 99999999 }));
    // Two labels remain out of three calls, because the second label for 1 took the place of
    // "Small". Maps are compared, so the order of the labels in the file does not matter.
    EXPECT_EQ(f.valueLabels(QStringLiteral("Q1")), (QMap<double, QString> { { 1, "Short" }, { -2, "Refused" } }));
    EXPECT_FALSE(f.var(QStringLiteral("Q2")).numeric);
    EXPECT_EQ(f.var(QStringLiteral("Q2")).format, QStringLiteral("A255"));
    EXPECT_TRUE(f.var(QStringLiteral("Q2")).missing.isEmpty());
    EXPECT_TRUE(f.var(QStringLiteral("Q3")).missingRange);
    EXPECT_EQ(f.var(QStringLiteral("Q3")).missing, QList<double>({ 90, 99, -1 }));
    EXPECT_EQ(f.var(QStringLiteral("Q4")).missing, QList<double>({ 7, 8, 9 }));

    // An ASSERT, since the lines below index rows 0 to 2 and would throw on a shorter file.
    ASSERT_EQ(f.rows.size(), 3u);
    // This number comes from the file's header and rows.size() from the cases actually met. Both
    // must be 3: the header is settled at the close and must leave out the case that was not
    // committed.
    EXPECT_EQ(f.declaredCases, 3);
    EXPECT_EQ(f.value(0, QStringLiteral("Q1")).toDouble(), 2.5);
    EXPECT_EQ(f.value(0, QStringLiteral("Q2")).toString(), QString(254, u'a'));
    // 95 lies inside the declared missing range 90..99 and still comes back as a number: declaring
    // values missing changes the dictionary, not the data.
    EXPECT_EQ(f.value(0, QStringLiteral("Q3")).toDouble(), 95);
    EXPECT_TRUE(isSysmis(f.value(0, QStringLiteral("Q4"))));
    EXPECT_TRUE(isSysmis(f.value(1, QStringLiteral("Q1"))));
    EXPECT_EQ(f.value(1, QStringLiteral("Q2")).toString(), QStringLiteral("naïve ✓"));
    EXPECT_TRUE(isSysmis(f.value(1, QStringLiteral("Q3"))));
    EXPECT_TRUE(isSysmis(f.value(2, QStringLiteral("Q1"))));
    // A string that was not set is stored as blanks, which read back as an empty text, not as NaN.
    EXPECT_EQ(f.value(2, QStringLiteral("Q2")).toString(), QString());
}

// Both limits count UTF-8 bytes, so the texts are built to have a character straddle them. The
// file has no case at all, which must still give a readable file.
TEST(SpssFile, LabelsAreCutOnCharacterBoundaries)
{
    const QString path = savIn(QStringLiteral("labels"));
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("V"), 0), SpssOk);
    // 127 two-byte characters are 254 bytes; the next one would cross 255.
    ASSERT_EQ(spssSetVarLabel(h, QStringLiteral("V"), QString(130, u'ä')), SpssOk);
    // 59 two-byte characters are 118 bytes; a three-byte one would cross 120.
    ASSERT_EQ(spssSetVarNValueLabel(h, QStringLiteral("V"), 1, QString(59, u'ö') + QStringLiteral("€x")), SpssOk);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.var(QStringLiteral("V")).label, QString(127, u'ä'));
    // After 118 bytes the € would end at byte 121, so it goes. The x behind it would have fitted
    // but goes too: the result is the start of the label, never a text with a gap.
    EXPECT_EQ(f.valueLabels(QStringLiteral("V")).value(1), QString(59, u'ö'));
    EXPECT_TRUE(f.rows.empty());
    EXPECT_EQ(f.declaredCases, 0);
}

// Each table row becomes one case, so the row number is also the case number when reading back.
// The texts end just below, at or beyond 8 bytes: "abcdeé" takes 7 and stays whole, "abcdef✓"
// would take 9 and loses its last character.
TEST(SpssFile, StringValuesAreCutOnCharacterBoundaries)
{
    // Into S, 8 bytes wide: each value as written and as read back.
    const QChar lone(char16_t(0xD800));
    // clang-format off
    const struct { QString value; QString stored; } cases[] = {
        { QStringLiteral("abcdefgh"),          QStringLiteral("abcdefgh") },
        { QStringLiteral("abcdefghij"),        QStringLiteral("abcdefgh") },
        { QStringLiteral("abcdefgé"),          QStringLiteral("abcdefg") },   // é would end at byte 9
        { QStringLiteral("abcdeé"),            QStringLiteral("abcdeé") },
        { QStringLiteral("abcde✓"),            QStringLiteral("abcde✓") },    // three bytes, ends at 8
        { QStringLiteral("abcdef✓"),           QStringLiteral("abcdef") },
        { QStringLiteral("abcd😀x"),           QStringLiteral("abcd😀") },    // four bytes, a surrogate pair
        { QStringLiteral("abcde😀"),           QStringLiteral("abcde") },
        { QStringLiteral("a") + QChar(0) + u'b', QStringLiteral("a b") },       // a NUL would end the text
        { QStringLiteral("ab") + lone + u'c',  QStringLiteral("ab?c") },      // a lone surrogate, as Qt writes it
        { QString(),                           QString() },
    };
    // clang-format on
    const QString path = savIn(QStringLiteral("values"));
    const int32_t h = committedFile(path);
    double s = -1;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("S"), s), SpssOk);
    for (const auto& c : cases) {
        ASSERT_EQ(spssSetValueChar(h, s, c.value), SpssOk);
        ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    }
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    // Equal counts are asserted first so that the loop can index both sides with i.
    ASSERT_EQ(f.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(f.value(i, QStringLiteral("S")).toString(), cases[i].stored) << i;
}

// Guards the lookup against shortcuts based on where a string is held: the same text at another
// address must be found, and a changed text at the same address must not give the earlier answer.
TEST(SpssFile, NamesAreFoundHoweverTheyAreHeldAfterTheCommit)
{
    const QString path = savIn(QStringLiteral("lookups"));
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    for (const char* name : { "Q1", "Q2", "Q10" })
        ASSERT_EQ(spssSetVarName(h, QString::fromLatin1(name), 0), SpssOk);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    // Gives the variable's position, or -1 when the name is not found. Positions start at 0, so -1
    // cannot be mistaken for a variable: Q1 is 0, Q2 is 1 and Q10 is 2.
    const auto handleOf = [&](const QString& name) {
        double v = -1;
        return spssGetVarHandle(h, name, v) == SpssOk ? v : -1.0;
    };
    // The same string asked again and again, as the record loop asks.
    const QString q2 = QStringLiteral("Q2");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(handleOf(q2), 1);
    // Other strings of the same text, another letter case, a longer name sharing the start.
    EXPECT_EQ(handleOf(QString(q2.constData(), q2.size())), 1);
    EXPECT_EQ(handleOf(QStringLiteral("q2")), 1);
    EXPECT_EQ(handleOf(QStringLiteral("Q10")), 2);
    // One string changed in place between calls names the variable of its new text.
    QString name = QStringLiteral("Q1");
    // A QStringLiteral points to constant data. Without its own buffer the string would move to a
    // new one at the first write, and the test would no longer change a text in place.
    name.detach();
    EXPECT_EQ(handleOf(name), 0);
    const QChar* before = name.constData();
    name[1] = u'2';
    // Proves that the text changed while the address stayed. It would also fail if the lookup kept
    // a shared copy of the string, because Qt would then detach on the write.
    ASSERT_EQ(name.constData(), before);
    EXPECT_EQ(handleOf(name), 1);
    // The same buffer now reads "Q3", which no variable has. The answer must be "not found", not
    // the handle found for "Q2" just before.
    name[1] = u'3';
    EXPECT_EQ(handleOf(name), -1);
    // After a failed lookup a defined name must be found again.
    name = QStringLiteral("Q1");
    EXPECT_EQ(handleOf(name), 0);
    ASSERT_EQ(spssDiscardWrite(h), SpssOk);
}

// All rows go into one open dictionary, so their order matters: "q5" is a duplicate because the
// first row defined Q5. "with" and "TOTAL" show that reserved words match in any letter case, but
// just as whole names.
TEST(SpssFile, NamesFollowTheNamingRules)
{
    // clang-format off
    const struct { const char* name; int code; } cases[] = {
        { "Q5",              SpssOk },
        { "Q5Specified_2",   SpssOk },
        { "@x.y#z$",         SpssOk },
        { "Größe",           SpssOk },
        { "q5",              SpssDuplicateName },   // Q5 in another letter case
        { "",                SpssInvalidName },
        { "5Q",              SpssInvalidName },
        { "_Q",              SpssInvalidName },
        { "#scratch",        SpssInvalidName },
        { "$sys",            SpssInvalidName },
        { "Q 5",             SpssInvalidName },
        { "Q-5",             SpssInvalidName },
        { "Q5.",             SpssInvalidName },
        { "with",            SpssInvalidName },
        { "TO",              SpssInvalidName },
        { "TOTAL",           SpssOk },
    };
    // clang-format on
    const QString path = savIn(QStringLiteral("names"));
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    // EXPECT lets the loop go on after a wrong code, so one run reports every row that fails.
    for (const auto& c : cases)
        EXPECT_EQ(spssSetVarName(h, QString::fromUtf8(c.name), 0), c.code) << c.name;
    // 64 bytes is the longest name allowed and 65 is refused. The next line has 33 characters,
    // well under 64, but two bytes each: the limit counts bytes.
    EXPECT_EQ(spssSetVarName(h, QString(64, u'A'), 0), SpssOk);
    EXPECT_EQ(spssSetVarName(h, QString(65, u'B'), 0), SpssInvalidName);
    EXPECT_EQ(spssSetVarName(h, QString(33, u'é'), 0), SpssInvalidName); // 66 bytes
    // The name itself is valid, so the code must come from the type: 256 is one above the widest
    // string and -1 is below numeric.
    EXPECT_EQ(spssSetVarName(h, QStringLiteral("Str"), 256), SpssInvalidType);
    EXPECT_EQ(spssSetVarName(h, QStringLiteral("Str"), -1), SpssInvalidType);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    // Holds just the accepted names, in the order they were defined, so a refused definition
    // leaves nothing behind in the dictionary.
    EXPECT_EQ(f.names(), QStringList({ "Q5", "Q5Specified_2", "@x.y#z$", "Größe", "TOTAL", QString(64, u'A') }));
}

// Walks one handle through its states, before the commit, after it and closed, and checks the code
// each wrong call gets. None of the refused calls may spoil the handle, since the later steps use
// it again.
TEST(SpssFile, CallsOutOfOrderOrOfTheWrongKindAreRefused)
{
    const QString path = savIn(QStringLiteral("order"));
    EXPECT_EQ(spssSetVarName(9999, QStringLiteral("N"), 0), SpssInvalidHandle);
    EXPECT_EQ(spssCloseWrite(9999), SpssInvalidHandle);

    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    // The refused commit must leave the dictionary open: the two definitions that follow have to
    // succeed.
    EXPECT_EQ(spssCommitHeader(h), SpssNoVariables);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("N"), 0), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("S"), 10), SpssOk);
    double n = -1, s = -1;
    // Handles can be asked for before the commit. They are needed here so that the early value
    // call below fails for its order and not for an unknown variable.
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("N"), n), SpssOk);
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("S"), s), SpssOk);
    // clang-format off
    EXPECT_EQ(spssSetVarLabel(h, QStringLiteral("X"), QStringLiteral("x")),               SpssVarNotFound);
    EXPECT_EQ(spssSetVarPrintFormat(h, QStringLiteral("S"), SpssFormatF, 0, 8),           SpssNumericExpected);
    EXPECT_EQ(spssSetVarPrintFormat(h, QStringLiteral("N"), 99, 0, 8),                    SpssInvalidFormat);
    // Eight decimals in a width of eight leave no room for a digit and the point.
    EXPECT_EQ(spssSetVarPrintFormat(h, QStringLiteral("N"), SpssFormatF, 8, 8),           SpssInvalidFormat);
    EXPECT_EQ(spssSetVarNMissingValues(h, QStringLiteral("S"), 1, 1, 0, 0),               SpssNumericExpected);
    EXPECT_EQ(spssSetVarNMissingValues(h, QStringLiteral("N"), 4, 1, 2, 3),               SpssInvalidMissing);
    // The range is given backwards, 5 to 1, and is refused, not swapped.
    EXPECT_EQ(spssSetVarNMissingValues(h, QStringLiteral("N"), -2, 5, 1, 0),              SpssInvalidMissing);
    EXPECT_EQ(spssSetVarNValueLabel(h, QStringLiteral("S"), 1, QStringLiteral("x")),      SpssNumericExpected);
    EXPECT_EQ(spssSetValueNumeric(h, n, 1),                                               SpssHeaderNotCommitted);
    EXPECT_EQ(spssCommitCaseRecord(h),                                                    SpssHeaderNotCommitted);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    EXPECT_EQ(spssCommitHeader(h),                                                        SpssHeaderCommitted);
    EXPECT_EQ(spssSetVarName(h, QStringLiteral("Late"), 0),                               SpssHeaderCommitted);
    // From the commit on the dictionary is already in the file, so a label could no longer reach
    // it.
    EXPECT_EQ(spssSetVarLabel(h, QStringLiteral("N"), QStringLiteral("late")),            SpssHeaderCommitted);
    EXPECT_EQ(spssSetValueNumeric(h, s, 1),                                               SpssNumericExpected);
    EXPECT_EQ(spssSetValueChar(h, n, QStringLiteral("x")),                                SpssStringExpected);
    // The variables have handles 0 and 1. As handles are doubles, three kinds of wrong ones are
    // tried: 2 is just past the end, 0.5 is no whole position and -1 lies before the start.
    EXPECT_EQ(spssSetValueNumeric(h, 2, 1),                                               SpssVarNotFound);
    EXPECT_EQ(spssSetValueNumeric(h, 0.5, 1),                                             SpssVarNotFound);
    EXPECT_EQ(spssSetValueNumeric(h, -1, 1),                                              SpssVarNotFound);
    // clang-format on
    ASSERT_EQ(spssCloseWrite(h), SpssOk);
    // After the close the handle is unknown, which is reported ahead of anything about the case.
    EXPECT_EQ(spssCommitCaseRecord(h), SpssInvalidHandle);
}

// The count belongs to one handle: two notes on the first must not show up on the second.
TEST(SpssFile, HandlesAreNeverReusedAndCountReplacedValues)
{
    const QString path = savIn(QStringLiteral("handles"));
    const int32_t first = committedFile(path);
    EXPECT_EQ(spssReplacedValues(first), 0);
    EXPECT_EQ(spssNoteReplacedValue(first), SpssOk);
    EXPECT_EQ(spssNoteReplacedValue(first), SpssOk);
    EXPECT_EQ(spssReplacedValues(first), 2);
    ASSERT_EQ(spssDiscardWrite(first), SpssOk);
    // spssReplacedValues has no error code, so a closed handle reads as 0, just like an open one
    // without notes. A caller has to ask before it closes or discards.
    EXPECT_EQ(spssReplacedValues(first), 0);
    EXPECT_EQ(spssNoteReplacedValue(first), SpssInvalidHandle);
    const int32_t second = committedFile(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(spssReplacedValues(second), 0);
    ASSERT_EQ(spssDiscardWrite(second), SpssOk);
}

// Takes one target through a discard, a failed write, a failed open and a proper close. The marker
// text is no .sav content, so any write to the target before the last step would show.
TEST(SpssFile, AFileIsWrittenWholeOrNotAtAll)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("atomic"));
    const QString path = dir + QLatin1String("/data.sav");
    TestEnv::writeBytes(path, "previous export");

    // Discarded: the earlier file stays and no temporary file is left behind.
    int32_t h = committedFile(path);
    double n = 0;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("N"), n), SpssOk);
    ASSERT_EQ(spssSetValueNumeric(h, n, 1), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    ASSERT_EQ(spssDiscardWrite(h), SpssOk);
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous export"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({ "data.sav" }));

    // A write that fails part-way (a full disk) fails that commit, every later one and the
    // close, and leaves the earlier file as well.
    h = committedFile(path);
    // n is used again here and now holds the handle of S.
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("S"), n), SpssOk);
    {
        // The limit object lives in this block alone, so the file written at the end of the test
        // is opened after it is gone.
        TestEnv::FileSizeLimit limit(32768);
        int failedAt = -1;
        // The bound ends the loop even if no write ever fails. The texts alone make 8 bytes a
        // case, 160000 for 20000 cases, far beyond the 32768 allowed.
        for (int i = 0; i < 20000 && failedAt < 0; ++i) {
            ASSERT_EQ(spssSetValueChar(h, n, QStringLiteral("abcdefgh")), SpssOk);
            if (spssCommitCaseRecord(h) != SpssOk)
                failedAt = i;
        }
        // Fails for -1, when no commit failed, and for 0, when the very first case did: the
        // failure has to come after some cases were written.
        ASSERT_GT(failedAt, 0);
        // Once a write has failed the file would have a gap, so the handle keeps failing instead
        // of taking more cases. The close reports the failure too, yet it still has to remove the
        // temporary file.
        EXPECT_EQ(spssCommitCaseRecord(h), SpssWriteFailed);
        EXPECT_EQ(spssCloseWrite(h), SpssWriteFailed);
    }
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous export"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({ "data.sav" }));

    // A folder that does not exist fails at the open.
    int32_t none = 0;
    // Opening already needs the folder, because the temporary file is made beside the target. An
    // empty name is refused with the same code.
    EXPECT_EQ(spssOpenWrite(dir + QLatin1String("/missing/data.sav"), none), SpssOpenFailed);
    EXPECT_EQ(spssOpenWrite(QString(), none), SpssOpenFailed);

    // Closed properly, the export replaces the earlier file; a dictionary never committed is
    // committed at the close.
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("N"), 0), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("S"), 8), SpssOk);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);
    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.names(), QStringList({ "N", "S" }));
    EXPECT_EQ(f.declaredCases, 0);
}

// Measures the temporary file while the export is still open. If the cases were held in memory
// until the close, its size would not grow between the two batches.
TEST(SpssFile, CasesGoToTheFileAsTheyAreCommitted)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("streamed"));
    const QString path = dir + QLatin1String("/data.sav");
    TestEnv::writeBytes(path, "previous export");
    // The export's temporary file: a file of the folder beside data.sav, or an unnamed one that
    // the process holds open in the folder (as QSaveFile makes them where the system can).
    const auto temporarySize = [&] {
        // Stays -1 when no temporary file is found, and then the size checks below fail instead of
        // passing unnoticed.
        qint64 size = -1;
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
            if (file.fileName() != QLatin1String("data.sav"))
                size = file.size();
        // On Linux this folder has a link for each file the process holds open. An unnamed file
        // appears in no folder listing, but its link still shows the folder it was made in.
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QFileInfo link(fds.filePath(fd));
            // The slash after dir keeps out folders whose names merely begin the same way. The
            // target itself is left out by its ending.
            if (link.symLinkTarget().startsWith(dir + u'/')
                && !link.symLinkTarget().endsWith(QLatin1String("/data.sav")))
                size = link.size();
        }
        return size;
    };

    const int32_t h = committedFile(path);
    double n = 0, s = 0;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("N"), n), SpssOk);
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("S"), s), SpssOk);
    // Every case gets values made from its own number, so a lost, doubled or swapped case can be
    // told from the data. The numbers stay within five digits and fit the 8 bytes of S.
    const auto commitCases = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            EXPECT_EQ(spssSetValueNumeric(h, n, i + 0.5), SpssOk);
            EXPECT_EQ(spssSetValueChar(h, s, QString::number(i)), SpssOk);
            EXPECT_EQ(spssCommitCaseRecord(h), SpssOk);
        }
    };
    // The dictionary is in the temporary file from the commit; cases follow as they come, while
    // the target keeps the earlier file.
    commitCases(0, 10000);
    const qint64 afterFirst = temporarySize();
    commitCases(10000, 10000);
    const qint64 afterSecond = temporarySize();
    // More than 100000 bytes for 10000 cases means at least 10 bytes a case have reached the file.
    // The second batch must add as much again, which also allows for some data still waiting in a
    // buffer.
    EXPECT_GT(afterFirst, 100000);
    EXPECT_GT(afterSecond, afterFirst + 100000);
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous export"));
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({ "data.sav" }));
    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.declaredCases, 20000);
    ASSERT_EQ(f.rows.size(), 20000u);
    // The first and last case of each batch: an error at the seam between 9999 and 10000 would
    // shift the later ones.
    for (size_t i : { size_t(0), size_t(9999), size_t(10000), size_t(19999) }) {
        EXPECT_EQ(f.value(i, QStringLiteral("N")).toDouble(), double(i) + 0.5) << i;
        EXPECT_EQ(f.value(i, QStringLiteral("S")).toString(), QString::number(i)) << i;
    }
}

// Day 0 is 14 October 1582, so the next day is 86400. 2000 has a 29 February because it divides by
// 400; 1900 divides by 100 but not by 400 and has none.
TEST(SpssDates, DatesCountSecondsFromTheFirstGregorianDays)
{
    // clang-format off
    const struct { int day, month, year; int code; double seconds; } dates[] = {
        { 14, 10, 1582, SpssOk, 0 },
        { 15, 10, 1582, SpssOk, 86400 },
        { 7, 3, 2009, SpssOk, 155738.0 * 86400 },
        { 29, 2, 2000, SpssOk, 152444.0 * 86400 },
        { 13, 10, 1582, SpssInvalidDate, 0 },   // before the calendar SPSS counts from
        { 29, 2, 1900, SpssInvalidDate, 0 },    // no leap day
        { 0, 1, 2000, SpssInvalidDate, 0 },
        { 1, 13, 2000, SpssInvalidDate, 0 },
    };
    // clang-format on
    for (const auto& d : dates) {
        // Starts at -1 so that the 0 expected for a refused date must have been set by the call.
        double value = -1;
        EXPECT_EQ(spssConvertDate(d.day, d.month, d.year, value), d.code) << d.year << '-' << d.month << '-' << d.day;
        EXPECT_EQ(value, d.seconds) << d.year << '-' << d.month << '-' << d.day;
    }
    double time = -1;
    EXPECT_EQ(spssConvertTime(0, 9, 5, 3, time), SpssOk);
    EXPECT_EQ(time, 9 * 3600 + 5 * 60 + 3);
    // Parts may be negative and simply add up: 172800 for two days, less 3600 for the hour, plus
    // 0.5 gives 169200.5.
    EXPECT_EQ(spssConvertTime(2, -1, 0, 0.5, time), SpssOk);
    EXPECT_EQ(time, 2 * 86400 - 3600 + 0.5);
    EXPECT_EQ(spssConvertTime(0, 0, 0, std::nan(""), time), SpssInvalidTime);
    // The variable held 169200.5 from the call before, so a refused span must clear it and not
    // leave the old result.
    EXPECT_EQ(time, 0);
}

TEST(SpssDates, ADateTimeVariableIsWrittenAsDateTime)
{
    const QString path = savIn(QStringLiteral("datetime"));
    int32_t h = 0;
    ASSERT_EQ(spssOpenWrite(path, h), SpssOk);
    ASSERT_EQ(spssSetVarName(h, QStringLiteral("time_sub"), 0), SpssOk);
    // The display "07-MAR-2009 09:05:03" is 20 characters long, so width 16 is refused. So are
    // decimals, even at width 20.
    EXPECT_EQ(spssSetVarPrintFormat(h, QStringLiteral("time_sub"), SpssFormatDateTime, 0, 16), SpssInvalidFormat);
    EXPECT_EQ(spssSetVarPrintFormat(h, QStringLiteral("time_sub"), SpssFormatDateTime, 2, 20), SpssInvalidFormat);
    ASSERT_EQ(spssSetVarPrintFormat(h, QStringLiteral("time_sub"), SpssFormatDateTime, 0, 20), SpssOk);
    ASSERT_EQ(spssCommitHeader(h), SpssOk);
    double var = 0, date = 0, time = 0;
    ASSERT_EQ(spssGetVarHandle(h, QStringLiteral("time_sub"), var), SpssOk);
    ASSERT_EQ(spssConvertDate(7, 3, 2009, date), SpssOk);
    ASSERT_EQ(spssConvertTime(0, 9, 5, 3, time), SpssOk);
    // Date and time are both plain seconds, so their sum is the moment itself.
    ASSERT_EQ(spssSetValueNumeric(h, var, date + time), SpssOk);
    ASSERT_EQ(spssCommitCaseRecord(h), SpssOk);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);

    const SavFile file = readSav(path);
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.var(QStringLiteral("time_sub")).format, QStringLiteral("DATETIME20"));
    // 155738 days of 86400 seconds are 13455763200; 09:05:03 adds 32703. A double holds such whole
    // numbers exactly, so they can be compared for equality.
    EXPECT_EQ(file.value(0, QStringLiteral("time_sub")).toDouble(), 13455795903.0);
}

// Covers two ways the load can fail: no such library, and one that loads but lacks ReadStat's
// functions. The second matters because it must be noticed at the open, before any file is made.
// kLibraryRestored puts the name back even if an ASSERT ends the test early.
TEST(SpssFile, AMissingLibraryIsReportedByNameAndMakesNoFile)
{
    struct Case {
        const char* name;
        int version;
        // Compared with contains, and the first text stops at the bracket, because the loader's
        // own words after it depend on the system.
        const char* reason; // in spssLibraryError, after the library's file name
    };
    const Case cases[] = {
        { "quorvex-no-such-library", 1, "libquorvex-no-such-library.so.1 cannot be loaded (" },
        // A library that loads but is not ReadStat.
        { "z", 1, "libz.so.1 has no function readstat_writer_init" },
    };
    const QString dir = TestEnv::freshDir(QStringLiteral("library"));
    const QString path = dir + QLatin1String("/data.sav");
    TestEnv::writeBytes(path, "previous export");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spssSetLibrary(QString::fromLatin1(c.name), c.version);
        int32_t h = 0;
        EXPECT_EQ(spssOpenWrite(path, h), SpssLibraryMissing);
        EXPECT_TRUE(spssLibraryError().contains(QLatin1String(c.reason))) << spssLibraryError().toStdString();
        // h still has its starting 0, which names no open file.
        EXPECT_EQ(spssCommitHeader(h), SpssInvalidHandle) << "no file was opened";
        EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous export"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({ "data.sav" }));
    }

    // Named again, the library is loaded and the export replaces the file.
    spssSetLibrary(QStringLiteral("readstat"), 1);
    // The two failures must not stick: with the right name the next open loads the library.
    const int32_t h = committedFile(path);
    ASSERT_EQ(spssCloseWrite(h), SpssOk);
    // A successful open clears the reason left by the failed ones.
    EXPECT_TRUE(spssLibraryError().isEmpty());
    const SavFile f = readSav(path);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.names(), QStringList({ "N", "S" }));
}
