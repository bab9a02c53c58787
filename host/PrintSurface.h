// The printer as the text procedures see it: a page measured in twips (1/1440 inch) with a
// current position, text measurement in the current font, printing at the position, new pages
// and the end of the document. The program makes one surface over the system printer and hands it
// to what prints; tests hand a recording one.
#pragma once

#include <QString>

struct PrintFont {
    QString name;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    virtual PrintFont font() const = 0;
    virtual void setFont(const PrintFont& font) = 0;

    // The current position from the top left of the printable area.
    virtual double currentX() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentY(double y) = 0;

    // The printable width and height.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    virtual double textWidth(const QString& text) const = 0;
    // The height of one line in the current font.
    virtual double textHeight() const = 0;

    // Prints the text with its top at the current position and moves right by its width. With
    // lineEnd the position then moves to the left edge of the next line.
    virtual void print(const QString& text, bool lineEnd) = 0;
    // Starts a new page; the position moves to the top left.
    virtual void newPage() = 0;
    // The number of the page being printed, from 1.
    virtual int page() const = 0;
    // Ends the document and sends it; the next print starts a new document on page 1.
    virtual void endDoc() = 0;
};
