/*
 * Carries out page setup, print preview and printing for whichever designer view is on the current
 * tab. Each QuestionnaireDesigner command switches on the tab index: rich-text views pass a
 * control to the text entries of the designer's services, and browser views pass a command to
 * their DesignerBrowser. Designer_OwnPrinting binds those text entries to the program's real
 * dialogs, so it has to fill the set before a command calls one. The Source view is narrowed to
 * the printed page width around its preview and its printing.
 */
#include "designer/DesignerPrint.h"
#include "designer/DesignerServices.h"
#include "designer/QuestionnaireDesigner.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "mainwindow/MainWindowServices.h"
#include "richtext/RichText.h"
#include "richtextui/TxEditing.h"
#include "richtextui/TxPageSetup.h"
#include "richtextui/TxPrint.h"
#include "richtextui/frmPrintPreview.h"

#include <QApplication>
#include <QTabWidget>

namespace {

// The Source view is twice a letter page wide on screen; it is previewed and printed on one
// letter-size page.
constexpr int kSourceScreenWidth = 24480;
constexpr int kSourcePrintWidth = 12240;

// Holds the Source view at the printed width while it lives: back to the screen width on every
// way out, a failure included.
class SourcePrintWidth {
public:
    // Only the width changes; the height the control has at that moment is passed back to it.
    explicit SourcePrintWidth(RichText& source)
        : mSource(source)
    {
        mSource.setPageSize(kSourcePrintWidth, mSource.PageHeight());
    }
    // Restores the fixed screen width, not a remembered one, so the guard suits only a control
    // that is normally 24480 wide.
    ~SourcePrintWidth() { mSource.setPageSize(kSourceScreenWidth, mSource.PageHeight()); }
    // A copy would put the screen width back when it died, while the original still needs the
    // printed width.
    SourcePrintWidth(const SourcePrintWidth&) = delete;
    SourcePrintWidth& operator=(const SourcePrintWidth&) = delete;

private:
    RichText& mSource;
};

// A view may have no browser, since makeBrowser can give null; the commands then end in an
// AppError instead of dereferencing null.
DesignerBrowser& browserOf(DesignerBrowser* browser)
{
    if (!browser)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The view has no browser to print from."));
    return *browser;
}

// Asked when a dialog opens, not when the entries are bound, so the dialog belongs to the window
// active then; Qt gives null when none is active, and the dialog then has no parent.
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

// The default for browsers that don't override it: every command, page setup included, throws.
void DesignerBrowser::printCommand(PrintCommand, bool)
{
    throw AppError(Rt::ErrInvalidCall, QStringLiteral("This view's browser cannot print."));
}

void Designer_OwnPrinting(DesignerServices& own)
{
    own.textPageSetup = [](RichText& tx) {
        TxPageSetup dialog(dialogParent());
        dialog.Af_Open(tx);
    };
    own.textPrintPreview = [](RichText& tx) {
        frmPrintPreview preview(dialogParent());
        preview.txControl(tx);
    };
    own.textPrint = [](RichText& tx, bool withDialog) { TX9_Print(tx, withDialog); };
}

void QuestionnaireDesigner::QD_PageSetup()
{
    switch (mViews->TabView()->currentIndex()) {
    case DesignerViewSet::NormalView: {
        // The dialog edits the paper on a control of its own; the view keeps its layout.
        const DesignerViewSet::PaperPage& page = mViews->normalPaper();
        RichText paper;
        paper.setPageSize(page.width, page.height);
        paper.setPageMargins(page.left, page.top, page.right, page.bottom);
        services().textPageSetup(paper);
        // The entry returns nothing, so the values are written back however the dialog was closed;
        // an exception skips this and leaves the view's page as it was.
        mViews->setNormalPaper({ paper.PageWidth(), paper.PageHeight(), paper.PageMarginL(), paper.PageMarginT(),
            paper.PageMarginR(), paper.PageMarginB() });
        break;
    }
    case DesignerViewSet::WebView:
        browserOf(mViews->WebPreview()).printCommand(DesignerBrowser::PrintCommand::PageSetup, true);
        break;
    case DesignerViewSet::EmailView:
    case DesignerViewSet::SourceView:
        Debug_NotImplemented();
        break;
    case DesignerViewSet::PaperView:
        services().textPageSetup(mViews->TXPaper());
        break;
    case DesignerViewSet::XmlView:
        browserOf(mViews->XMLPreview()).printCommand(DesignerBrowser::PrintCommand::PageSetup, true);
        break;
    // An index that matches no view, such as Qt's -1 for no current tab, does nothing.
    default:
        break;
    }
}

void QuestionnaireDesigner::QD_PrintPreview()
{
    switch (mViews->TabView()->currentIndex()) {
    case DesignerViewSet::NormalView:
        services().textPrintPreview(*mViews->normalOnPaper());
        break;
    case DesignerViewSet::WebView:
        browserOf(mViews->WebPreview()).printCommand(DesignerBrowser::PrintCommand::PrintPreview, true);
        break;
    case DesignerViewSet::EmailView:
        services().textPrintPreview(mViews->TXEmail());
        break;
    case DesignerViewSet::PaperView:
        services().textPrintPreview(mViews->TXPaper());
        break;
    case DesignerViewSet::SourceView: {
        // The block ends the guard's life: the width is 12240 until the preview entry returns,
        // then 24480 again.
        const SourcePrintWidth printWidth(mViews->TXSource());
        services().textPrintPreview(mViews->TXSource());
        break;
    }
    case DesignerViewSet::XmlView:
        browserOf(mViews->XMLPreview()).printCommand(DesignerBrowser::PrintCommand::PrintPreview, true);
        break;
    default:
        break;
    }
}

void QuestionnaireDesigner::QD_Print(bool withDialog)
{
    switch (mViews->TabView()->currentIndex()) {
    case DesignerViewSet::NormalView:
        services().textPrint(*mViews->normalOnPaper(), withDialog);
        break;
    case DesignerViewSet::WebView:
        browserOf(mViews->WebPreview()).printCommand(DesignerBrowser::PrintCommand::Print, withDialog);
        break;
    case DesignerViewSet::EmailView:
        services().textPrint(mViews->TXEmail(), withDialog);
        break;
    case DesignerViewSet::PaperView:
        services().textPrint(mViews->TXPaper(), withDialog);
        break;
    case DesignerViewSet::SourceView: {
        // Must be declared before the print call and stay a named object; an unnamed temporary
        // would restore the width before printing began.
        const SourcePrintWidth printWidth(mViews->TXSource());
        services().textPrint(mViews->TXSource(), withDialog);
        break;
    }
    case DesignerViewSet::XmlView:
        browserOf(mViews->XMLPreview()).printCommand(DesignerBrowser::PrintCommand::Print, withDialog);
        break;
    default:
        break;
    }
}

// Needs no designer, only the services and the control's widget, from which the RichText is looked
// up.
void Designer_PrintDocument(const DesignerServices& services, QWidget* control)
{
    services.textPrint(TxEditing_ControlOf(control), true);
}
