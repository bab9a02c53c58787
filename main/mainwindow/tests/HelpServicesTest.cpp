// The How-do-I pop-up filled from a pair file, its entries' help topics, and the filled
// technical-support page.
#include "CommandBarTestSupport.h"
#include "MainWindowTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/HtmlHelp.h"
#include "files/Shell_Execute.h"
#include "host/Prompter.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/HelpServices.h"

#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace {

// Runs the How-do-I pop-up and the technical-support page against temporary files, replacing the
// two outward exits, the help viewer and the desktop's address opener, with recorders. The pop-up
// tests write a list file, pass it to HowDo_ShowTB and compare the band's tools or the pages asked
// of the viewer. The support tests write a page template, call ShowTechSupportPage and read back
// the file whose address was captured. Branding, opener and help set-up are shared program state,
// so small guard objects put them back when a test ends.
class RecordingHelp : public HelpViewer {
public:
    // Undoes the test's HtmlHelp_Init even when a failed ASSERT leaves the test early.
    ~RecordingHelp() override { HtmlHelp_Reset(); }
    void showPage(const QString& path) override { shown << QFileInfo(path).fileName(); }
    void showSearch() override { shown << "search"; }
    void showUsingHelp() override { shown << "using help"; }
    QString activeFormCaption() const override { return "Main"; }
    QStringList shown;
};

// The addresses handed to the desktop, restored afterwards.
struct CapturedUrls {
    CapturedUrls()
    {
        // The opener keeps a pointer to this object, so the destructor must put the previous one
        // back before the list goes away.
        previous = Shell_SetUrlOpener([this](const QUrl& url) {
            urls << url;
            return true;
        });
    }
    ~CapturedUrls() { Shell_SetUrlOpener(previous); }
    QList<QUrl> urls;
    ShellUrlOpener previous;
};

struct BrandingRestored {
    ApplicationBranding saved = appBranding();
    ~BrandingRestored() { appBranding() = saved; }
};

QString writeFaq()
{
    const QString path = TestEnv::root() + "/FAQhelp.txt";
    // Each entry is a heading line followed by its topic line. The comment line yields no entry,
    // and the uneven blanks around "Insert a table" check that captions are trimmed.
    TestEnv::writeBytes(path,
        "^COMMENT How-do-I entries\r\n"
        "^HEADING  Insert a table \r\n"
        "XX/I/Table\r\n"
        "^HEADING Calculate a value\r\n"
        "XX/I/Calculation\r\n"
        "^HEADING Use Office\r\n"
        "XX/H/Microsoft Office Compatible\r\n");
    return path;
}

QStringList popupTools(CommandBar& bar)
{
    QStringList out;
    for (CommandBarTool* t : bar.band(kHowDoIBand).tools())
        out << QString::number(t->id()) + " " + t->name() + " " + t->category() + " " + t->caption();
    return out;
}

} // namespace

TEST(HowDoI, FillsThePopupOnceAndOpensTopicsOrThePopup)
{
    BarWindow w;
    const QString faq = writeFaq();
    HowDo_ShowTB(nullptr, *w.bar, faq, 0);
    const QStringList expected
        = { "1 bHowDoI Other Insert a table", "2 bHowDoI Other Calculate a value", "3 bHowDoI Other Use Office" };
    EXPECT_EQ(popupTools(*w.bar), expected);
    // Ids count from 1 but band positions from 0, so id 2 is the tool at position 1.
    EXPECT_EQ(w.bar->findTool("bHowDoI", 2), w.bar->band(kHowDoIBand).tool(1));

    // The pop-up is filled once per run.
    HowDo_ShowTB(nullptr, *w.bar, faq, 0);
    // A second fill would have given six tools instead of three.
    EXPECT_EQ(popupTools(*w.bar), expected);

    appData().Initialize(prompter());
    HtmlHelp_Init(QStringLiteral("Help/index.htm"));
    RecordingHelp help;
    // The last argument picks an entry by its number: 2 is "Calculate a value", whose topic
    // XX/I/Calculation resolves to calculator.htm.
    HowDo_ShowTB(&help, *w.bar, faq, 2);
    EXPECT_EQ(help.shown, QStringList({ "calculator.htm" }));

    // Past the last entry: the pop-up shows instead of a topic; below 0 nothing.
    w.window->show();
    HowDo_ShowTB(&help, *w.bar, faq, 4);
    QMenu* menu = w.bar->band(kHowDoIBand).menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    HowDo_ShowTB(&help, *w.bar, faq, -1);
    // Still the one page from entry 2: neither 4 nor -1 reached the viewer.
    EXPECT_EQ(help.shown.size(), 1);
    EXPECT_EQ(reportsUnder("Main___s.HowDo_ShowTB"), 0);
}

TEST(HowDoI, MissingFileLeavesThePopupEmptyAndAnEntryItLacksIsReported)
{
    BarWindow w;
    const QString missing = TestEnv::root() + "/none/FAQhelp.txt";
    HowDo_ShowTB(nullptr, *w.bar, missing, 0);
    EXPECT_EQ(w.bar->band(kHowDoIBand).toolCount(), 0);

    // A pop-up from a saved layout holding more tools than the file has entries.
    CommandBarBand& band = w.bar->band(kHowDoIBand);
    // Number 1 is now within the band's tool count, yet the file supplies no topic for it, which
    // is the mismatch that gets reported.
    band.insertTool(0, &w.bar->addTool(1, "bHowDoI", "Other", "Saved"));
    HowDo_ShowTB(nullptr, *w.bar, missing, 1);
    EXPECT_EQ(reportsUnder("Main___s.HowDo_ShowTB"), 1);
}

namespace {

struct SupportPage {
    SupportPage()
    {
        appData().Initialize(prompter());
        resetSettings({ "Home Page=YES", "Name=<b>&co</b>" });
    }
    // Returns the filled page's text. Unless exactly one address was opened, the count comes back
    // instead, so the caller's comparison fails with a readable reason.
    QString open(const QByteArray& page)
    {
        TestEnv::writeBytes(appData().ReservedDir + "techsupp.htm", page);
        CapturedUrls captured;
        ShowTechSupportPage();
        if (captured.urls.size() != 1)
            return "<" + QString::number(captured.urls.size()) + " addresses>";
        QFile f(captured.urls.first().toLocalFile());
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }
    // Members are initialised before the constructor body runs, so the branding is saved before a
    // test changes it.
    BrandingRestored branding;
};

} // namespace

TEST(TechSupportPage, FillsPlaceholdersEscapedAndKeepsOtherCase)
{
    SupportPage s;
    appData().CustomerName = "Ann <script>";
    appData().CustomerCompany = "Smith & Sons";
    appBranding().CompanyNameShort = "Velmora";
    const QString page = s.open("V=%QVVersion% again %QVVersion%; other %qvversion%; W=%QVWindows%; "
                                "N=%QVCustomerName%; C=%QVCompanyName%; mail support@velmora.example;"
                                "INI=%QVZINIFile%");
    const QString v = appData().FormattedVersion();
    // Both %QVVersion% marks are filled, while the lower-case one stays because matching is
    // case-sensitive.
    EXPECT_TRUE(page.startsWith("V=" + v + " again " + v + "; other %qvversion%; W=0; ")) << page.toStdString();
    EXPECT_TRUE(page.contains("N=Ann &lt;script&gt;; C=Smith &amp; Sons;")) << page.toStdString();
    EXPECT_TRUE(page.contains("mail support@velmora.example;"));
    EXPECT_TRUE(page.contains("INI=\r\n--- START INI FILE ---\r\nHome Page=YES\r\nName=&lt;b&gt;&amp;co&lt;/b&gt;"
                              "\r\n--- END INI FILE ---"))
        << page.toStdString();
}

TEST(TechSupportPage, PartnerBuildGetsThePartnerAddressAndAnAddressSkipsThePage)
{
    SupportPage s;
    appBranding().CompanyNameShort = "Acme";
    appBranding().TechSupportEmailAddress = "help@acme.example";
    // With a short company name other than Velmora the support address is swapped, and the page
    // gains a closing line break its template lacked.
    EXPECT_EQ(s.open("Write to support@velmora.example."), "Write to help@acme.example.\r\n");

    appBranding().TechSupportURL = "https://acme.example/support";
    CapturedUrls captured;
    const QStringList before = QDir(appData().TempDir).entryList(QDir::Files);
    ShowTechSupportPage();
    EXPECT_EQ(captured.urls, QList<QUrl>({ QUrl("https://acme.example/support") }));
    // The e-mail address is still set here, but the support URL takes precedence: it is opened
    // directly and no temporary page appears.
    EXPECT_EQ(QDir(appData().TempDir).entryList(QDir::Files), before);
}
