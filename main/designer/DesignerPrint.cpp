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
    explicit SourcePrintWidth(RichText& source)
        : mSource(source)
    {
        mSource.setPageSize(kSourcePrintWidth, mSource.PageHeight());
    }
    ~SourcePrintWidth() { mSource.setPageSize(kSourceScreenWidth, mSource.PageHeight()); }
    SourcePrintWidth(const SourcePrintWidth&) = delete;
    SourcePrintWidth& operator=(const SourcePrintWidth&) = delete;

private:
    RichText& mSource;
};

DesignerBrowser& browserOf(DesignerBrowser* browser)
{
    if (!browser)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The view has no browser to print from."));
    return *browser;
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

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

std::unique_ptr<RichText> QuestionnaireDesigner::normalOnPaper() const
{
    auto paper = std::make_unique<RichText>();
    paper->LoadFromMemory(mTXNormal.SaveToMemory(RichTextFormat::Copy));
    paper->setPageSize(mNormalPaper.width, mNormalPaper.height);
    paper->setPageMargins(mNormalPaper.left, mNormalPaper.top, mNormalPaper.right, mNormalPaper.bottom);
    return paper;
}

void QuestionnaireDesigner::QD_PageSetup()
{
    switch (mTabView->currentIndex()) {
    case NormalView: {
        // The dialog edits the paper on a control of its own; the view keeps its layout.
        RichText paper;
        paper.setPageSize(mNormalPaper.width, mNormalPaper.height);
        paper.setPageMargins(mNormalPaper.left, mNormalPaper.top, mNormalPaper.right, mNormalPaper.bottom);
        services().textPageSetup(paper);
        mNormalPaper = { paper.PageWidth(), paper.PageHeight(), paper.PageMarginL(), paper.PageMarginT(),
            paper.PageMarginR(), paper.PageMarginB() };
        break;
    }
    case WebView:
        browserOf(mWebPreview.get()).printCommand(DesignerBrowser::PrintCommand::PageSetup, true);
        break;
    case EmailView:
    case SourceView:
        Debug_NotImplemented();
        break;
    case PaperView:
        services().textPageSetup(mTXPaper);
        break;
    case XmlView:
        browserOf(mXMLPreview.get()).printCommand(DesignerBrowser::PrintCommand::PageSetup, true);
        break;
    default:
        break;
    }
}

void QuestionnaireDesigner::QD_PrintPreview()
{
    switch (mTabView->currentIndex()) {
    case NormalView:
        services().textPrintPreview(*normalOnPaper());
        break;
    case WebView:
        browserOf(mWebPreview.get()).printCommand(DesignerBrowser::PrintCommand::PrintPreview, true);
        break;
    case EmailView:
        services().textPrintPreview(mTXEmail);
        break;
    case PaperView:
        services().textPrintPreview(mTXPaper);
        break;
    case SourceView: {
        const SourcePrintWidth printWidth(mTXSource);
        services().textPrintPreview(mTXSource);
        break;
    }
    case XmlView:
        browserOf(mXMLPreview.get()).printCommand(DesignerBrowser::PrintCommand::PrintPreview, true);
        break;
    default:
        break;
    }
}

void QuestionnaireDesigner::QD_Print(bool withDialog)
{
    switch (mTabView->currentIndex()) {
    case NormalView:
        services().textPrint(*normalOnPaper(), withDialog);
        break;
    case WebView:
        browserOf(mWebPreview.get()).printCommand(DesignerBrowser::PrintCommand::Print, withDialog);
        break;
    case EmailView:
        services().textPrint(mTXEmail, withDialog);
        break;
    case PaperView:
        services().textPrint(mTXPaper, withDialog);
        break;
    case SourceView: {
        const SourcePrintWidth printWidth(mTXSource);
        services().textPrint(mTXSource, withDialog);
        break;
    }
    case XmlView:
        browserOf(mXMLPreview.get()).printCommand(DesignerBrowser::PrintCommand::Print, withDialog);
        break;
    default:
        break;
    }
}

void Designer_PrintDocument(const DesignerServices& services, QWidget* control)
{
    services.textPrint(TxEditing_ControlOf(control), true);
}
