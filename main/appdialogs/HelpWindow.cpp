/*
 * Shows HTML help pages in a browser pane beside a list of search results. Showing a page, the
 * search box or the built-in page about help ends in present(), which places the window the first
 * time and brings it to the front. HtmlHelp_File() decides where the help is: Contents opens that
 * file, and search() reads the pages in its folder. Callers reach the window through
 * HelpWindow_Viewer(), which makes it when something is first to be shown.
 */
#include "appdialogs/HelpWindow.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppEnvironment.h"
#include "host/Win1252.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// What the help window says about itself ("help on using help").
const char* const kUsingHelpPage = "<html><head><title>Using Help</title></head><body>"
                                   "<h2>Using Help</h2>"
                                   "<p>The help window shows one help page at a time. Click a link to go to "
                                   "another page; <b>Contents</b> returns to the list of all topics.</p>"
                                   "<p>To find the pages about a subject, type one or more words in the box at "
                                   "the top and click <b>Search</b>. Every page that holds all of the words is "
                                   "listed; click one to read it.</p>"
                                   "<p>In a dialog, press F1 to read about that dialog.</p></body></html>";

// Gives the page as plain text, so a search matches the words and not the markup. A file that
// cannot be opened gives an empty string and leaves the title alone; a page without a title takes
// its file name, so setup.main.htm becomes "setup.main".
QString pageText(const QString& path, QString* title)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument doc;
    doc.setHtml(Win1252::decode(file.readAll()));
    *title = doc.metaInformation(QTextDocument::DocumentTitle);
    if (title->isEmpty())
        *title = QFileInfo(path).completeBaseName();
    return doc.toPlainText();
}

} // namespace

// Qt::Window keeps this a window of its own even when it has a parent.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    const QString base = appBranding().ProductNameBase;
    // Without a product name the title is just "Help", with no leading space.
    setWindowTitle((base.isEmpty() ? QString() : base + u' ') + QLatin1String("Help"));
    mSearchText = new QLineEdit(this);
    mSearchText->setObjectName(QStringLiteral("txtSearch"));
    mSearchText->setPlaceholderText(QStringLiteral("Words to search for"));
    mSearch = new QPushButton(QStringLiteral("&Search"), this);
    mSearch->setObjectName(QStringLiteral("cmdSearch"));
    mContents = new QPushButton(QStringLiteral("&Contents"), this);
    mContents->setObjectName(QStringLiteral("cmdContents"));
    mResults = new QListWidget(this);
    mResults->setObjectName(QStringLiteral("lstResults"));
    // Hidden until showSearch() or search() needs it, so a plain help page gets the full width.
    mResults->hide();
    mBrowser = new QTextBrowser(this);
    mBrowser->setObjectName(QStringLiteral("txtHelp"));
    // Web links go to the system's browser; links between local pages stay in this pane.
    mBrowser->setOpenExternalLinks(true);

    auto* top = new QHBoxLayout;
    top->addWidget(mContents);
    top->addWidget(mSearchText, 1);
    top->addWidget(mSearch);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(mResults);
    splitter->addWidget(mBrowser);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    resize(720, 520);

    connect(mSearch, &QPushButton::clicked, this, [this] { search(mSearchText->text()); });
    connect(mSearchText, &QLineEdit::returnPressed, mSearch, &QPushButton::click);
    connect(mContents, &QPushButton::clicked, this, [this] {
        if (!HtmlHelp_File().isEmpty())
            showPage(HtmlHelp_File());
    });
    // Activation covers the keyboard and the next connection a single click; both read the page's
    // path from the item's user data.
    connect(mResults, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(mResults, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
}

// Centres the window over the visible main window, or else in the screen's free area. With no
// screen at all, a rectangle of the window's own size stands in, so the arithmetic still holds.
QRect HelpWindow::firstPlace() const
{
    const QObject* main = installedAppUi().mainWindow ? installedAppUi().mainWindow() : nullptr;
    const auto* mainWidget = qobject_cast<const QWidget*>(main);
    const QScreen* screen
        = mainWidget && mainWidget->screen() ? mainWidget->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, width(), height());
    const QRect over = mainWidget && mainWidget->isVisible() ? mainWidget->frameGeometry() : free;
    // Cut down to the free area first; a larger window would put the upper bounds below under the
    // lower ones.
    QRect place(QPoint(0, 0), size().boundedTo(free.size()));
    place.moveCenter(over.center());
    // Kept on the screen's free area.
    place.moveLeft(qBound(free.left(), place.left(), free.right() - place.width() + 1));
    // QRect's bottom() is top + height - 1, hence the + 1: with free rows 0 to 1039 and a height
    // of 520, the top may be at most 520, and the last row is then 1039.
    place.moveTop(qBound(free.top(), place.top(), free.bottom() - place.height() + 1));
    return place;
}

void HelpWindow::present()
{
    // The first opening is placed by the program: left to the window manager, it went to the
    // screen's top left corner, over the main window's menus.
    if (!mPlaced) {
        // Set once, so later openings keep the place the user gave the window.
        mPlaced = true;
        setGeometry(firstPlace());
    }
    show();
    // show() does nothing for a window already visible, so one behind others has to be raised and
    // activated.
    raise();
    activateWindow();
}

QString HelpWindow::helpFolder() const
{
    // Empty when no help file is set, which search() takes as nothing to read.
    const QString file = HtmlHelp_File();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void HelpWindow::showPage(const QString& path)
{
    mBrowser->setSearchPaths({ QFileInfo(path).absolutePath() });
    mBrowser->setSource(QUrl::fromLocalFile(path));
    present();
}

void HelpWindow::showSearch()
{
    mResults->show();
    present();
    mSearchText->setFocus();
    // The old query is selected, so typing replaces it.
    mSearchText->selectAll();
}

void HelpWindow::showUsingHelp()
{
    mBrowser->setHtml(QString::fromLatin1(kUsingHelpPage));
    present();
}

QString HelpWindow::activeFormCaption() const
{
    const QWidget* active = QApplication::activeWindow();
    return active ? active->windowTitle() : QString();
}

// Lists the pages that hold every word, in any order and case, also inside longer words: "print
// rep" finds a page with "Reports" and "Printing". Returns the titles in list order. Without words
// or a help folder the list is left empty, with no message row.
QStringList HelpWindow::search(const QString& query)
{
    mResults->clear();
    mResults->show();
    QStringList titles;
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString folder = helpFolder();
    if (words.isEmpty() || folder.isEmpty())
        return titles;
    QStringList pages;
    // Only the folder itself is read, not its subfolders.
    QDirIterator it(folder, { QStringLiteral("*.htm"), QStringLiteral("*.html") }, QDir::Files);
    while (it.hasNext())
        pages << it.next();
    // The iterator promises no order; sorting by path keeps the results the same from run to run.
    pages.sort();
    for (const QString& page : std::as_const(pages)) {
        QString title;
        const QString text = pageText(page, &title);
        bool all = true;
        for (const QString& word : words)
            all = all && text.contains(word, Qt::CaseInsensitive);
        // An unreadable page has empty text and drops out here, since there is at least one word.
        if (!all)
            continue;
        titles << title;
        auto* item = new QListWidgetItem(title, mResults);
        item->setData(Qt::UserRole, page);
    }
    // This row is for the reader only; the returned list stays empty.
    if (titles.isEmpty())
        new QListWidgetItem(QStringLiteral("No topics found."), mResults);
    return titles;
}

HelpViewer& HelpWindow_Viewer()
{
    // Turns null if the window is destroyed, and get() then makes a new one.
    static QPointer<HelpWindow> window;
    // The viewer made on first use, kept until the program ends.
    class LazyViewer : public HelpViewer {
    public:
        HelpWindow& get()
        {
            if (!window)
                window = new HelpWindow;
            return *window;
        }
        void showPage(const QString& path) override { get().showPage(path); }
        void showSearch() override { get().showSearch(); }
        void showUsingHelp() override { get().showUsingHelp(); }
        // Does not go through get(), so asking for the caption never creates the help window.
        QString activeFormCaption() const override
        {
            const QWidget* active = QApplication::activeWindow();
            return active ? active->windowTitle() : QString();
        }
    };
    static LazyViewer viewer;
    return viewer;
}
