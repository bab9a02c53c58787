// The images and piped questions that the handheld file lists for a text.
#include "model/HandheldHarvest.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

CoreCollection texts(const QStringList& items)
{
    return CoreCollection::fromStringList(items);
}

// Images gathers distinct local paths across calls, while names takes one entry per local picture
// shown.
TEST(HandheldHarvest, AnImageShownTwiceIsOnePathAndTwoNames)
{
    // Paths are decoded on the way: "%20" becomes a blank and the escaped ampersand a plain "&";
    // the http picture enters neither list.
    const QString text = QStringLiteral("<p><IMG SRC=\"file:///home/ann/My%20Pics/Logo.GIF\" ALT=\"Logo\"> and again "
                                        "<img src=\"file:///home/ann/My%20Pics/Logo.GIF\" alt=\"[image]\"></p>"
                                        "<img src=\"file:///srv/a&amp;b.png\" alt=\"\">"
                                        "<img src=\"http://example.org/remote.gif\" alt=\"remote\">");
    // A list already in use shows that new paths go behind the earlier ones.
    CoreCollection images = texts({ "/srv/earlier.gif" });
    CoreCollection names;
    const QString reports = ModelTest::reportsOf([&] { DuduviDuzirHarvestImages(text, images, names); });
    EXPECT_EQ(
        images.toStringList(), (QStringList { "/srv/earlier.gif", "/home/ann/My Pics/Logo.GIF", "/srv/a&b.png" }));
    EXPECT_EQ(names.toStringList(), (QStringList { "Logo.GIF", "Logo.GIF", "a&b.png" }));
    EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();

    // names still holds three entries here; only the empty image list is checked.
    CoreCollection none;
    DuduviDuzirHarvestImages(QStringLiteral("no pictures"), none, names);
    EXPECT_EQ(none.Count(), 0);
}

// Positions count from 1 in headings: T1 is 1, Q7 is 4 and Q7_A is 5. In the first case both
// placeholders lead to Q7, so 4 is written once.
TEST(HandheldHarvest, PipedQuestionsGiveTheirPositionsOnce)
{
    const CoreCollection headings = texts({ "T1", "Q2", "Q5", "Q7", "Q7_A" });
    // clang-format off
    const struct { const char* text; QList<int> positions; } cases[] = {
        { "%Q7_2% and %Q7%",            { 4 } },       // Q7_2 is no heading: its question Q7 is
        { "%Q5LBL_2% then %Q2%",        { 3, 2 } },    // first occurrence first
        { "%Q7_A% %Q5% %Q7_A%",         { 5, 3 } },
        { "%q7% %Q9% %Q% 100%",         { } },         // lower-case placeholder, unknown, no name
        { "%Q7_a%",                     { 5 } },       // a heading in another letter case is found
        { "",                           { } },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Join builds the expected text, so the table need not spell out the separator.
        CoreCollection expected;
        for (int p : c.positions)
            expected.Add(p);
        EXPECT_EQ(DuduviDuzirHarvestPipedAnswers(QString::fromUtf8(c.text), headings), expected.Join()) << c.text;
    }
    // Pins one result as literal text, apart from Join.
    EXPECT_EQ(DuduviDuzirHarvestPipedAnswers(QStringLiteral("%Q7_2% and %Q7%"), headings), QStringLiteral("4"));
}

} // namespace
