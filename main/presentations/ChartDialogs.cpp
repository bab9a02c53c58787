/*
 * Lets the user edit a chart model through modal dialogs for its scales, series looks, general
 * properties, 3-D angles and element fonts. Each editing function fills its controls from the
 * chart, keeps the user's choices apart from it while the dialog is open, and writes them back
 * after OK if they differ. The result true therefore means that the chart was changed; Cancel, and
 * OK without a difference, give false. The chart must outlive the call, since the handlers and the
 * final comparison read it by reference.
 */
#include "presentations/ChartDialogs.h"

#include "host/AppError.h"
#include "platform/CommonDialogs.h"
#include "reports/ChartOperations.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

namespace {

// OK and Cancel under the dialog's controls; OK runs `accept` first, which keeps the dialog open
// by returning false.
QDialogButtonBox* addButtons(QDialog& dialog, QVBoxLayout& layout, std::function<bool()> accept = {})
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    // A button box does not close its dialog by itself, so this handler alone decides whether OK
    // does. The check is copied into the connection; without one the dialog closes at once.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, accept] {
        if (!accept || accept())
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}

// --- scales (29699) -------------------------------------------------------------------------

struct ScaleRow {
    // Both controls belong to the dialog, so a row may be read after exec() returns but not once
    // the dialog is destroyed.
    QCheckBox* automatic;
    QDoubleSpinBox* value;
};

ScaleRow addScaleRow(QDialog& dialog, QGridLayout& grid, int row, const QString& caption, const QString& name,
    std::optional<double> value, double lowest)
{
    auto* label = new QLabel(caption, &dialog);
    auto* spin = new QDoubleSpinBox(&dialog);
    spin->setObjectName(name);
    // Set before the range and the value, because the spin box rounds to the decimals in force:
    // with its default of two, a value of 0.1234 would become 0.12.
    spin->setDecimals(4);
    spin->setRange(lowest, 1e12);
    // Without a value the box starts at 0, or at the lowest allowed number if that is above 0. The
    // number has no effect while Automatic is ticked.
    spin->setValue(value.value_or(std::max(lowest, 0.0)));
    label->setBuddy(spin);
    auto* automatic = new QCheckBox(QStringLiteral("Automatic"), &dialog);
    // Builds the object name from the row's: "minimum" gives "autoMinimum". The name must not be
    // empty, as its first character is read.
    automatic->setObjectName(QStringLiteral("auto") + name.at(0).toUpper() + name.mid(1));
    automatic->setChecked(!value);
    // The first state is set by hand, because the connection below is made after setChecked() and
    // so misses that change.
    spin->setEnabled(value.has_value());
    QObject::connect(automatic, &QCheckBox::toggled, spin, [spin](bool on) { spin->setEnabled(!on); });
    grid.addWidget(label, row, 0);
    grid.addWidget(spin, row, 1);
    grid.addWidget(automatic, row, 2);
    return { automatic, spin };
}

std::optional<double> scaleValue(const ScaleRow& row)
{
    // The tick wins over the number, which stays in the disabled box and comes back into use when
    // the tick is removed.
    if (row.automatic->isChecked())
        return std::nullopt;
    return row.value->value();
}

// --- series (29698) -------------------------------------------------------------------------

struct PatternName {
    Qt::BrushStyle style;
    const char* name;
};
// The order here is the order in the pattern box. Solid must stay first, since index 0 is what the
// box shows for a style that is missing from this table.
const PatternName kPatterns[] = {
    { Qt::SolidPattern, "Solid" },
    { Qt::Dense1Pattern, "Dense 1" },
    { Qt::Dense2Pattern, "Dense 2" },
    { Qt::Dense3Pattern, "Dense 3" },
    { Qt::Dense4Pattern, "Dense 4" },
    { Qt::Dense5Pattern, "Dense 5" },
    { Qt::Dense6Pattern, "Dense 6" },
    { Qt::Dense7Pattern, "Dense 7" },
    { Qt::HorPattern, "Horizontal lines" },
    { Qt::VerPattern, "Vertical lines" },
    { Qt::CrossPattern, "Crossed lines" },
    { Qt::BDiagPattern, "Backward diagonal" },
    { Qt::FDiagPattern, "Forward diagonal" },
    { Qt::DiagCrossPattern, "Crossed diagonal" },
};

QIcon swatch(const ChartLook& look)
{
    QPixmap picture(32, 16);
    // The white ground shows through the gaps of a hatched pattern, so the patterns can be told
    // apart at this size.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(look.colour, look.pattern));
    // A one-pixel outline extends the rectangle by a pixel to the right and below, so 31 by 15
    // fills the 32 by 16 picture exactly.
    painter.drawRect(0, 0, 31, 15);
    return QIcon(picture);
}

// Pie and doughnut slices take the entry of their point; every other chart the entry of its
// series.
bool looksByPoint(const ChartModel& chart)
{
    return chart.gallery() == ChartGallery::Pie || chart.gallery() == ChartGallery::Doughnut;
}

// --- properties (29697) ---------------------------------------------------------------------

QCheckBox* addCheck(QDialog& dialog, QVBoxLayout& layout, const QString& caption, const QString& name, bool on)
{
    auto* box = new QCheckBox(caption, &dialog);
    box->setObjectName(name);
    box->setChecked(on);
    layout.addWidget(box);
    return box;
}

} // namespace

bool ChartDialog_Scales(QWidget* parent, ChartModel& chart)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChartScalesDialog"));
    dialog.setWindowTitle(QStringLiteral("Scales"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* intro
        = new QLabel(QStringLiteral("The value axis. An automatic end or step is found from the chart's data."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const ChartValueScale& scale = chart.valueScale();
    const ScaleRow minimum
        = addScaleRow(dialog, *grid, 0, QStringLiteral("M&inimum:"), QStringLiteral("minimum"), scale.minimum, -1e12);
    const ScaleRow maximum
        = addScaleRow(dialog, *grid, 1, QStringLiteral("M&aximum:"), QStringLiteral("maximum"), scale.maximum, -1e12);
    // The lowest step the box takes is 0, not a small positive number, so the check on OK has to
    // refuse 0.
    const ScaleRow step
        = addScaleRow(dialog, *grid, 2, QStringLiteral("&Step:"), QStringLiteral("step"), scale.step, 0);
    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("problem"));
    problem->setStyleSheet(QStringLiteral("color: #b00000"));
    problem->setWordWrap(true);
    layout->addWidget(problem);
    addButtons(dialog, *layout, [&] {
        const auto low = scaleValue(minimum);
        const auto high = scaleValue(maximum);
        const auto by = scaleValue(step);
        // The ends are compared when both are fixed. A minimum of 10 with a maximum of 10 is
        // refused, while a minimum of 10 with an automatic maximum passes.
        if (low && high && *low >= *high) {
            problem->setText(QStringLiteral("The minimum must be less than the maximum."));
            return false;
        }
        // Unticking Automatic without typing a number leaves the step at 0 and ends up here.
        if (by && *by <= 0) {
            problem->setText(QStringLiteral("The step must be greater than 0."));
            return false;
        }
        return true;
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ChartValueScale chosen { scaleValue(minimum), scaleValue(maximum), scaleValue(step) };
    // Two automatic values compare equal whatever their disabled boxes show, so ticking Automatic
    // off and on again is no change.
    if (chosen == chart.valueScale())
        return false;
    chart.setValueScale(chosen);
    return true;
}

bool ChartDialog_Series(QWidget* parent, ChartModel& chart)
{
    const bool byPoint = looksByPoint(chart);
    // Looks are edited by palette entry, so a chart with more points or series than the palette
    // has entries lists the first ones up to that size.
    const int count = std::min(byPoint ? chart.pointCount() : chart.seriesCount(), kChartPaletteSize);
    // A working copy: the colour and pattern handlers change these entries, and the chart is not
    // touched before OK.
    std::vector<ChartLook> looks;
    for (int i = 0; i < count; ++i)
        looks.push_back(chart.look(i));

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChartSeriesDialog"));
    dialog.setWindowTitle(QStringLiteral("Series"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("series"));
    list->setIconSize(QSize(32, 16));
    for (int i = 0; i < count; ++i) {
        QString name = byPoint ? chart.pointLabel(i) : chart.seriesLegend(i);
        // An entry without a name is numbered from 1, so the first unnamed slice of a pie is shown
        // as "Point 1".
        if (name.isEmpty())
            name = (byPoint ? QStringLiteral("Point %1") : QStringLiteral("Series %1")).arg(i + 1);
        list->addItem(new QListWidgetItem(swatch(looks[size_t(i)]), name));
    }
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    auto* colour = new QPushButton(QStringLiteral("&Colour..."), &dialog);
    colour->setObjectName(QStringLiteral("colour"));
    auto* patternLabel = new QLabel(QStringLiteral("&Pattern:"), &dialog);
    auto* pattern = new QComboBox(&dialog);
    pattern->setObjectName(QStringLiteral("pattern"));
    // The brush style travels as the item's data, so the handlers look it up by value and the
    // table need not follow the order of the Qt enumeration.
    for (const PatternName& p : kPatterns)
        pattern->addItem(swatch({ Qt::black, p.style }), QLatin1String(p.name), int(p.style));
    patternLabel->setBuddy(pattern);
    row->addWidget(colour);
    row->addWidget(patternLabel);
    row->addWidget(pattern, 1);
    layout->addLayout(row);
    // The message takes up a row in the list although there are no looks, so the handlers below
    // compare the row with count and not with the length of the list.
    if (count == 0) {
        list->addItem(QStringLiteral("The chart has no series."));
        list->setEnabled(false);
        colour->setEnabled(false);
        pattern->setEnabled(false);
    }

    const auto shown = [&](int i) { list->item(i)->setIcon(swatch(looks[size_t(i)])); };
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int i) {
        if (i < 0 || i >= count)
            return;
        // Moving to another row must not count as choosing a pattern. Unblocked, the index change
        // would run the pattern handler, and a style missing from the table would be overwritten
        // with Solid.
        const QSignalBlocker block(pattern);
        pattern->setCurrentIndex(std::max(pattern->findData(int(looks[size_t(i)].pattern)), 0));
    });
    QObject::connect(colour, &QPushButton::clicked, &dialog, [&] {
        const int i = list->currentRow();
        if (i < 0 || i >= count)
            return;
        const QColor chosen = QColorDialog::getColor(
            looks[size_t(i)].colour, &dialog, QStringLiteral("Colour of ") + list->item(i)->text());
        // Cancelling the colour dialog returns an invalid colour, and the entry then keeps its old
        // one.
        if (!chosen.isValid())
            return;
        looks[size_t(i)].colour = chosen;
        shown(i);
    });
    QObject::connect(pattern, &QComboBox::currentIndexChanged, &dialog, [&](int index) {
        const int i = list->currentRow();
        if (i < 0 || i >= count || index < 0)
            return;
        looks[size_t(i)].pattern = Qt::BrushStyle(pattern->itemData(index).toInt());
        shown(i);
    });
    // Selected after the handlers are connected, so that the first entry's pattern appears in the
    // box when the dialog opens.
    if (count > 0)
        list->setCurrentRow(0);
    addButtons(dialog, *layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        // Comparing with the chart, and not noting clicks, means that an entry changed and then
        // set back is neither written nor reported.
        if (chart.look(i) == looks[size_t(i)])
            continue;
        chart.setLook(i, looks[size_t(i)]);
        changed = true;
    }
    return changed;
}

const QStringList& ChartDialog_TypeNames()
{
    // These texts are also keys: the Properties dialog finds the present type by comparing with
    // ChartDialog_TypeNameOf() and hands the chosen text to cfx_SetTypeFromStr(). A name changed
    // here must be changed there as well. The list is built once, so the returned reference stays
    // valid.
    static const QStringList names { QStringLiteral("Pie"), QStringLiteral("Doughnut"), QStringLiteral("Columns"),
        QStringLiteral("Horizontal Bars"), QStringLiteral("Pareto"), QStringLiteral("Area"), QStringLiteral("Lines"),
        QStringLiteral("Fit To Curve"), QStringLiteral("Cubes"), QStringLiteral("Scatter (X Vs. Y)"),
        QStringLiteral("High-Low"), QStringLiteral("Surface"), QStringLiteral("Polar") };
    return names;
}

QString ChartDialog_TypeNameOf(const ChartModel& chart)
{
    switch (chart.gallery()) {
    case ChartGallery::Pie:
        return QStringLiteral("Pie");
    case ChartGallery::Doughnut:
        return QStringLiteral("Doughnut");
    case ChartGallery::Bar:
        // One gallery value covers two names in the list; the direction of the bars decides
        // between them.
        return chart.horizontal() ? QStringLiteral("Horizontal Bars") : QStringLiteral("Columns");
    case ChartGallery::Pareto:
        return QStringLiteral("Pareto");
    case ChartGallery::Area:
        return QStringLiteral("Area");
    case ChartGallery::Line:
        return QStringLiteral("Lines");
    case ChartGallery::Spline:
        return QStringLiteral("Fit To Curve");
    case ChartGallery::Cube:
        return QStringLiteral("Cubes");
    case ChartGallery::Scatter:
        return QStringLiteral("Scatter (X Vs. Y)");
    case ChartGallery::HiLow:
        return QStringLiteral("High-Low");
    case ChartGallery::Surface:
        return QStringLiteral("Surface");
    case ChartGallery::Polar:
        return QStringLiteral("Polar");
    }
    return QString();
}

bool ChartDialog_Properties(QWidget* parent, ChartModel& chart, QString* typeName)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChartPropertiesDialog"));
    dialog.setWindowTitle(QStringLiteral("Chart Properties"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* type = new QComboBox(&dialog);
    type->setObjectName(QStringLiteral("type"));
    type->addItems(ChartDialog_TypeNames());
    const QString typeBefore = ChartDialog_TypeNameOf(chart);
    type->setCurrentIndex(std::max(int(ChartDialog_TypeNames().indexOf(typeBefore)), 0));
    form->addRow(QStringLiteral("&Type:"), type);
    auto* stacking = new QComboBox(&dialog);
    stacking->setObjectName(QStringLiteral("stacking"));
    stacking->addItems({ QStringLiteral("Unstacked"), QStringLiteral("Stacked"), QStringLiteral("Stacked To 100%") });
    // The index in the box is used as the number of the stacking mode, and is cast back after OK,
    // so the three entries must keep the order of ChartStacking.
    stacking->setCurrentIndex(int(chart.stacking()));
    form->addRow(QStringLiteral("&Stacking:"), stacking);
    QCheckBox* pointLegend = addCheck(dialog, *layout, QStringLiteral("Show &Point Legend (X Legend)"),
        QStringLiteral("pointLegend"), chart.hasStyle(ChartStyle::PointLegend));
    QCheckBox* seriesLegend = addCheck(dialog, *layout, QStringLiteral("Show S&eries Legend (Y Legend)"),
        QStringLiteral("seriesLegend"), chart.hasStyle(ChartStyle::SeriesLegend));
    QCheckBox* values = addCheck(dialog, *layout, QStringLiteral("Show &Values"), QStringLiteral("showValues"),
        chart.hasStyle(ChartStyle::ShowValues));
    // The two grids are bits of one number, so each box tests its own bit.
    QCheckBox* vertical = addCheck(dialog, *layout, QStringLiteral("Show Vertical &Grid"),
        QStringLiteral("verticalGrid"), (chart.grid() & ChartGrid::Vertical) != 0);
    QCheckBox* horizontal = addCheck(dialog, *layout, QStringLiteral("Show &Horizontal Grid"),
        QStringLiteral("horizontalGrid"), (chart.grid() & ChartGrid::Horizontal) != 0);
    addButtons(dialog, *layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // All choices go into a copy, so one comparison at the end covers type, stacking, styles and
    // grid together.
    ChartModel changed = chart;
    const QString typeChosen = type->currentText();
    const bool newType = typeChosen != typeBefore;
    // A new kind first: it sets its own legends and stacking, which the choices below then
    // overrule.
    if (newType)
        cfx_SetTypeFromStr(changed, typeChosen);
    changed.setStacking(ChartStacking(stacking->currentIndex()));
    changed.setStyleBits(ChartStyle::PointLegend, pointLegend->isChecked());
    changed.setStyleBits(ChartStyle::SeriesLegend, seriesLegend->isChecked());
    changed.setStyleBits(ChartStyle::ShowValues, values->isChecked());
    // The whole grid value is built anew from the two boxes: both ticked joins the two bits,
    // neither gives 0.
    changed.setGrid(
        (vertical->isChecked() ? ChartGrid::Vertical : 0) | (horizontal->isChecked() ? ChartGrid::Horizontal : 0));
    if (changed == chart)
        return false;
    chart = changed;
    // The caller's text is set only for a newly chosen type and otherwise left alone; a null
    // pointer means that the caller does not want it.
    if (newType && typeName)
        *typeName = typeChosen;
    return true;
}

bool ChartDialog_Rotate3D(QWidget* parent, ChartModel& chart)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ChartRotateDialog"));
    dialog.setWindowTitle(QStringLiteral("Rotate In 3D"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto angle = [&](const QString& name, int value) {
        auto* spin = new QSpinBox(&dialog);
        spin->setObjectName(name);
        spin->setRange(0, 359);
        // Stepping up from 359 goes on to 0, and down from 0 to 359, so the user can turn past a
        // full circle.
        spin->setWrapping(true);
        spin->setSuffix(QStringLiteral("°"));
        // Brings an angle into 0 to 359. In C++ the remainder keeps the sign of the dividend, so
        // -30 stays -30, becomes 330 with the 360 added, and remains 330. For 725 the steps are 5,
        // 365 and 5.
        spin->setValue(((value % 360) + 360) % 360);
        return spin;
    };
    QSpinBox* x = angle(QStringLiteral("angleX"), chart.angleX());
    QSpinBox* y = angle(QStringLiteral("angleY"), chart.angleY());
    form->addRow(QStringLiteral("About the &horizontal axis:"), x);
    form->addRow(QStringLiteral("About the &vertical axis:"), y);
    auto* note = new QLabel(
        QStringLiteral("Slide shows draw the 3-D chart at these angles; the window shows the chart flat."), &dialog);
    note->setWordWrap(true);
    layout->addWidget(note);
    addButtons(dialog, *layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (x->value() == chart.angleX() && y->value() == chart.angleY())
        return false;
    // Both angles are written together, even when just one of them was turned.
    chart.setAngles(x->value(), y->value());
    return true;
}

bool ChartDialog_ElementFont(ChartModel& chart, int element)
{
    const ChartFont before = chart.font(element);
    QFont font(before.family);
    font.setPointSizeF(before.pointSize);
    font.setBold(before.bold);
    font.setItalic(before.italic);
    font.setUnderline(before.underline);
    // The dialog works on the font handed to it, so the new choice is read from the same variable
    // below.
    if (!Prompt_FontDialog(font))
        return false;
    ChartFont chosen;
    chosen.family = font.family();
    // Qt reports a point size of -1 for a font whose size was set in pixels; the old size is kept
    // then, so no invalid size reaches the chart.
    chosen.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : before.pointSize;
    chosen.bold = font.bold();
    chosen.italic = font.italic();
    chosen.underline = font.underline();
    if (chosen == before)
        return false;
    chart.setFont(element, chosen);
    return true;
}
