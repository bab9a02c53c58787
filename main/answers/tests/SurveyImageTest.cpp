// Survey images: the designer's tag and the survey page's tag (the user's texts escaped for the
// attribute they land in), file names from Windows and local paths, settings of the previous
// parse and the image maker the questionnaire uses. Also glossary items and topic lists.
#include "AnswersTestSupport.h"

#include "answers/AnswerClasses.h"
#include "answers/GlossaryItem.h"
#include "answers/SurveyImage.h"
#include "answers/TopicList.h"
#include "model/QuestionRegistry.h"

#include <QDir>

using namespace AnswersTest;

namespace {

// Checks how a picture's settings turn into HTML tags and XML, and does the same for glossary
// items and topic lists. The image tests fill a SurveyImage through its path and public fields,
// then compare the whole text it returns, so attribute order and escaping count as much as the
// values. Later tests pass objects through AddProperties() or through XML and look at what arrives
// and what stays behind. One test changes the image maker registered for the questionnaire and
// puts the earlier one back.
class SurveyImageTest : public AnswersFixture { };

// The name is what follows the last slash or backslash, whatever system the test runs on; a path
// without either is its own name. It follows the path set last, as the change to plain.png shows.
TEST_F(SurveyImageTest, ANewImageAndItsFileNames)
{
    SurveyImage image(QStringLiteral("C:\\My Pictures\\logo.gif"));
    EXPECT_EQ(image.AltTag, QStringLiteral("[image]"));
    EXPECT_EQ(image.VideoLoop, QStringLiteral("0"));
    EXPECT_EQ(image.ImageName(), QStringLiteral("logo.gif"));
    image.VideoPath = QStringLiteral("/home/u/clips/intro.avi");
    EXPECT_EQ(image.VideoName(), QStringLiteral("intro.avi"));
    image.setImagePath(QStringLiteral("plain.png"));
    EXPECT_EQ(image.ImageName(), QStringLiteral("plain.png"));
}

// This is the bare address, before any encoding: blanks, "&", "#" and "%" stay as they are,
// whereas the tags in the tests below carry %20 and &amp;. A path that starts with a slash and one
// that does not both end up with exactly three slashes after "file:".
TEST_F(SurveyImageTest, FileAddresses)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        // The path as stored, "\\" as "/", nothing else changed: the designer's tag is found by it.
        { "/pics/a.gif",               "file:///pics/a.gif" },
        { "C:\\pics\\a b.gif",         "file:///C:/pics/a b.gif" },
        { "/pics/x&y #1.gif",          "file:///pics/x&y #1.gif" },
        { "/pics/50%.gif",             "file:///pics/50%.gif" },
        // A relative path does not depend on the current folder.
        { "cup & saucer.gif",          "file:///cup & saucer.gif" },
        { "rel\\a.gif",                 "file:///rel/a.gif" },
    };
    // clang-format on
    for (const auto& [path, url] : cases)
        EXPECT_EQ(SurveyImage_FileUrl(QString::fromUtf8(path)), QString::fromUtf8(url)) << path;
}

TEST_F(SurveyImageTest, TheDesignerTagAlwaysSaysImage)
{
    SurveyImage image(QStringLiteral("/pics/my logo&co.gif"));
    // Set only to differ from the fixed text: the survey page would show it, the designer's tag
    // does not.
    image.AltTag = QStringLiteral("Our logo");
    EXPECT_EQ(image.TXTag(), QStringLiteral("<img src=\"file:///pics/my%20logo&amp;co.gif\" alt=\"[image]\">"));
    image.setImagePath(QStringLiteral("C:\\Pics\\a b.gif"));
    EXPECT_EQ(image.TXTag(), QStringLiteral("<img src=\"file:///C:/Pics/a%20b.gif\" alt=\"[image]\">"));
}

// A path goes through two steps. Characters that would break the address are percent-encoded, so
// a" b#1?.gif becomes a%22%20b%231%3F.gif, and then "&" is written as &amp; for the attribute.
// Links and alt texts get only the second step, which keeps the "?" of a link working. Settings
// that are empty or 0 are left out, as HSpace is beside a VSpace of 3, but a video writes its loop
// attributes even when they are empty. The script link is recognised despite its leading blank and
// mixed letter case.
TEST_F(SurveyImageTest, SurveyPageTags)
{
    struct Case {
        const char* what;
        // Changes an image that starts as /pics/logo.gif with default settings, so a case names
        // only what differs from the plain tag.
        std::function<void(SurveyImage&)> set;
        // When true the picture's full path becomes a file address; when false its folder is
        // dropped and the file name is put behind the web folder.
        bool local;
        const char* tag;
    };
    // clang-format off
    const Case cases[] = {
        { "plain, remote", [](SurveyImage&) {}, false,
          "<img src=\"/surveys/logo.gif\" alt=\"[image]\">" },
        { "plain, local", [](SurveyImage&) {}, true,
          "<img src=\"file:///pics/logo.gif\" alt=\"[image]\">" },
        { "blank and ampersand in the path",
          [](SurveyImage& i) { i.setImagePath(QStringLiteral("/pics/my logo&co.gif")); }, false,
          "<img src=\"/surveys/my%20logo&amp;co.gif\" alt=\"[image]\">" },
        { "a name that would end the address or the attribute",
          [](SurveyImage& i) { i.setImagePath(QStringLiteral("/pics/a\" b#1?.gif")); }, false,
          "<img src=\"/surveys/a%22%20b%231%3F.gif\" alt=\"[image]\">" },
        { "a link that would run a script is left out",
          [](SurveyImage& i) { i.Hyperlink = QStringLiteral(" JavaScript:alert(1)"); }, false,
          "<img src=\"/surveys/logo.gif\" alt=\"[image]\">" },
        { "blank and ampersand in the local path",
          [](SurveyImage& i) { i.setImagePath(QStringLiteral("/pics/my logo&co.gif")); }, true,
          "<img src=\"file:///pics/my%20logo&amp;co.gif\" alt=\"[image]\">" },
        { "no alt text", [](SurveyImage& i) { i.AltTag.clear(); }, false,
          "<img src=\"/surveys/logo.gif\">" },
        { "alt text holding a double quote",
          [](SurveyImage& i) { i.AltTag = QStringLiteral("Say \"cheese\" & <smile>"); }, false,
          "<img src=\"/surveys/logo.gif\" alt=\"Say &quot;cheese&quot; &amp; &lt;smile&gt;\">" },
        { "alt text that would end the tag",
          [](SurveyImage& i) { i.AltTag = QStringLiteral("x\" onerror=\"alert(1)"); }, false,
          "<img src=\"/surveys/logo.gif\" alt=\"x&quot; onerror=&quot;alert(1)\">" },
        { "a link with a target",
          [](SurveyImage& i) { i.Hyperlink = QStringLiteral("http://example.com/?a=1&b=\"2\""); i.LinkTarget = QStringLiteral("_blank"); }, false,
          "<a href=\"http://example.com/?a=1&amp;b=&quot;2&quot;\" target=\"_blank\"><img src=\"/surveys/logo.gif\" alt=\"[image]\"></a>" },
        { "a link without target",
          [](SurveyImage& i) { i.Hyperlink = QStringLiteral("next.htm"); }, false,
          "<a href=\"next.htm\"><img src=\"/surveys/logo.gif\" alt=\"[image]\"></a>" },
        { "alignment, border and spaces",
          [](SurveyImage& i) { i.alignment = QStringLiteral("left"); i.Border = 1; i.HSpace = 0; i.VSpace = 3; }, false,
          "<img src=\"/surveys/logo.gif\" align=\"left\" alt=\"[image]\" border=\"1\" vspace=\"3\">" },
        { "a video always carries its loop settings",
          [](SurveyImage& i) { i.VideoPath = QStringLiteral("C:\\clips\\intro.avi"); i.VideoLoop.clear(); }, false,
          "<img src=\"/surveys/logo.gif\" alt=\"[image]\" dynsrc=\"/surveys/intro.avi\" loopdelay=\"0\" loop=\"\" start=\"\">" },
        { "a local video",
          [](SurveyImage& i) { i.VideoPath = QStringLiteral("/clips/intro.avi"); i.VideoLoopDelay = 5; i.VideoLoop = QStringLiteral("infinite"); i.VideoStart = QStringLiteral("fileopen"); }, true,
          "<img src=\"file:///pics/logo.gif\" alt=\"[image]\" dynsrc=\"file:///clips/intro.avi\" loopdelay=\"5\" loop=\"infinite\" start=\"fileopen\">" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SurveyImage image(QStringLiteral("/pics/logo.gif"));
        c.set(image);
        // The web folder is handed over in both modes, and the local cases show that it leaves no
        // trace in their tags.
        EXPECT_EQ(image.ImageTag(c.local, QStringLiteral("/surveys/")), QString::fromUtf8(c.tag)) << c.what;
    }
}

// The same relative path gives three addresses, depending on who shows it: the designer, a local
// preview or the published page.
TEST_F(SurveyImageTest, ARelativePictureIsPreviewedFromTheQuestionnairesFolder)
{
    SurveyImage image(QStringLiteral("pics\\cup & saucer.gif"));
    EXPECT_EQ(image.TXTag(), QStringLiteral("<img src=\"file:///pics/cup%20&amp;%20saucer.gif\" alt=\"[image]\">"));
    // The folder and the relative path are joined first and encoded together, so the blank in "my
    // surveys" turns into %20 as well.
    EXPECT_EQ(image.ImageTag(true, QString(), QStringLiteral("/home/ann/my surveys")),
        QStringLiteral("<img src=\"file:///home/ann/my%20surveys/pics/cup%20&amp;%20saucer.gif\" alt=\"[image]\">"));
    // For the published page the questionnaire's folder plays no part: only cup & saucer.gif is
    // kept, behind /surveys/.
    EXPECT_EQ(image.ImageTag(false, QStringLiteral("/surveys/"), QStringLiteral("/home/ann/my surveys")),
        QStringLiteral("<img src=\"/surveys/cup%20&amp;%20saucer.gif\" alt=\"[image]\">"));
}

// Nearly every setting gets a value of its own, the numbers running from 1 to 5, so two fields
// swapped in copying or writing would show in the XML.
TEST_F(SurveyImageTest, SettingsComeFromTheImageOfThePreviousParse)
{
    SurveyImage old(QStringLiteral("/old.gif"));
    old.AltTag = QStringLiteral("Alt");
    old.alignment = QStringLiteral("right");
    old.Border = 1;
    old.HSpace = 2;
    old.VSpace = 3;
    old.Hyperlink = QStringLiteral("h");
    old.LinkTarget = QStringLiteral("t");
    old.VideoPath = QStringLiteral("v");
    old.VideoLoopDelay = 4;
    old.VideoLoop = QStringLiteral("5");
    old.VideoStart = QStringLiteral("mouseover");
    SurveyImage fresh(QStringLiteral("/new.gif"));
    // The path is not among the copied settings: the element below still has /new.gif as its
    // source.
    fresh.AddProperties(old);
    XmlDocument out = XML_NewDocument(QString());
    EXPECT_EQ(written(fresh.XmlNode(out, true)),
        QStringLiteral("<Image src=\"/new.gif\" alt=\"Alt\" alignment=\"right\" border=\"1\" hspace=\"2\" vspace=\"3\" "
                       "link=\"h\" target=\"t\" dynsrc=\"v\" loopdelay=\"4\" loop=\"5\" start=\"mouseover\"/>"));
}

// The questionnaire makes images through the maker the answer library registers.
TEST_F(SurveyImageTest, TheQuestionnaireMakesImagesOfThisClass)
{
    // The registered maker outlives this test, so it is kept here to be put back.
    const QuestionRegistry::ImageMaker before = QuestionRegistry::imageMaker();
    registerAnswerClasses();
    const std::shared_ptr<ISurveyImage> made = doc().GetImage(QStringLiteral("/pics/a.gif"), true);
    // Restored before the first assertion that can leave the test early; otherwise a failure would
    // let later tests run with the changed maker.
    QuestionRegistry::registerImage(before);
    // The cast gives null when the questionnaire made an image of another class, and the assertion
    // then stops the test before the pointer is used.
    const auto* image = dynamic_cast<SurveyImage*>(made.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImagePath(), QStringLiteral("/pics/a.gif"));
    EXPECT_EQ(image->AltTag, QStringLiteral("[image]"));
    // Asking again with false returns the very same object, so the questionnaire holds on to the
    // image under its path.
    EXPECT_EQ(doc().GetImage(QStringLiteral("/pics/a.gif"), false).get(), made.get());
}

TEST_F(SurveyImageTest, GlossaryItemsKeepTheirPicturesInOrder)
{
    GlossaryItem item;
    item.Term = QStringLiteral("Likert");
    item.Definition = QStringLiteral("A scale & more");
    item.Images = { QStringLiteral("a.gif"), QStringLiteral("b.gif") };
    // The index is not written to the XML, so the item read back has 0 and not 4.
    item.Index = 4;
    XmlDocument out = XML_NewDocument(QString());
    const XmlNode element = item.XmlNode(out);
    EXPECT_EQ(written(element),
        QStringLiteral(
            "<GlossaryItem term=\"Likert\">A scale &amp; more<Image>a.gif</Image><Image>b.gif</Image></GlossaryItem>"));
    GlossaryItem back;
    // The definition is the element's own text and the pictures are child elements of it. Reading
    // has to keep them apart, or "a.gif" and "b.gif" would end up in the definition.
    back.XmlLoad(element);
    EXPECT_EQ(back.Term, item.Term);
    EXPECT_EQ(back.Definition, item.Definition);
    EXPECT_EQ(back.Images, item.Images);
    EXPECT_EQ(back.Index, 0);
}

TEST_F(SurveyImageTest, TopicListsTakeWidthAndWrapButNotTopics)
{
    TopicList fresh;
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_FALSE(fresh.Wrap);
    fresh.Topics()->Add(QStringLiteral("New"));
    TopicList old;
    old.Width = 30;
    old.Wrap = false;
    old.Topics()->Add(QStringLiteral("Old"));
    // A new list already has Wrap off, so it is switched on first; otherwise the copied false
    // could not be told from a value that was never copied.
    fresh.Wrap = true;
    fresh.AddProperties(old);
    EXPECT_EQ(fresh.Width, 30);
    EXPECT_FALSE(fresh.Wrap);
    // The old topics neither replace the new ones nor join them.
    EXPECT_EQ(fresh.Topics()->toStringList(), QStringList { QStringLiteral("New") });

    // A width of 0 is written as "0" and read back as 0, not as the default 20.
    XmlDocument out = XML_NewDocument(QString());
    fresh.Width = 0;
    TopicList back;
    // Unlike AddProperties() above, the way through XML does carry the topics.
    back.XmlLoad(fresh.XmlNode(out));
    EXPECT_EQ(back.Width, 0);
    EXPECT_FALSE(back.Wrap);
    EXPECT_EQ(back.Topics()->toStringList(), QStringList { QStringLiteral("New") });
}

} // namespace
