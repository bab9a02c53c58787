/*
 * Loads a private copy of a document, shows it in a modal window and paints one page of it at the
 * chosen zoom. The loading methods fill the copy and hand over to PrintPreview_TX, which resets
 * page and zoom and runs the window. Bar events then change mCurrentPage, mZoom and mZoomIndex;
 * the paint callback reads page and zoom afresh, so a change shows once picPage is updated.
 * PrintPreviewRules computes sizes in twips, and layoutView turns them into widget pixels.
 */
#include "richtextui/frmPrintPreview.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarLayout.h"
#include "host/gui/CommandBarTool.h"
#include "richtext/RichText.h"
#include "richtextui/PrintPreviewRules.h"
#include "richtextui/TxPageSetup.h"
#include "richtextui/TxPrint.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

namespace {

// The window works in screen twips, 15 to a pixel, as the page does.
constexpr int kTwipsPerPixel = 15;

// The preview's own command bar: one toolbar band, every tool in the category "Print".
// clang-format off
const char* const kLayout =
    "[Tools]\n"
    "1|miPPrint|button|Print|&Print...|Print Document (Alt+P)||draw:print\n"
    "2|miPSeparator|separator|Print||||\n"
    "3|miPPageSetup|button|Print|PageSetup|Page Setup (Alt+U)||\n"
    "4|miPFirstPage|button|Print|First Page|First Page (Alt+Home)||SP_MediaSkipBackward\n"
    "5|miPPreviousPage|button|Print|Previous Page|Previous Page (Alt+LeftArrow)||SP_MediaSeekBackward\n"
    "6|miPPage|combo|Print|P&age|||\n"
    "7|miPPageCount|button|Print|of 1|||\n"
    "8|miPNextPage|button|Print|Next Page|Next Page (Alt+RightArrow)||SP_MediaSeekForward\n"
    "9|miPLastPage|button|Print|Last PAge|Last Page (Alt+End)||SP_MediaSkipForward\n"
    "10|miPZoomOut|button|Print|Zoom Out|Zoom Out (Alt+Minus)||glyph:-\n"
    "11|miPZoomIn|button|Print|Zoom In|Zoom In (Alt+Plus)||glyph:+\n"
    "12|miPZoomCombo|droplist|Print||||\n"
    "13|miPHelp|button|Print|&Help|Print Preview Help (Alt+H)||\n"
    "14|miPClose|button|Print|&Close|Close Print Preview (Alt+C)||\n"
    "[Band tbPrintPreview|toolbar|Print Preview]\n"
    "miPPrint\nmiPSeparator\nmiPPageSetup\nmiPSeparator\nmiPFirstPage\nmiPPreviousPage\nmiPPage\n"
    "miPPageCount\nmiPNextPage\nmiPLastPage\nmiPSeparator\nmiPZoomOut\nmiPZoomIn\nmiPZoomCombo\n"
    "miPSeparator\nmiPHelp\nmiPSeparator\nmiPClose\n";
// clang-format on

struct Shortcut {
    // Must equal the name in a kLayout tool line, because the constructor looks the tool up by it
    // to reach its action.
    const char* tool;
    // The two zoom entries add KeypadModifier, which ties them to the plus and minus of the
    // numeric keypad.
    QKeyCombination keys;
};
// clang-format off
const Shortcut kShortcuts[] = {
    { "miPPrint",        QKeyCombination(Qt::AltModifier, Qt::Key_P) },
    { "miPPageSetup",    QKeyCombination(Qt::AltModifier, Qt::Key_U) },
    { "miPFirstPage",    QKeyCombination(Qt::AltModifier, Qt::Key_Home) },
    { "miPPreviousPage", QKeyCombination(Qt::AltModifier, Qt::Key_Left) },
    { "miPNextPage",     QKeyCombination(Qt::AltModifier, Qt::Key_Right) },
    { "miPLastPage",     QKeyCombination(Qt::AltModifier, Qt::Key_End) },
    { "miPZoomOut",      QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Minus) },
    { "miPZoomIn",       QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Plus) },
    { "miPHelp",         QKeyCombination(Qt::AltModifier, Qt::Key_H) },
    { "miPClose",        QKeyCombination(Qt::AltModifier, Qt::Key_C) },
};
// clang-format on

// The page picture: the current page of the preview's copy drawn at the zoom.
class PagePicture final : public QWidget {
public:
    // The callback runs inside paintEvent, so whatever it captures has to live as long as this
    // widget.
    PagePicture(QWidget* parent, std::function<void(QPainter&)> draw)
        : QWidget(parent)
        , mDraw(std::move(draw))
    {
        // The background is filled before paintEvent runs, which gives the paper its colour
        // wherever the callback draws nothing.
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        mDraw(painter);
    }

private:
    std::function<void(QPainter&)> mDraw;
};

int toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Division drops the remainder: 1000 twips give 66 pixels. Whole pixels survive the round trip
// through toTwips, but a twip value can lose up to 14.
int toPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

} // namespace

// The flags leave a title without the usual close button, so the window is left through miPClose
// or the dialog's Escape key. The bar's layout must be loaded before the loop over kShortcuts and
// the width settings, since both look tools up by name.
frmPrintPreview::frmPrintPreview(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(tr("Print Preview"));
    MainTXControl = new RichText(this);
    MainTXControl->setObjectName(QStringLiteral("MainTXControl"));

    // The bar needs a main window of its own; it lives inside the preview as a plain widget.
    FrameToolbar = new QMainWindow(this);
    // A main window is made a window of its own; this one is a plain child of the preview.
    FrameToolbar->setWindowFlags(Qt::Widget);
    FrameToolbar->setObjectName(QStringLiteral("FrameToolbar"));
    auto* nothing = new QWidget(FrameToolbar);
    // A central widget without height keeps the main window's size hint down to the toolbar, and
    // layoutView takes the bar height from that hint.
    nothing->setFixedHeight(0);
    FrameToolbar->setCentralWidget(nothing);
    PrintPreviewBar = new CommandBar(FrameToolbar);
    PrintPreviewBar->setObjectName(QStringLiteral("PrintPreviewBar"));
    PrintPreviewBar->load(CommandBarLayout::parse(QString::fromLatin1(kLayout)));
    for (const Shortcut& s : kShortcuts) {
        QAction* action = PrintPreviewBar->tool(QString::fromLatin1(s.tool)).action();
        action->setShortcut(QKeySequence(s.keys));
        // With the window context a key works wherever the focus is inside the preview, including
        // the page box.
        action->setShortcutContext(Qt::WindowShortcut);
        // Without this the tooltip would be derived from the action's caption, which does not
        // mention the key.
        action->setToolTip(action->statusTip());
    }
    // Widths are handed over in twips: 40 pixels become 600.
    PrintPreviewBar->tool(QStringLiteral("miPPage")).setWidth(40 * kTwipsPerPixel);
    PrintPreviewBar->tool(QStringLiteral("miPZoomCombo")).setWidth(80 * kTwipsPerPixel);
    // The bar has no menus: the empty menu bar the command bar keeps would only take room.
    FrameToolbar->menuBar()->hide();
    if (auto* bar = FrameToolbar->findChild<QToolBar*>(QStringLiteral("tbPrintPreview")))
        bar->setMovable(false);
    connect(PrintPreviewBar, &CommandBar::toolClick, this, [this](CommandBarTool* tool) { toolClick(tool); });
    // The chosen text is turned back into its position in zoomEntries. A text that is not in the
    // list gives -1, which chooseZoom ignores.
    connect(PrintPreviewBar, &CommandBar::comboSelChange, this, [this](CommandBarTool* tool) {
        if (tool->name() == QLatin1String("miPZoomCombo"))
            chooseZoom(int(PrintPreviewRules::zoomEntries().indexOf(tool->text())));
    });
    connect(PrintPreviewBar, &CommandBar::comboKeyDown, this, [this](CommandBarTool* tool, int key) {
        // 13 is the Enter key; until it is pressed a half-typed page number has no effect.
        if (tool->name() == QLatin1String("miPPage") && key == 13)
            pageTyped();
    });

    // The view onto the page: as the parent of picPage it clips the picture, and scrolling moves
    // the picture inside it.
    picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoFillBackground(true);
    picMain->setBackgroundRole(QPalette::Dark);
    picPage = new PagePicture(picMain, [this](QPainter& painter) {
        // A zoom of 150 scales the painter by 1.5, so drawPage can work in unscaled page
        // coordinates.
        const double scale = mZoom / 100.0;
        painter.scale(scale, scale);
        MainTXControl->drawPage(painter, mCurrentPage);
        // The message hook may be unset, and calling an empty function would throw. Sending the
        // text from the paint callback makes it follow the page that is really drawn.
        if (installedAppUi().setStatusMessage) {
            installedAppUi().setStatusMessage(QStringLiteral("Page ") + QString::number(mCurrentPage)
                + QStringLiteral(" of ") + QString::number(mPageCount));
        }
    });
    picPage->setObjectName(QStringLiteral("picPage"));
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setRange(0, 0);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setRange(0, 0);
    // Scroll values are twips and the picture moves against them: a value of 1500 puts its top at
    // -100 pixels. The other coordinate is kept, so the two bars work independently.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { picPage->move(picPage->x(), -toPixels(v)); });
    connect(HScroll, &QScrollBar::valueChanged, this, [this](int v) { picPage->move(-toPixels(v), picPage->y()); });
}

frmPrintPreview::~frmPrintPreview() = default;

QSize frmPrintPreview::defaultPrinterPage()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return QSize(12240, 15840);
    // A point is 20 twips, so Letter with 612 by 792 points becomes 12240 by 15840, the same size
    // as the fallback.
    const QSizeF twips = printer.defaultPageSize().size(QPageSize::Point) * 20;
    // A printer may exist without reporting a usable paper size; an empty size would leave the
    // page without an area.
    if (twips.isEmpty())
        return QSize(12240, 15840);
    return QSize(qRound(twips.width()), qRound(twips.height()));
}

void frmPrintPreview::txControl(const RichText& tx)
{
    MainTXControl->clearDocument();
    // A control without a page of its own shows on the default printer's paper.
    const QSize fallback = defaultPrinterPage();
    // Width and height fall back separately, so a control that sets just one of them keeps that
    // one.
    const int width = tx.PageWidth() > 0 ? tx.PageWidth() : fallback.width();
    const int height = tx.PageHeight() > 0 ? tx.PageHeight() : fallback.height();
    MainTXControl->setPageSize(width, height);
    // Paper and margins are set before PrintPreview_TX counts the pages, because both decide where
    // pages break.
    MainTXControl->setPageMargins(tx.PageMarginL(), tx.PageMarginT(), tx.PageMarginR(), tx.PageMarginB());
    MainTXControl->LoadFromMemory(tx.SaveToMemory(RichTextFormat::Copy));
    PrintPreview_TX();
}

void frmPrintPreview::txt(const QString& text)
{
    MainTXControl->clearDocument();
    const QSize page = defaultPrinterPage();
    MainTXControl->setPageSize(page.width(), page.height());
    // No margins are passed here, unlike in txControl, because a bare string brings none along.
    MainTXControl->LoadFromMemory(RichTextMemory { RichTextFormat::Plain, text, nullptr });
    PrintPreview_TX();
}

void frmPrintPreview::RTF(const QString& text)
{
    MainTXControl->clearDocument();
    const QSize page = defaultPrinterPage();
    MainTXControl->setPageSize(page.width(), page.height());
    // RTF is a byte format that normally writes characters beyond ASCII as escapes, so its markup
    // survives the conversion to Latin-1.
    MainTXControl->loadRtf(text.toLatin1(), false);
    PrintPreview_TX();
}

// Caches the figures that layout, paging and tool states work with. It has to run again after the
// content or the paper of the copy changes, or those would use the old page count and size.
void frmPrintPreview::readPages()
{
    mPageCount = MainTXControl->PageCount();
    mPageWidth = MainTXControl->PageWidth();
    mPageHeight = MainTXControl->PageHeight();
}

// Shared end of the three loading methods. The preparation yields true only when it reaches its
// last line; otherwise the window is not opened. Page and zoom are reset so that a reused window
// does not start where the last preview stopped.
void frmPrintPreview::PrintPreview_TX()
{
    const bool ready = guarded(QStringLiteral("PrintPreview.PrintPreview_TX"), false, [&] {
        readPages();
        mCurrentPage = 1;
        mZoom = 100;
        mZoomIndex = PrintPreviewRules::kDefaultZoomIndex;
        MainTXControl->setZoomFactor(mZoom);
        CommandBarTool& combo = PrintPreviewBar->tool(QStringLiteral("miPZoomCombo"));
        // Emptied first, or a second preview in the same window would list the zoom entries twice.
        combo.clearList();
        for (const QString& entry : PrintPreviewRules::zoomEntries())
            combo.addItem(entry);
        combo.setText(PrintPreviewRules::zoomEntries().at(mZoomIndex));
        UpdatePreviewTools();
        return true;
    });
    if (!ready)
        return;
    // Or-ing keeps the other state flags. The resize event that comes with showing the window does
    // the first layoutView, and exec returns once the preview is closed.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Derives the whole bar state from page, page count and zoom index, so it is called after those
// have changed, not before.
void frmPrintPreview::UpdatePreviewTools()
{
    const PrintPreviewRules::ToolStates t = PrintPreviewRules::toolStates(mCurrentPage, mPageCount, mZoomIndex);
    CommandBar& bar = *PrintPreviewBar;
    bar.tool(QStringLiteral("miPFirstPage")).setEnabled(t.firstPage);
    bar.tool(QStringLiteral("miPPreviousPage")).setEnabled(t.previousPage);
    bar.tool(QStringLiteral("miPNextPage")).setEnabled(t.nextPage);
    bar.tool(QStringLiteral("miPLastPage")).setEnabled(t.lastPage);
    bar.tool(QStringLiteral("miPZoomOut")).setEnabled(t.zoomOut);
    bar.tool(QStringLiteral("miPZoomIn")).setEnabled(t.zoomIn);
    bar.tool(QStringLiteral("miPPage")).setText(t.pageText);
    bar.tool(QStringLiteral("miPPageCount")).setCaption(t.pageCountCaption);
    // The page count caption can change its width, for example from "of 1" to "of 120", so the
    // tools have to be placed again.
    bar.recalcLayout();
}

void frmPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutView();
}

// Runs on a resize, a new zoom and a new paper size. The window is measured in pixels, passed to
// the rules in twips and the result converted back: a width of 1000 pixels goes in as 15000.
void frmPrintPreview::layoutView()
{
    PrintPreviewRules::LayoutInput in;
    const int frameLeft = 0;
    in.innerWidth = toTwips(width());
    in.innerHeight = toTwips(height());
    const int barHeight = FrameToolbar->sizeHint().height();
    in.toolbarHeight = toTwips(barHeight);
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    in.scrollBarThickness = toTwips(thickness);
    in.zoom = mZoom;
    in.pageWidth = mPageWidth;
    in.pageHeight = mPageHeight;
    const PrintPreviewRules::Layout out = PrintPreviewRules::layout(in);

    FrameToolbar->setGeometry(frameLeft, 0, std::max(width() - 2 * frameLeft, 0), barHeight);
    picPage->resize(toPixels(out.pictureWidth), toPixels(out.pictureHeight));
    picMain->setGeometry(0, barHeight, toPixels(out.viewWidth), toPixels(out.viewHeight));
    // QRect::right() is the last column inside the rectangle, so a view 985 pixels wide ends at
    // 984 and the scroll bar starts at 985.
    VScroll->setGeometry(picMain->geometry().right() + 1, barHeight, thickness, picMain->height());
    HScroll->setGeometry(0, picMain->geometry().bottom() + 1, picMain->width(), thickness);
    const auto setRange = [](QScrollBar* bar, const PrintPreviewRules::ScrollRange& range) {
        // Narrowing a range can change the bar's value, and its signal would move the picture in
        // the middle of the layout. The picture gets its place further down instead.
        const QSignalBlocker block(bar);
        bar->setRange(0, range.maximum);
        // Steps are kept at 1 or more so that the arrows and the trough still move when the rules
        // give 0.
        bar->setSingleStep(std::max(range.smallStep, 1));
        bar->setPageStep(std::max(range.largeStep, 1));
    };
    setRange(VScroll, out.vertical);
    setRange(HScroll, out.horizontal);
    picPage->move(toPixels(out.pictureLeft), toPixels(out.pictureTop));
    // Kept for chooseZoom, which needs the view size to work out a zoom that depends on it.
    mLayout = out;
}

// Does no range check and leaves the tools alone: callers pass a page from 1 to mPageCount and
// call UpdatePreviewTools afterwards.
void frmPrintPreview::showPage(int page)
{
    mCurrentPage = page;
    picPage->update();
}

void frmPrintPreview::chooseZoom(int index)
{
    if (index < 0)
        return;
    mZoomIndex = index;
    // This uses the view size of the previous layout, so it comes before layoutView, which in turn
    // needs the new mZoom.
    mZoom = PrintPreviewRules::zoomOf(index, mLayout.viewWidth, mLayout.viewHeight, mPageWidth, mPageHeight);
    PrintPreviewBar->tool(QStringLiteral("miPZoomCombo")).setText(PrintPreviewRules::zoomEntries().value(index));
    MainTXControl->setZoomFactor(mZoom);
    layoutView();
    picPage->update();
    UpdatePreviewTools();
}

// The dialog changes the paper of the copy, so the pages are counted again first. The current page
// is then fitted to the new count, as larger paper may leave fewer pages. toolClick refreshes the
// tools after the return.
void frmPrintPreview::PreviewPageSetup()
{
    TxPageSetup dialog(this);
    dialog.Af_Open(*MainTXControl);
    readPages();
    mCurrentPage = PrintPreviewRules::pageAfterSetup(mCurrentPage, mPageCount);
    layoutView();
    picPage->update();
}

void frmPrintPreview::pageTyped()
{
    CommandBarTool& box = PrintPreviewBar->tool(QStringLiteral("miPPage"));
    if (const std::optional<int> page = PrintPreviewRules::typedPage(box.text(), mPageCount)) {
        showPage(*page);
        UpdatePreviewTools();
    } else {
        // An entry that typedPage rejects is replaced by the page still on show, so the box does
        // not keep a wrong number.
        box.setText(QString::number(mCurrentPage));
    }
}

void frmPrintPreview::toolClick(CommandBarTool* tool)
{
    const QString& name = tool->name();
    if (name == QLatin1String("miPPrint")) {
        TX9_Print(*MainTXControl, true);
    } else if (name == QLatin1String("miPPageSetup")) {
        PreviewPageSetup();
    } else if (name == QLatin1String("miPFirstPage")) {
        showPage(1);
    } else if (name == QLatin1String("miPPreviousPage")) {
        showPage(std::max(mCurrentPage - 1, 1));
    } else if (name == QLatin1String("miPNextPage")) {
        // On page 5 of 5 this gives min(6, 5) = 5, so the page stays in range even if the click
        // arrives at the last page.
        showPage(std::min(mCurrentPage + 1, mPageCount));
    } else if (name == QLatin1String("miPLastPage")) {
        showPage(mPageCount);
    } else if (name == QLatin1String("miPZoomOut")) {
        // A higher index means a smaller zoom: from index 3, zooming out goes to 4 and zooming in
        // to 2. Stepping out stops just before kPageWidthIndex, so the entries from there on can
        // be reached through the list alone.
        if (mZoomIndex < PrintPreviewRules::kPageWidthIndex - 1)
            chooseZoom(mZoomIndex + 1);
    } else if (name == QLatin1String("miPZoomIn")) {
        // From kPageWidthIndex onwards there is no neighbouring step to go to, so the click does
        // nothing.
        if (mZoomIndex >= 1 && mZoomIndex < PrintPreviewRules::kPageWidthIndex)
            chooseZoom(mZoomIndex - 1);
    } else if (name == QLatin1String("miPHelp")) {
        Debug_NotImplemented();
    } else if (name == QLatin1String("miPClose")) {
        accept();
        // The window is closing, so the tool update below is skipped.
        return;
    }
    UpdatePreviewTools();
}
