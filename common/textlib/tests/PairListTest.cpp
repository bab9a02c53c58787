// Pair lists and the pair files they are read from.
#include "ListTestSupport.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/LstPair_PairList.h"

#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

namespace {

// Two parallel lists: the value at an index belongs to the key at the same index.
struct Pairs {
    StrList keys;
    StrList values;
};

// Goes through a real file, with the bytes written as given, so that the cases control line ends
// and blanks exactly.
Pairs readPairs(const QByteArray& bytes)
{
    const QString path = TestEnv::freshDir("pairs") + "/pairs.txt";
    TestEnv::writeBytes(path, bytes);
    Pairs p;
    LstPair_Read(path, p.keys, p.values);
    return p;
}

} // namespace

// Headings match in either case, the comment line vanishes, and the blank line between "one" and
// "two" stays part of the value. The blank line at the end is cut from the last value.
TEST(PairList, EightLineExample)
{
    const Pairs p = readPairs("^HEADING A\r\none\r\n\r\ntwo\r\n^comment x\r\n^heading B\r\nthree\r\n\r\n");
    EXPECT_EQ(p.keys, (StrList { "A", "B" }));
    EXPECT_EQ(p.values, (StrList { "one\r\n\r\ntwo", "three" }));
}

TEST(PairList, LineKinds)
{
    // Lines of a value are joined with CR LF whatever the file used. A blank line right after a
    // heading gives two line breaks before the text, whereas one at the end of a value adds a
    // single break. Only spaces are ignored before the first heading; a tab there already starts a
    // pair with the empty key.
    const struct {
        const char* what;
        QByteArray file;
        StrList keys;
        StrList values;
    } cases[] = {
        { "lines before the first heading: the empty key", "intro\r\nmore\r\n^HEADING K\r\nv", { "", "K" },
            { "intro\r\nmore", "v" } },
        { "blank line before the next heading stays; only the last value is trimmed",
            "^HEADING A\r\na\r\n\r\n^HEADING B\r\nb\r\n  \r\n", { "A", "B" }, { "a\r\n", "b" } },
        { "blank line right after a heading", "^HEADING A\r\n\r\ntext\r\n^HEADING B\r\nx", { "A", "B" },
            { "\r\n\r\ntext", "x" } },
        { "spaces before the first heading are ignored", "   \r\n^HEADING A\r\nv", { "A" }, { "v" } },
        { "a tab before the first heading starts the empty-key pair", "\t\r\n^HEADING A\r\nv", { "", "A" },
            { "\t", "v" } },
        { "indented heading in any case", "   ^Heading  Main Menu  \r\nv", { "Main Menu" }, { "v" } },
        { "heading indented by a tab", "\t^HEADING X\r\nv", { "X" }, { "v" } },
        { "content lines are kept as read", "^HEADING A\r\n  indented  \r\n\tx", { "A" }, { "  indented  \r\n\tx" } },
        { "comments leave no trace", "^HEADING A\r\n^COMMENT\r\n  ^comment y\r\nv", { "A" }, { "v" } },
        { "lines end at CR too", "^HEADING A\ra\rb", { "A" }, { "a\r\nb" } },
        { "empty file", "", StrList::emptyMarker(), StrList::emptyMarker() },
        { "comments only", "^COMMENT 1\r\n\r\n^COMMENT 2\r\n", StrList::emptyMarker(), StrList::emptyMarker() },
    };
    // A file without pairs must give the marker in both lists, which is not the same as one pair
    // with an empty key.
    for (const auto& c : cases) {
        const Pairs p = readPairs(c.file);
        EXPECT_EQ(p.keys, c.keys) << c.what;
        EXPECT_EQ(p.values, c.values) << c.what;
    }

    // A heading without a name (the marker alone, or followed by blanks) gives the empty key and
    // is no programmer error: nothing is reported.
    for (const char* file : { "^HEADING\r\nv", "^HEADING  \r\nv" }) {
        Pairs p;
        // The lambda assigns to p by reference, so one read gives both the pairs and the
        // diagnostics to check.
        const QString lines = diagnosticsOf([&] { p = readPairs(file); });
        EXPECT_EQ(p.keys, (StrList { "" })) << file;
        EXPECT_EQ(p.values, (StrList { "v" })) << file;
        EXPECT_EQ(lines, "") << file;
    }
}

// The two failures leave different results: a missing file keeps the lists as they were, while a
// file that can't be read leaves both as the empty marker.
TEST(PairList, MissingOrUnreadableFile)
{
    const QString missing = TestEnv::freshDir("pairs-missing") + "/browsers.txt";
    StrList keys { "k" }, values { "v" };
    const QString lines = diagnosticsOf([&] { LstPair_Read(missing, keys, values); });
    EXPECT_EQ(keys, (StrList { "k" }));
    EXPECT_EQ(values, (StrList { "v" }));
    EXPECT_TRUE(lines.contains("'LstPair_ReadCsm|Missing file: " + missing + "', 0, ")) << lines;
    EXPECT_EQ(lines.count("Condition failure."), 1);

    StrList k2, v2;
    // On Linux this file can be opened, but reading from its start fails because nothing is mapped
    // at address 0.
    const QString unreadable = diagnosticsOf([&] { LstPair_Read("/proc/self/mem", k2, v2); });
    EXPECT_TRUE(unreadable.contains("'LstPair_ReadCsm', ")) << unreadable;
    EXPECT_TRUE(k2.isEmptyMarker());
    EXPECT_TRUE(v2.isEmptyMarker());
}

TEST(PairList, Lookups)
{
    StrList keys, values;
    LstPair_AddPair(keys, "A", values, "first");
    LstPair_AddPair(keys, "apples", values, "12 apples");
    LstPair_AddPair(keys, "half", values, "2.5");
    LstPair_AddPair(keys, "half up", values, "3.5");
    LstPair_AddPair(keys, "word", values, "abc");
    LstPair_AddPair(keys, "hex", values, "&H10");
    LstPair_AddPair(keys, "a", values, "second");
    // The key is trimmed and compared without regard to case, and the first match wins: " a "
    // finds "A" at index 1, not the "a" added last.
    EXPECT_EQ(LstPair_LookupIndex(keys, values, " a "), 1);
    EXPECT_EQ(LstPair_LookupStr(keys, values, "a"), "first");

    // A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A text gives its
    // leading number or 0, &H marks a hexadecimal number, and -1 means that the key is absent.
    const struct {
        const char* key;
        int expected;
    } ints[] = { { "apples", 12 }, { "half", 2 }, { "half up", 4 }, { "word", 0 }, { "hex", 16 }, { "absent", -1 } };
    for (const auto& c : ints)
        EXPECT_EQ(LstPair_LookupInt(keys, values, c.key), c.expected) << c.key;

    // The value goes into a 16-bit integer: beyond it is an overflow, reported, 0.
    LstPair_AddPair(keys, "big", values, "40000");
    // Starts at -1, the answer for an absent key, so the 0 below must come from the overflow:
    // 40000 is above 32767.
    int16_t big = -1;
    const QString overflow = diagnosticsOf([&] { big = LstPair_LookupInt(keys, values, "big"); });
    EXPECT_EQ(big, 0);
    EXPECT_TRUE(overflow.contains(report("LstPair_LookupInt", 6))) << overflow;

    QString absent = "x";
    const QString lines = diagnosticsOf([&] { absent = LstPair_LookupStr(keys, values, "Foo"); });
    EXPECT_EQ(absent, "");
    EXPECT_TRUE(lines.contains(report("LstPair_LookupStr finding Foo", 0))) << lines;

    // One key against no values: the lists no longer run in parallel, so adding a pair is
    // reported.
    StrList k { "x" }, unequal;
    const QString mismatch = diagnosticsOf([&] { LstPair_AddPair(k, "y", unequal, "v"); });
    EXPECT_TRUE(mismatch.contains(report("LstPair_AddPair", 0))) << mismatch;
}
