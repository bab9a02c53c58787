// The print preview of rich text: a maximised modal window holding a hidden copy of the document,
// one page at a time drawn at the zoom, and a command bar of its own for paging, zooming, page
// setup, printing, help and closing. Page setup and printing act on the copy; the document that
// was previewed is never changed.
#pragma once

#include "richtextui/PrintPreviewRules.h"

#include <QDialog>

class CommandBar;
class CommandBarTool;
class QMainWindow;
class QScrollBar;
class RichText;

class frmPrintPreview final : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget* parent = nullptr);
    ~frmPrintPreview() override;

    // Each fills the preview's copy and shows the window until it is closed.
    // A copy of the control: its page size and its whole content.
    void txControl(const RichText& tx);
    // Plain text or RTF on the default printer's paper.
    void txt(const QString& text);
    void RTF(const QString& text);

    // The paper of the system's default printer in twips (width, height); Letter without one.
    static QSize defaultPrinterPage();

    int currentPage() const { return mCurrentPage; }
    int pageCount() const { return mPageCount; }
    int zoom() const { return mZoom; }
    int zoomIndex() const { return mZoomIndex; }

    QMainWindow* FrameToolbar;
    CommandBar* PrintPreviewBar;
    QWidget* picMain;
    QWidget* picPage;
    QScrollBar* VScroll;
    QScrollBar* HScroll;
    RichText* MainTXControl;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PrintPreview_TX();
    void UpdatePreviewTools();
    void layoutView();
    void readPages();
    void toolClick(CommandBarTool* tool);
    void chooseZoom(int index);
    void PreviewPageSetup();
    void pageTyped();
    void showPage(int page);

    int mPageCount = 1;
    int mPageWidth = 0;
    int mPageHeight = 0;
    int mCurrentPage = 1;
    int mZoom = 100;
    int mZoomIndex = 3;
    PrintPreviewRules::Layout mLayout;
};
