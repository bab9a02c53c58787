// A document laid out on its page (RichTextPageSetup.h): the layout applied when the page
// changes, held back while a load fills the document, the laid-out lines, the page count and a
// page drawn on any device. It has no signals; the control tells its views.
#pragma once

#include "richtext/RichTextLineIndex.h"
#include "richtext/RichTextPageSetup.h"

class QPainter;
class QTextDocument;

class RichTextPageLayout {
public:
    explicit RichTextPageLayout(QTextDocument& document)
        : mDocument(document)
        , mLines(document)
    {
    }

    RichTextPageSetup& page() { return mPage; }
    const RichTextPageSetup& page() const { return mPage; }
    const RichTextLineIndex& lines() const { return mLines; }
    // The text or its layout changed: the lines are found anew.
    void textChanged() { mLines.invalidate(); }

    // Lays the document out in the page's text area, or at the view width without a page.
    void apply();
    // Leaves the document without a layout (Qt then leaves its text alone) until apply.
    void hold();
    bool held() const { return mHeld; }

    // The pages of a document laid out on a page with a height; 1 for any other.
    int pageCount() const;
    // Draws the page (1-based) with its top left corner at the painter's origin, at the size it
    // has on the painter's device; nothing for a page the document does not have.
    void drawPage(QPainter& painter, int page) const;

private:
    QTextDocument& mDocument;
    RichTextPageSetup mPage;
    RichTextLineIndex mLines;
    bool mHeld = false;
};
