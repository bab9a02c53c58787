// How a grid looks apart from its cells, for writers that reproduce it (the HTML page of a grid):
// the font and colours that cells without their own fall back on, the sizes of rows and columns
// without their own, the width of the control and the outline column. A window fills it from its
// grid control; code without a window fills it itself. Colours are 0x00BBGGRR integers or system
// colours (0x80000000 and an index); sizes are in twips.
#pragma once

#include <QString>
#include <cstdint>

struct GridLook {
    QString fontName;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    int32_t backColor = int32_t(0x80000005); // the window background
    int32_t backColorFixed = int32_t(0x8000000F); // the button face
    int32_t foreColorFixed = int32_t(0x80000012); // the button text
    int32_t gridColor = 0x00C0C0C0;
    int32_t gridColorFixed = 0x00808080;
    int32_t defaultColWidth = 960;
    int32_t defaultRowHeight = 240;
    int32_t width = 0; // the control's width
    double twipsPerPixel = 15.0; // 96 dots per inch
    int outlineCol = 0;
    int outlineBar = 0; // the outline tree's style; 0 shows no tree
};
