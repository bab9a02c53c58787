// Page setup, print preview and printing of each designer view: the rich-text views through the
// program's dialogs (recorded here), the browser views through their browser's commands (a
// recording browser), the Source view printed one letter page wide and back at its screen width
// on every way out.
#include "designer/tests/DesignerTestSupport.h"

#include "designer/DesignerPrint.h"
#include "host/AppError.h"
#include "richtextui/RichTextView.h"

using namespace DesignerTest;

namespace {

// A browser that records the print commands it is given.
class PrintingBrowser final : public DesignerBrowser {
public:
    // Keeps a reference to the fixture's log, so browsers made by one test write their commands
    // into one list in the order given. The widget starts without a parent.
    PrintingBrowser(QStringList& log, const QString& name)
        : mLog(log)
        , mName(name)
        , mWidget(new QWidget)
    {
    }
    // A parent that has taken the widget deletes it itself, and the QPointer is then null. Only a
    // widget that is still alive and has no parent is deleted here, so it is never deleted twice.
    ~PrintingBrowser() override
    {
        if (mWidget && !mWidget->parent())
            delete mWidget.data();
    }
    QWidget* widget() override { return mWidget; }
    void navigate(const QString& address) override
    {
        // A blank page has an empty location and reports nothing. For a file the location is its
        // bare name, and pageLoaded runs before navigate() returns, so the caller must be ready
        // for it.
        mLocation = address == QLatin1String("about:") ? QString() : QFileInfo(address).fileName();
        if (!mLocation.isEmpty() && pageLoaded)
            pageLoaded();
    }
    void reload() override { }
    QString locationName() const override { return mLocation; }
    void printCommand(PrintCommand command, bool prompt) override
    {
        // Indexed by the value of the command, so the words must stand in the order of the
        // PrintCommand enumerators.
        static const char* const names[] = { "page setup", "print preview", "print" };
        mLog << mName + u' ' + QLatin1String(names[int(command)])
                + (prompt ? QLatin1String(" prompting") : QLatin1String(""));
    }

private:
    QStringList& mLog;
    QString mName;
    QPointer<QWidget> mWidget;
    QString mLocation;
};

class DesignerPrint : public DesignerFixture {
protected:
    // The base SetUp comes first because it prepares the services changed here. The three text
    // hooks become recorders, while page setup, preview and print are the program's own functions.
    // The choice made for each view is therefore the real one, and only its end points are
    // recorded.
    void SetUp() override
    {
        DesignerFixture::SetUp();
        services().makeBrowser = [this](QWidget*) -> std::unique_ptr<DesignerBrowser> {
            // Browsers are told apart only by the order in which they are made: the first is
            // "web", each later one "xml". A designer that made them in another order would swap
            // the names in the log.
            const QString name = mBrowserCount++ == 0 ? QStringLiteral("web") : QStringLiteral("xml");
            return std::make_unique<PrintingBrowser>(log, name);
        };
        DesignerServices& p = services();
        p.textPageSetup = [this](RichText& tx) { log << QLatin1String("page setup ") + nameOf(tx); };
        p.textPrintPreview = [this](RichText& tx) { log << QLatin1String("preview ") + nameOf(tx); };
        p.textPrint = [this](RichText& tx, bool withDialog) {
            log << QLatin1String("print ") + nameOf(tx)
                    + (withDialog ? QLatin1String(" with dialog") : QLatin1String(""));
        };
        // Built on the fixture's prompts, so a message shown by the program's own functions can be
        // read back from prompts().messages().
        const DesignerServices own = Designer_OwnServices(prompts());
        services().pageSetup = own.pageSetup;
        services().printPreview = own.printPreview;
        services().print = own.print;
    }
    void TearDown() override { DesignerFixture::TearDown(); }
    // Known views are recognised by address before any text is compared. The Normal view itself is
    // thus "TXNormal", and only a different control holding the same text with a page width above
    // zero counts as its paper copy.
    QString nameOf(RichText& tx) const
    {
        if (!mDesigner)
            return QStringLiteral("?");
        if (&tx == &mDesigner->TXNormal())
            return QStringLiteral("TXNormal");
        if (&tx == &mDesigner->views().TXEmail())
            return QStringLiteral("TXEmail");
        if (&tx == &mDesigner->views().TXPaper())
            return QStringLiteral("TXPaper");
        // The width is part of the name because the Source view is narrowed for printing: 12240 in
        // the log shows the change was in force during the call, against 24480 on screen.
        if (&tx == &mDesigner->views().TXSource())
            return QStringLiteral("TXSource at ") + QString::number(tx.PageWidth());
        // The Normal view goes on paper as a copy of its text.
        if (tx.Text() == mDesigner->TXNormal().Text() && tx.PageWidth() > 0)
            return QStringLiteral("Normal text on paper ") + QString::number(tx.PageWidth()) + u'x'
                + QString::number(tx.PageHeight()) + QLatin1String(" margins ") + QString::number(tx.PageMarginL());
        // Reached also by the Normal view's page setup, whose control is neither a view nor a copy
        // of the text.
        return QStringLiteral("another control");
    }
    QuestionnaireDesigner* open()
    {
        // Reset before the designer is made, since making it creates the browsers that the counter
        // names.
        mBrowserCount = 0;
        mDesigner = openRich();
        return mDesigner;
    }

    QStringList log;
    // Null until open(); nameOf() answers "?" to calls that arrive before then.
    QuestionnaireDesigner* mDesigner = nullptr;

private:
    int mBrowserCount = 0;
};

TEST_F(DesignerPrint, EachViewSetsUpPreviewsAndPrintsItsOwnWay)
{
    const QString notImplemented = QStringLiteral("not implemented");
    const struct {
        DesignerViewSet::View view;
        QStringList expected; // page setup, preview, print with and without the dialog
    } cases[] = {
        { DesignerViewSet::NormalView,
            { "page setup another control", "preview Normal text on paper 12240x15840 margins 1440",
                "print Normal text on paper 12240x15840 margins 1440 with dialog",
                "print Normal text on paper 12240x15840 margins 1440" } },
        { DesignerViewSet::WebView,
            { "web page setup prompting", "web print preview prompting", "web print prompting", "web print" } },
        { DesignerViewSet::EmailView,
            { notImplemented, "preview TXEmail", "print TXEmail with dialog", "print TXEmail" } },
        { DesignerViewSet::PaperView,
            { "page setup TXPaper", "preview TXPaper", "print TXPaper with dialog", "print TXPaper" } },
        { DesignerViewSet::SourceView,
            { notImplemented, "preview TXSource at 12240", "print TXSource at 12240 with dialog",
                "print TXSource at 12240" } },
        { DesignerViewSet::XmlView,
            { "xml page setup prompting", "xml print preview prompting", "xml print prompting", "xml print" } },
    };
    QuestionnaireDesigner* w = open();
    const DesignerServices& services = this->services();
    for (const auto& c : cases) {
        // The enumerator serves directly as the tab index, so the tabs must stand in the order of
        // DesignerViewSet::View.
        w->views().TabView()->setCurrentIndex(c.view);
        log.clear();
        prompts().clear();
        services.pageSetup(*w);
        // A view without page setup tells the user instead of calling a hook. The message is
        // turned into a log entry so that the list keeps its four places.
        if (!prompts().messages().isEmpty()) {
            EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("That feature is not yet implemented."));
            log << notImplemented;
        }
        services.printPreview(*w);
        services.print(*w, true);
        services.print(*w, false);
        EXPECT_EQ(log, c.expected) << "view " << int(c.view);
        // Checked after every view, not just Source. 24480 is twice the 12240 used for paper, so a
        // width left behind would show at once.
        EXPECT_EQ(w->views().TXSource().PageWidth(), 24480) << "view " << int(c.view);
    }
}

TEST_F(DesignerPrint, TheNormalViewPrintsOnThePaperItsPageSetupChoseAndKeepsItsOwnLayout)
{
    QuestionnaireDesigner* w = open();
    w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    // A4 with two-centimetre margins, chosen in the page setup.
    services().textPageSetup = [](RichText& tx) {
        // Page setup starts from letter width. Measures are 1440 to the inch, so 12240 is 8.5
        // inches.
        EXPECT_EQ(tx.PageWidth(), 12240);
        tx.setPageSize(11906, 16838);
        tx.setPageMargins(1134, 1134, 1134, 1134);
    };
    // The replaced page setup hook writes no log entry, so the preview is the only line expected.
    // Its size can only come from the setup, which must have been remembered between the two
    // calls.
    w->QD_PageSetup();
    w->QD_PrintPreview();
    EXPECT_EQ(log, QStringList { QStringLiteral("preview Normal text on paper 11906x16838 margins 1134") });
    // The view itself still wraps at the window's edge.
    EXPECT_EQ(w->TXNormal().PageWidth(), 0);
    EXPECT_EQ(w->TXNormal().PageMarginL(), 0);
}

TEST_F(DesignerPrint, TheSourceViewIsBackAtItsWidthAfterAFailure)
{
    QuestionnaireDesigner* w = open();
    w->views().TabView()->setCurrentIndex(DesignerViewSet::SourceView);
    int widthWhilePreviewed = 0;
    services().textPrintPreview = [&](RichText& tx) {
        widthWhilePreviewed = tx.PageWidth();
        throw AppError(482, QStringLiteral("no printer"));
    };
    // The exception must reach the caller, and the width must be restored while it passes through.
    // The width noted inside the hook proves that the view had been narrowed before the failure.
    EXPECT_THROW(w->QD_PrintPreview(), AppError);
    EXPECT_EQ(widthWhilePreviewed, 12240);
    EXPECT_EQ(w->views().TXSource().PageWidth(), 24480);
    services().textPrint = [](RichText&, bool) { throw AppError(482, QStringLiteral("no printer")); };
    EXPECT_THROW(w->QD_Print(true), AppError);
    EXPECT_EQ(w->views().TXSource().PageWidth(), 24480);
}

// The control is passed on as it is, without the paper copy the Normal view gets from its own
// print command, so the log shows the plain name.
TEST_F(DesignerPrint, TheMainWindowPrintsADocumentsTextThroughTheDialog)
{
    QuestionnaireDesigner* w = open();
    Designer_PrintDocument(services(), w->views().TXNormalView());
    EXPECT_EQ(log, QStringList { QStringLiteral("print TXNormal with dialog") });
}

TEST(DesignerBrowserPrinting, ABrowserThatCannotPrintSaysSo)
{
    // Leaves printCommand() to the base class, whose version throws; a browser without printing
    // support therefore needs no code of its own.
    struct Plain final : DesignerBrowser {
        QWidget* widget() override { return nullptr; }
        void navigate(const QString&) override { }
        void reload() override { }
        QString locationName() const override { return QString(); }
    } plain;
    EXPECT_THROW(plain.printCommand(DesignerBrowser::PrintCommand::Print, true), AppError);
}

} // namespace
