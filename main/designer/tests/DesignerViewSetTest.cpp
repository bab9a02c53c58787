// The designer's six views made on their own, without a designer window: the text control each tab
// offers, each generated view produced from a questionnaire (the pane's view following the Normal
// and Web views), print preview once a browser finished a page, and the Normal view's paper.
#include "designer/DesignerViewSet.h"
#include "designer/tests/DesignerTestSupport.h"

#include "host/AppError.h"

using namespace DesignerTest;

namespace {

// Builds a DesignerViewSet directly over a RichText that stands in for the Normal view's text and
// a plain QWidget as parent, so no designer window takes part. A test changes the tab or calls
// produce() with the tab left and the tab entered, then reads the text controls, the generated
// files and the recorded calls in browserLog and pane. Where views are produced,
// startPreviewFiles() comes first, and the expected browser calls are named after htmlFile() and
// xmlFile(). The questionnaire comes from richModel() and is passed in, not held by the view set.
class DesignerViewSetTest : public DesignerFixture {
protected:
    std::shared_ptr<Questionnaire> richModel()
    {
        auto q = Questionnaire::New(prompts(), services().opening->services);
        // The method returns a value, so ASSERT_TRUE cannot be used here. A failed load is
        // reported and the caller still gets the questionnaire object.
        EXPECT_TRUE(q->XmlLoad(prompts(), richQuestionnaire()));
        return q;
    }

    // Both are fixture members, so they outlive the DesignerViewSet that a test holds as a local
    // with a reference to one and a pointer to the other.
    RichText normal;
    QWidget owner;
};

TEST_F(DesignerViewSetTest, EachTabOffersItsOwnTextControl)
{
    DesignerViewSet views(services(), normal, &owner);
    struct Case {
        int tab;
        RichText* control;
    };
    const Case cases[] = {
        { DesignerViewSet::NormalView, &normal },
        { DesignerViewSet::WebView, nullptr },
        { DesignerViewSet::EmailView, &views.TXEmail() },
        { DesignerViewSet::PaperView, &views.TXPaper() },
        { DesignerViewSet::SourceView, &views.TXSource() },
        { DesignerViewSet::XmlView, nullptr },
    };
    EXPECT_EQ(views.TabView()->parentWidget(), &owner);
    EXPECT_EQ(views.TabView()->count(), 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        views.TabView()->setCurrentIndex(c.tab);
        EXPECT_EQ(views.ActiveTX(), c.control);
        // A tab without a text control differs between the two getters: ActiveTX() gives null,
        // requireActiveTX() throws AppError.
        if (c.control)
            EXPECT_EQ(&views.requireActiveTX(), c.control);
        else
            EXPECT_THROW(views.requireActiveTX(), AppError);
    }
}

TEST_F(DesignerViewSetTest, ProducesEachViewFromTheQuestionnaire)
{
    // The E-mail generator needs its instruction file; without it TXEmail() would stay empty and
    // the text check below would fail.
    ASSERT_TRUE(emailInstructions(true));
    DesignerViewSet views(services(), normal, &owner);
    views.startPreviewFiles();
    std::shared_ptr<Questionnaire> q = richModel();
    // The generated page takes the base name of htmlFile() in lower case with the ending .htm, so
    // a file Page1.html would be shown as page1.htm.
    const QString pageName = QFileInfo(views.htmlFile()).completeBaseName().toLower() + QLatin1String(".htm");
    const QString xmlName = QFileInfo(views.xmlFile()).fileName();
    struct Case {
        int from;
        int to;
        QStringList browser;
        QStringList pane;
    };
    // The rows form a chain: each starts from the tab the one before it ended on. Their order
    // matters, because the first visit to the Web view navigates and the second reloads.
    const Case cases[] = {
        { DesignerViewSet::NormalView, DesignerViewSet::EmailView, {}, {} },
        { DesignerViewSet::EmailView, DesignerViewSet::WebView, { "web navigate " + pageName }, { "SetView 1" } },
        // The page is there already: the browser shows it again, past its cache.
        { DesignerViewSet::WebView, DesignerViewSet::WebView, { "web reload" }, {} },
        { DesignerViewSet::WebView, DesignerViewSet::NormalView, {}, { "SetView 0" } },
        { DesignerViewSet::NormalView, DesignerViewSet::NormalView, {}, {} },
        { DesignerViewSet::NormalView, DesignerViewSet::PaperView, {}, {} },
        { DesignerViewSet::PaperView, DesignerViewSet::SourceView, {}, {} },
        { DesignerViewSet::SourceView, DesignerViewSet::XmlView, { "xml navigate " + xmlName }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Both logs add up over calls, so they are emptied to leave just this row's entries.
        browserLog.clear();
        pane.clear();
        views.produce(c.from, c.to, *q);
        EXPECT_EQ(browserLog, c.browser);
        EXPECT_EQ(pane, c.pane);
    }
    EXPECT_TRUE(views.TXEmail().Text().contains(QLatin1String("Do you agree?")))
        << views.TXEmail().Text().toStdString();
    EXPECT_EQ(views.TXEmail().FontName(), "Courier");
    EXPECT_GT(views.TXPaper().TextLength(), 20);
    EXPECT_TRUE(views.TXSource().Text().contains(QLatin1String("<form"))) << views.TXSource().Text().toStdString();
    // The XML view's file must equal, byte for byte, what saving the same questionnaire writes.
    const QString saved = mDir.filePath(QStringLiteral("saved.que"));
    ASSERT_TRUE(q->XmlSave(prompts(), saved, false));
    EXPECT_EQ(readAll(views.xmlFile()), readAll(saved));
    // Nothing of it went into the Normal view's text, which its owner parses.
    EXPECT_EQ(normal.TextLength(), 0);
}

TEST_F(DesignerViewSetTest, PrintPreviewWaitsForABrowserPage)
{
    DesignerViewSet views(services(), normal, &owner);
    views.startPreviewFiles();
    std::shared_ptr<Questionnaire> q = richModel();
    EXPECT_FALSE(views.canPrintPreview());
    // The E-mail view is text and calls no browser, so it cannot make print preview possible; the
    // XML view below does.
    views.produce(DesignerViewSet::NormalView, DesignerViewSet::EmailView, *q);
    EXPECT_FALSE(views.canPrintPreview());
    views.produce(DesignerViewSet::EmailView, DesignerViewSet::XmlView, *q);
    EXPECT_TRUE(views.canPrintPreview());
}

TEST_F(DesignerViewSetTest, TheNormalViewIsPrintedOnItsOwnPaper)
{
    DesignerViewSet views(services(), normal, &owner);
    normal.setText(QStringLiteral("1. Do you agree?"));
    const int ownWidth = normal.PageWidth();
    // A letter page with one-inch margins until the page setup chooses another.
    std::unique_ptr<RichText> letter = views.normalOnPaper();
    // The sizes are in twips, 1440 to the inch: 8.5 x 1440 = 12240 and 11 x 1440 = 15840.
    EXPECT_EQ(letter->PageWidth(), 12240);
    EXPECT_EQ(letter->PageHeight(), 15840);
    EXPECT_EQ(letter->PageMarginL(), 1440);
    // The order is width, height, left, top, right, bottom. The four margins differ, so two that
    // were swapped would show.
    views.setNormalPaper({ 11906, 16838, 720, 900, 1000, 1100 });
    std::unique_ptr<RichText> paper = views.normalOnPaper();
    EXPECT_EQ(paper->Text(), normal.Text());
    EXPECT_EQ(paper->PageWidth(), 11906);
    EXPECT_EQ(paper->PageHeight(), 16838);
    EXPECT_EQ(paper->PageMarginL(), 720);
    EXPECT_EQ(paper->PageMarginT(), 900);
    EXPECT_EQ(paper->PageMarginR(), 1000);
    EXPECT_EQ(paper->PageMarginB(), 1100);
    // The paper belongs to the returned copy; the control on the screen keeps the width it had
    // before.
    EXPECT_EQ(normal.PageWidth(), ownWidth);
}

} // namespace
