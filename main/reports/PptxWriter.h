// Slide shows as Office Open XML presentations (.pptx): a small slide object model (a
// presentation of slides on three layouts, shapes placed in points with text, tables and charts)
// and the writer of its package over the zip layer, with a template of our own: a page of
// 720 x 540 points, one slide master and the layouts "title and text" (2), "title and table" (4)
// and "title and object" (8). Charts are chart parts holding their data as literal caches, so no
// embedded workbook is needed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Pptx {

// The layouts of the template, by the codes the export passes.
enum Layout { LayoutText = 2, LayoutTable = 4, LayoutObject = 8 };

// The kinds of chart a chart part is written as.
enum class ChartKind {
    Area,
    Bar,
    StackedBar,
    PercentBar,
    Column,
    StackedColumn,
    PercentColumn,
    Column3D,
    Pie,
    Doughnut,
    Line,
    SmoothLine,
    Radar,
    Scatter,
};

struct Chart {
    ChartKind kind = ChartKind::Column3D;
    // The type code last set on the chart (-4100, a 3-D column chart, as a new chart starts).
    int typeCode = -4100;
    bool hasLegend = true;
    QStringList seriesNames;
    QStringList categories;
    // values[s][c]: series s, category c.
    QList<QList<double>> values;
};

struct TableCell {
    QString text;
    double fontSize = 18;
};

struct Table {
    QList<QList<TableCell>> rows; // every row has columnWidths.size() cells
    QList<double> columnWidths;
    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columnWidths.size()); }
    void addColumn(); // at the right, of the width of the last one
};

struct Shape {
    enum Kind { Title, Body, TextBox, TableShape, ChartShape };
    Kind kind = TextBox;
    double left = 0, top = 0, width = 0, height = 0;
    QString text; // paragraphs separated by CR LF
    double fontSize = 18;
    Table table;
    Chart chart;
};

struct Slide {
    int layout = LayoutText;
    QList<Shape> shapes; // 1-based as the export counts them: shapes[0] is shape 1
};

struct Presentation {
    QList<Slide> slides;
    // Adds a slide of the layout at the end with the layout's placeholders (a title, then the
    // body, table or object area) and returns it.
    Slide& addSlide(int layout);
};

// The family the template gives every text, and the height in points of the text laid out in it
// at the size and width (points), as a text frame of that width shows it (its insets of 7.2
// points at the sides and 3.6 at top and bottom included).
QString templateFontFamily();
double boundHeight(const QString& text, double fontSize, double width);

struct Part {
    QString name;
    QByteArray bytes;
};
// The parts of the package in the order they are written; the same presentation always gives
// the same parts. Every text is escaped for XML (characters XML cannot hold left out).
QList<Part> parts(const Presentation& presentation);
// Writes the package through a temporary file that replaces the path only when it is whole;
// AppError when it cannot be written.
void write(const Presentation& presentation, const QString& path);

} // namespace Pptx
