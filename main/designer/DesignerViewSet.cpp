/*
 * Builds the tab control with its six pages and fills the page asked for from a questionnaire. Web
 * and Source share one generated HTML file and XML is saved to a file of its own, while E-mail and
 * Paper are written straight into their text controls. startPreviewFiles has to run before the
 * first produce, because the file names are empty until then. The tab index ties everything
 * together: the same number picks the page, the text control and the branch of produce.
 */
#include "designer/DesignerViewSet.h"

#include "designer/DesignerServices.h"
#include "designer/SourceColouring.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/RichTextRuler.h"
#include "richtextui/RichTextView.h"
#include "webgen/HtmlPage.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "webgen/RichTextViews.h"
#include "webgen/TextOutputs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

RichTextView* readOnlyView(RichText& control, QWidget* parent)
{
    auto* view = new RichTextView(&control, parent);
    return view;
}

} // namespace

// The generated texts are members declared before the views, so they exist when the views are
// built on them. The pages start without a parent, and addTab hands them to the tab control.
DesignerViewSet::DesignerViewSet(const DesignerServices& services, RichText& normal, QWidget* owner)
    : mServices(services)
    , mTXNormal(normal)
    , mTabView(new QTabWidget(owner))
    , mElasticNormal(new QWidget)
    , mTXNormalView(new RichTextView(&mTXNormal, mElasticNormal))
    , mTXNormalRuler(new RichTextRuler(mTXNormalView, mElasticNormal))
    , mTXEmailView(readOnlyView(mTXEmail, nullptr))
    , mTXPaperView(readOnlyView(mTXPaper, nullptr))
    , mTXSourceView(readOnlyView(mTXSource, nullptr))
{
    mTabView->setObjectName(QStringLiteral("TabView"));
    mElasticNormal->setObjectName(QStringLiteral("ElasticNormal"));
    mTXNormalRuler->setObjectName(QStringLiteral("TXNormalRuler"));
    mTXNormalView->setObjectName(QStringLiteral("TXNormal"));
    mTXEmailView->setObjectName(QStringLiteral("TXEmail"));
    mTXPaperView->setObjectName(QStringLiteral("TXPaper"));
    mTXSourceView->setObjectName(QStringLiteral("TXSource"));

    auto* normalLayout = new QVBoxLayout(mElasticNormal);
    normalLayout->setContentsMargins(0, 0, 0, 0);
    normalLayout->setSpacing(0);
    normalLayout->addWidget(mTXNormalRuler);
    normalLayout->addWidget(mTXNormalView, 1);
    // The ruler starts hidden: no height.
    setRulerShown(false);

    auto browser = [&](const char* name) -> std::unique_ptr<DesignerBrowser> {
        std::unique_ptr<DesignerBrowser> b = mServices.makeBrowser(owner);
        if (b && b->widget())
            b->widget()->setObjectName(QLatin1String(name));
        return b;
    };
    mWebPreview = browser("WebPreview");
    mXMLPreview = browser("XMLPreview");
    // A browser that could not be made still gets an empty page, so the tabs after it keep their
    // indexes.
    auto page = [](DesignerBrowser* b) { return b && b->widget() ? b->widget() : new QWidget; };

    // The order of these calls has to match the View enum, since currentIndex() is compared with
    // it throughout.
    mTabView->addTab(mElasticNormal, QStringLiteral("Normal"));
    mTabView->addTab(page(mWebPreview.get()), QStringLiteral("Web"));
    mTabView->addTab(mTXEmailView, QStringLiteral("E-mail"));
    mTabView->addTab(mTXPaperView, QStringLiteral("Paper"));
    mTabView->addTab(mTXSourceView, QStringLiteral("Source"));
    mTabView->addTab(page(mXMLPreview.get()), QStringLiteral("XML"));

    for (DesignerBrowser* b : { mWebPreview.get(), mXMLPreview.get() }) {
        if (b)
            b->pageLoaded = [this, b] {
                if (b == mWebPreview.get())
                    WebPreview_DocumentComplete();
                else
                    XMLPreview_DocumentComplete();
            };
    }
}

DesignerViewSet::~DesignerViewSet()
{
    // Deleting the tab control takes its pages along while the texts, destroyed after this body,
    // still exist. The tab control is also a child of the owner, so the set has to go before the
    // owner deletes its children.
    delete mTabView;
}

void DesignerViewSet::setRulerShown(bool shown)
{
    constexpr int kRulerTwips = 375;
    // A twip is 1/1440 inch, so 375 twips are about 0.26 inch, or 25 pixels at 96 to the inch.
    mTXNormalRuler->setFixedHeight(shown ? qRound(RichTextUnits::fromTwips(kRulerTwips)) : 0);
}

bool DesignerViewSet::rulerShown() const
{
    return mTXNormalRuler->height() > 0 || mTXNormalRuler->maximumHeight() > 0;
}

RichText* DesignerViewSet::ActiveTX()
{
    switch (mTabView->currentIndex()) {
    case NormalView:
        return &mTXNormal;
    case EmailView:
        return &mTXEmail;
    case PaperView:
        return &mTXPaper;
    case SourceView:
        return &mTXSource;
    default:
        return nullptr;
    }
}

RichText& DesignerViewSet::requireActiveTX()
{
    RichText* tx = ActiveTX();
    if (!tx)
        throw AppError(Rt::ErrObjectNotSet);
    return *tx;
}

void DesignerViewSet::focusCurrentText()
{
    // Indexed by View, with null for the two browser pages; the range check also covers the index
    // -1 of a tab control without a current page.
    RichTextView* views[] = { mTXNormalView, nullptr, mTXEmailView, mTXPaperView, mTXSourceView, nullptr };
    const int view = mTabView->currentIndex();
    if (view >= 0 && view < int(std::size(views)) && views[view])
        views[view]->setFocus(Qt::OtherFocusReason);
}

int DesignerViewSet::followShownTab(int tab)
{
    // Each call overwrites the remembered tab, so call it once per switch: a second call with the
    // same tab returns that tab and the real previous one is lost.
    const int old = mShownTab;
    mShownTab = tab;
    return old;
}

void DesignerViewSet::startPreviewFiles()
{
    mHtmlFile = appData().RandomFile(QStringLiteral("htm"));
    mXmlFile = appData().RandomFile(QStringLiteral("xml"));
    // Without this, a failed first generation would hand back the page of the previous
    // questionnaire.
    mPagePath.clear();
}

// When the generator returns no page, the path of the last successful one is kept, so the result
// is empty just until the first success after startPreviewFiles.
QString DesignerViewSet::writeSinglePage(Questionnaire& questionnaire)
{
    // The page is written where the generator says (it lower-cases the base name), and that file
    // is what the views show.
    if (std::shared_ptr<HtmlPage> page
        = GenHtml_SinglePage(*mServices.prompter, questionnaire, mHtmlFile, true, false, false))
        mPagePath = page->SaveLocation();
    return mPagePath;
}

void DesignerViewSet::produce(int OldTab, int NewTab, Questionnaire& questionnaire)
{
    Prompter& prompts = *mServices.prompter;
    switch (NewTab) {
    case NormalView:
        // A refresh passes the same tab twice and leaves the pane's view alone.
        if (OldTab != NewTab)
            mServices.paneSetView(0);
        break;
    case WebView: {
        if (OldTab != NewTab)
            mServices.paneSetView(1);
        QString page = writeSinglePage(questionnaire);
        if (page.isEmpty())
            page = mHtmlFile;
        QCoreApplication::processEvents();
        if (mWebPreview) {
            // The names are compared without regard to case because the generator lower-cases the
            // base name: "Ab1.htm" and "ab1.htm" count as the same page, which is reloaded instead
            // of navigated to.
            if (mWebPreview->locationName().toUpper() != QFileInfo(page).fileName().toUpper())
                mWebPreview->navigate(page);
            else
                mWebPreview->reload();
        }
        QCoreApplication::processEvents();
        break;
    }
    case EmailView: {
        const QString text = GenText(prompts, questionnaire, false);
        RichTextBracket quiet(mTXEmail);
        mTXEmail.setText(text);
        // The font calls work on the selection, so the whole text is selected first and the
        // selection dropped afterwards.
        mTXEmail.setSelStart(0);
        mTXEmail.setSelLength(mTXEmail.TextLength());
        mTXEmail.setFontName(QStringLiteral("Courier"));
        mTXEmail.setFontSize(10);
        mTXEmail.setSelLength(0);
        break;
    }
    case PaperView:
        GenTX_Paper(questionnaire, mTXPaper);
        break;
    case SourceView: {
        const QString page = writeSinglePage(questionnaire);
        if (!page.isEmpty() && QFileInfo::exists(page)) {
            TX_LoadHighlightedHTML(mTXSource, page, mServices);
        } else {
            RichTextBracket quiet(mTXSource);
            // With no page to load the text is emptied, so the source shown before does not
            // linger.
            mTXSource.setText(QString());
        }
        break;
    }
    case XmlView: {
        if (appData().IsDOZedorid) {
            // The program binds the scanner's XML in the scanner variant.
            if (const auto& save = questionnaire.scanner().AC_SaveXML)
                save(questionnaire, mXmlFile);
        } else {
            questionnaire.XmlSave(prompts, mXmlFile, false);
        }
        QCoreApplication::processEvents();
        if (mXMLPreview)
            mXMLPreview->navigate(mXmlFile);
        QCoreApplication::processEvents();
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<RichText> DesignerViewSet::normalOnPaper() const
{
    auto paper = std::make_unique<RichText>();
    // Page size and margins are set on this copy, so the Normal view keeps wrapping at its window.
    // The default paper leaves 12240 - 2 * 1440 = 9360 twips, 6.5 inches, for a line.
    paper->LoadFromMemory(mTXNormal.SaveToMemory(RichTextFormat::Copy));
    paper->setPageSize(mNormalPaper.width, mNormalPaper.height);
    paper->setPageMargins(mNormalPaper.left, mNormalPaper.top, mNormalPaper.right, mNormalPaper.bottom);
    return paper;
}

void DesignerViewSet::fitNormalTablesToNewWidth()
{
    // The remembered width starts at -1, so the first call fits the tables. A direct call of
    // fitNormalTables does not update it.
    if (mTXNormal.ViewWidth() != mFittedWidth) {
        mFittedWidth = mTXNormal.ViewWidth();
        fitNormalTables();
    }
}

void DesignerViewSet::fitNormalTables()
{
    // Fitting the tables to the window lays them out; it is nothing the user did, so a text the
    // user has not touched yet offers nothing to undo afterwards.
    QTextDocument* doc = mTXNormal.document();
    // Qt clears the undo stack when undo is disabled, so that way is open just to a text with
    // nothing to undo or redo.
    const bool untouched = mTXNormal.UndoCount() == 0 && mTXNormal.RedoCount() == 0;
    // The window's own change: the text is not the user's (the switch stays on until the last
    // step below is closed, which is when the views hear of the change).
    RichTextBracket quiet(mTXNormal);
    // Exactly one of the two guards below gets the document and the other gets null and does
    // nothing. They are destroyed in reverse order, before the bracket closes, even when an error
    // leaves the block.
    struct NoUndo {
        QTextDocument* doc;
        explicit NoUndo(QTextDocument* d)
            : doc(d)
        {
            if (doc)
                doc->setUndoRedoEnabled(false);
        }
        ~NoUndo()
        {
            if (doc)
                doc->setUndoRedoEnabled(true);
        }
    } noUndo(untouched ? doc : nullptr);
    // On a text the user touched, the fit goes with the last step: Undo never stops at a change
    // of the column widths alone.
    struct WithLastStep {
        QTextCursor cursor;
        explicit WithLastStep(QTextDocument* d)
            : cursor(d ? QTextCursor(d) : QTextCursor())
        {
            if (d)
                cursor.joinPreviousEditBlock();
        }
        ~WithLastStep()
        {
            if (!cursor.isNull())
                cursor.endEditBlock();
        }
    } withLastStep(untouched ? nullptr : doc);
    // Ids can have gaps: with tables 1 and 3 the next id is 4, the loop tries 1 to 3 and skips 2.
    // An AppError ends the loop quietly, and the tables already fitted keep their new widths.
    try {
        // Table ids are given from 1 upwards; the next one is past every table there is.
        const int past = RichTextProperties::nextTableId(*doc);
        for (int id = 1; id < past; ++id) {
            if (mTXNormal.tables().table(id))
                TX9_TableFitColumns(mTXNormal, id);
        }
    } catch (const AppError&) {
    }
}
