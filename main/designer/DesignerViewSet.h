// The designer's six views in the tab control TabView: the Normal view (the designer's own styled
// text, under its ruler), the Web view (a browser), the E-mail, Paper and Source views (read-only
// text) and the XML view (a browser). The set owns the tab control, the generated views' texts,
// the preview files they are written to and the paper the Normal view is printed on; it produces
// each view from a questionnaire. The text of the Normal view is handed in (its owner parses it).
#pragma once

#include "richtext/RichText.h"

#include <QString>
#include <memory>

class DesignerBrowser;
class Questionnaire;
class QTabWidget;
class QWidget;
class RichTextRuler;
class RichTextView;
struct DesignerServices;

class DesignerViewSet {
public:
    // The view indexes of TabView.
    enum View { NormalView = 0, WebView = 1, EmailView = 2, PaperView = 3, SourceView = 4, XmlView = 5 };

    // The tab control is made a child of owner; the browsers come from the services.
    DesignerViewSet(const DesignerServices& services, RichText& normal, QWidget* owner);
    // The views go before the texts they show.
    ~DesignerViewSet();
    DesignerViewSet(const DesignerViewSet&) = delete;
    DesignerViewSet& operator=(const DesignerViewSet&) = delete;

    QTabWidget* TabView() const { return mTabView; }
    QWidget* ElasticNormal() const { return mElasticNormal; }
    RichTextRuler* TXNormalRuler() const { return mTXNormalRuler; }
    // Shows the ruler above the Normal view (375 twips high) or hides it (no height).
    void setRulerShown(bool shown);
    bool rulerShown() const;
    RichTextView* TXNormalView() const { return mTXNormalView; }
    RichTextView* TXEmailView() const { return mTXEmailView; }
    RichTextView* TXPaperView() const { return mTXPaperView; }
    RichTextView* TXSourceView() const { return mTXSourceView; }
    RichText& TXEmail() { return mTXEmail; }
    RichText& TXPaper() { return mTXPaper; }
    RichText& TXSource() { return mTXSource; }
    DesignerBrowser* WebPreview() const { return mWebPreview.get(); }
    DesignerBrowser* XMLPreview() const { return mXMLPreview.get(); }

    // The text control of the current view; none for the browser views.
    RichText* ActiveTX();
    // The same; an error in the Web and XML views, which have none.
    RichText& requireActiveTX();
    // Gives the keyboard back to the text of the current view (after a box of the command bar).
    void focusCurrentText();
    // The tab shown until now, which tab becomes.
    int followShownTab(int tab);

    // A browser view finished a page: print preview is possible from then on.
    void WebPreview_DocumentComplete() { mCanPrintPreview = true; }
    void XMLPreview_DocumentComplete() { mCanPrintPreview = true; }
    bool canPrintPreview() const { return mCanPrintPreview; }

    // New preview files for a questionnaire taken up (the single page is written anew).
    void startPreviewFiles();
    QString htmlFile() const { return mHtmlFile; }
    QString xmlFile() const { return mXmlFile; }
    // Produces the view NewTab from the questionnaire as it stands (the caller parses first); the
    // pane's view follows when the Normal or Web view is entered from another one.
    void produce(int OldTab, int NewTab, Questionnaire& questionnaire);

    // The paper the Normal view is previewed and printed on (twips): a letter page with one-inch
    // margins until its page setup chooses another. The view itself wraps at the window's edge.
    struct PaperPage {
        int width = 12240;
        int height = 15840;
        int left = 1440;
        int top = 1440;
        int right = 1440;
        int bottom = 1440;
    };
    const PaperPage& normalPaper() const { return mNormalPaper; }
    void setNormalPaper(const PaperPage& paper) { mNormalPaper = paper; }
    // A copy of the Normal view's text laid out on that paper.
    std::unique_ptr<RichText> normalOnPaper() const;

    // Fits the columns of every table of the Normal view to its width.
    void fitNormalTables();
    // The same once the view's width changed since the last fitting.
    void fitNormalTablesToNewWidth();

private:
    // Writes the single preview page of the Web and Source views; its real file, or empty.
    QString writeSinglePage(Questionnaire& questionnaire);

    const DesignerServices& mServices;
    RichText& mTXNormal;
    RichText mTXEmail;
    RichText mTXPaper;
    RichText mTXSource;
    QTabWidget* mTabView;
    QWidget* mElasticNormal;
    RichTextView* mTXNormalView;
    RichTextRuler* mTXNormalRuler;
    RichTextView* mTXEmailView;
    RichTextView* mTXPaperView;
    RichTextView* mTXSourceView;
    std::unique_ptr<DesignerBrowser> mWebPreview;
    std::unique_ptr<DesignerBrowser> mXMLPreview;
    bool mCanPrintPreview = false;
    int mShownTab = 0;
    int mFittedWidth = -1;
    QString mHtmlFile;
    QString mXmlFile;
    QString mPagePath;
    PaperPage mNormalPaper;
};
