/*
 * Builds the three strips of a chart window, the toolbar, the colours and the patterns, and turns
 * clicks on them into commands or changes of a chart. The table of tools drives the toolbar:
 * addTool() makes each row a button, a toggle or a menu, and the clicks leave through mHandler and
 * mZoom. Colours and patterns take two steps instead: a pick is stored and announced, and dropOn()
 * later applies it to a palette entry of the chart and forgets it. follow() shows or hides the
 * strips by the chart's style flags and has to be called again when those change.
 */
#include "presentations/ChartToolStrips.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace {

// glyph() and addTool() recognise these two tools by their text, so both constants must equal the
// texts in ChartToolbar_Tools() letter for letter.
const QString kDragColour = QStringLiteral("Drag Color To Chart Item");
const QString kZoom = QStringLiteral("Zoom In On Chart");

// The captions of the command-bar tools the toolbar's menus offer.
const std::map<QString, QString>& captions()
{
    // Keyed by command name; the ampersand marks the access key. A command without an entry still
    // works, but addTool() shows its bare name in the menu and ChartToolbar_Caption() gives an
    // empty string.
    static const std::map<QString, QString> table {
        { QStringLiteral("miCTypePie"), QStringLiteral("&Pie") },
        { QStringLiteral("miCTypeDoughnut"), QStringLiteral("&Doughnut") },
        { QStringLiteral("miCTypeColumns"), QStringLiteral("&Columns") },
        { QStringLiteral("miCTypeHorizontalBars"), QStringLiteral("&Horizontal Bars") },
        { QStringLiteral("miCTypePareto"), QStringLiteral("&Pareto") },
        { QStringLiteral("miCTypeArea"), QStringLiteral("&Area") },
        { QStringLiteral("miCTypeLines"), QStringLiteral("&Lines") },
        { QStringLiteral("miCTypeFitToCurve"), QStringLiteral("&Fit To Curve") },
        { QStringLiteral("miCTypeCubes"), QStringLiteral("C&ubes") },
        { QStringLiteral("miCTypeScatter(XVsY)"), QStringLiteral("&Scatter (X Vs. Y)") },
        { QStringLiteral("miSTLeftTitle"), QStringLiteral("&Left Title...") },
        { QStringLiteral("miSTRightTitle"), QStringLiteral("&Right Title...") },
        { QStringLiteral("miSTTopTitle"), QStringLiteral("&Top Title...") },
        { QStringLiteral("miSTBottomTitle"), QStringLiteral("&Bottom Title...") },
        { QStringLiteral("miFontLeftTitle"), QStringLiteral("&Left Title") },
        { QStringLiteral("miFontRightTitle"), QStringLiteral("&Right Title") },
        { QStringLiteral("miFontTopTitle"), QStringLiteral("&Top Title") },
        { QStringLiteral("miFontBottomTitle"), QStringLiteral("&Bottom Title") },
        { QStringLiteral("miFontPointLegend(XLegend)"), QStringLiteral("&Point Legend (X Legend)") },
        { QStringLiteral("miFontSeriesLegend(YLegend)"), QStringLiteral("&Series Legend (Y Legend)") },
        { QStringLiteral("miFontLegendBox"), QStringLiteral("Le&gend Box") },
        { QStringLiteral("miFontConstantLegend"), QStringLiteral("&Constant Legend") },
        { QStringLiteral("miFontValuesFont"), QStringLiteral("&Values Font") },
        { QStringLiteral("miCToolbar"), QStringLiteral("Toolbar") },
        { QStringLiteral("miCPaletteBar"), QStringLiteral("Palette Bar") },
        { QStringLiteral("miCPatternBar"), QStringLiteral("P&attern Bar") },
    };
    return table;
}

// The order here is the order of the buttons on the pattern bar.
const Qt::BrushStyle kPatterns[] = { Qt::SolidPattern, Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,
    Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::HorPattern, Qt::VerPattern,
    Qt::CrossPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern };

QIcon swatch(const QColor& colour, Qt::BrushStyle pattern)
{
    QPixmap picture(16, 16);
    // Filled first, because a pattern brush leaves gaps through which the background shows.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.setBrush(QBrush(colour, pattern));
    // A one-pixel outline adds one to each side, so 15 by 15 covers the 16 by 16 picture exactly;
    // 16 would push the right and bottom edges out of it.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(picture);
}

// A small picture for a tool: a few letters, or the palette for the colour tool.
QIcon glyph(const QString& text)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (text == kDragColour) {
        // Four squares of 9 pixels, two by two: entry 0 lands at (2, 2), entry 1 at (12, 2), entry
        // 2 at (2, 12) and entry 3 at (12, 12), with one pixel between them.
        for (int i = 0; i < 4; ++i) {
            painter.setBrush(ChartModel::defaultLook(i).colour);
            painter.setPen(Qt::NoPen);
            painter.drawRect(2 + (i % 2) * 10, 2 + (i / 2) * 10, 9, 9);
        }
        return QIcon(picture);
    }
    static const std::map<QString, QString> letters {
        { QStringLiteral("Change Chart Type"), QStringLiteral("▮▮") },
        { QStringLiteral("Show Or Hide 3D View"), QStringLiteral("3D") },
        { QStringLiteral("Rotate In 3D"), QStringLiteral("↻") },
        { QStringLiteral("Cluster In 3D"), QStringLiteral("Z") },
        { kZoom, QStringLiteral("+") },
        { QStringLiteral("Show Or Hide Point Legend"), QStringLiteral("XL") },
        { QStringLiteral("Show Or Hide Series Legend"), QStringLiteral("YL") },
        { QStringLiteral("Show Or Hide Vertical Grid"), QStringLiteral("┃┃") },
        { QStringLiteral("Show Or Hide Horizontal Grid"), QStringLiteral("≡") },
        { QStringLiteral("Set Titles"), QStringLiteral("T") },
        { QStringLiteral("Change Text Fonts"), QStringLiteral("A") },
        { QStringLiteral("Pop-up Tool Menu"), QStringLiteral("▾") },
        { QStringLiteral("Properties"), QStringLiteral("P") },
    };
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x30, 0x60));
    // A tool without an entry in the table is drawn with the first letter of its text.
    const auto it = letters.find(text);
    painter.drawText(picture.rect(), Qt::AlignCenter, it == letters.end() ? text.left(1) : it->second);
    return QIcon(picture);
}

QToolBar* strip(QWidget* parent, const QString& name, const QString& caption)
{
    auto* bar = new QToolBar(caption, parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

} // namespace

const QList<ChartToolbarTool>& ChartToolbar_Tools()
{
    // Each row holds the given text, the tool's own text, its status line, the category passed to
    // the handler and the commands. The number of commands decides the kind of button: one makes a
    // plain button, several make a menu. The two rows with none are the colour and zoom tools,
    // which addTool() handles by their text, so another row without commands would become an empty
    // menu. The rows' order is the buttons' order.
    static const QList<ChartToolbarTool> tools {
        { "Change Color", "Drag Color To Chart Item",
            "Select a color from the dropdown list and drag it to the item whose color you want to change", "", {} },
        { "Change Gallery Type", "Change Chart Type", "", "ChartType",
            { "miCTypePie", "miCTypeDoughnut", "miCTypeColumns", "miCTypeHorizontalBars", "miCTypePareto",
                "miCTypeArea", "miCTypeLines", "miCTypeFitToCurve", "miCTypeCubes", "miCTypeScatter(XVsY)" } },
        { "Switch between@3D and 2D views.", "Show Or Hide 3D View", "", "Chart", { "miCShow3DView" } },
        { "Rotate@the@chart.", "Rotate In 3D", "", "Chart", { "miCRotateIn3D" } },
        { "Z-Clustered@series.", "Cluster In 3D",
            "Show the chart series front to back (= pressed down) or side to side (= not depressed)", "Chart",
            { "miCClusterIn3D" } },
        { "Zoom", "Zoom In On Chart", "", "", {} },
        { "Show or Hide@the legend.", "Show Or Hide Point Legend", "", "Chart", { "miCShowPointLegend(XLegend)" } },
        { "Show or Hide@the Series legend.", "Show Or Hide Series Legend", "", "Chart",
            { "miCShowSeriesLegend(YLegend)" } },
        { "Vertical grid.", "Show Or Hide Vertical Grid", "", "Chart", { "miCShowVerticalGrid" } },
        { "Horizontal grid.", "Show Or Hide Horizontal Grid", "", "Chart", { "miCShowHorizontalGrid" } },
        { "Edit titles.", "Set Titles", "", "SetTitle",
            { "miSTLeftTitle", "miSTRightTitle", "miSTTopTitle", "miSTBottomTitle" } },
        { "Change@text fonts.", "Change Text Fonts", "", "Font",
            { "miFontLeftTitle", "miFontRightTitle", "miFontTopTitle", "miFontBottomTitle",
                "miFontPointLegend(XLegend)", "miFontSeriesLegend(YLegend)", "miFontLegendBox", "miFontConstantLegend",
                "miFontValuesFont" } },
        { "Tools.", "Pop-up Tool Menu", "", "Chart", { "miCToolbar", "miCPaletteBar", "miCPatternBar" } },
        { "Change chart@options.", "Properties", "", "Chart", { "miCProperties" } },
    };
    return tools;
}

QString ChartToolbar_Caption(const QString& toolName)
{
    const auto it = captions().find(toolName);
    return it == captions().end() ? QString() : it->second;
}

// Finds a tool by its given text, compared whole and with case, "@" signs and full stops included.
// The status may come back empty, as for "Zoom", which gives "Zoom In On Chart" and ""; addTool()
// puts the text in its place, but here that is left to the caller.
std::optional<std::pair<QString, QString>> ChartToolbar_TextFor(const QString& given)
{
    for (const ChartToolbarTool& tool : ChartToolbar_Tools())
        if (given == QLatin1String(tool.given))
            return std::pair { QString::fromLatin1(tool.text), QString::fromLatin1(tool.status) };
    return std::nullopt;
}

ChartToolStrips::ChartToolStrips(QWidget* parent)
    : QWidget(parent)
    , mToolbar(strip(this, QStringLiteral("chartToolbar"), QStringLiteral("Chart Toolbar")))
    , mPaletteBar(strip(this, QStringLiteral("chartPaletteBar"), QStringLiteral("Palette Bar")))
    , mPatternBar(strip(this, QStringLiteral("chartPatternBar"), QStringLiteral("Pattern Bar")))
{
    setObjectName(QStringLiteral("chartToolStrips"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mToolbar);
    layout->addWidget(mPaletteBar);
    layout->addWidget(mPatternBar);
    // The size of the pictures glyph() draws; the other two bars keep the 16 pixels of strip(),
    // the size of a swatch.
    mToolbar->setIconSize(QSize(24, 24));
    for (const ChartToolbarTool& tool : ChartToolbar_Tools())
        addTool(tool);

    const QString pick = QStringLiteral("Click the chart item that is to take this ");
    for (int i = 0; i < kChartPaletteSize; ++i) {
        const QColor colour = ChartModel::defaultLook(i).colour;
        QAction* action = mPaletteBar->addAction(swatch(colour, Qt::SolidPattern), colour.name());
        // The entries of the colour tool's menu bear the same names, so a search by name has to
        // start from the bar or from the menu.
        action->setObjectName(QStringLiteral("colour%1").arg(i));
        action->setStatusTip(pick + QStringLiteral("colour."));
        // The colour is captured by value, because the loop's variable is gone when the click
        // comes.
        connect(action, &QAction::triggered, this, [this, colour] { pickColour(colour); });
    }
    for (const Qt::BrushStyle pattern : kPatterns) {
        QAction* action = mPatternBar->addAction(swatch(Qt::black, pattern), QString());
        // Named by Qt's number for the pattern rather than by position, so reordering kPatterns
        // keeps the names.
        action->setObjectName(QStringLiteral("pattern%1").arg(int(pattern)));
        action->setStatusTip(pick + QStringLiteral("pattern."));
        connect(action, &QAction::triggered, this, [this, pattern] { pickPattern(pattern); });
    }
    // A default chart decides what shows until follow() is called with a real one.
    follow(ChartModel());
}

ChartToolStrips::~ChartToolStrips() = default;

void ChartToolStrips::addTool(const ChartToolbarTool& tool)
{
    const QString text = QString::fromLatin1(tool.text);
    const QString status = QString::fromLatin1(tool.status);
    QAction* action = mToolbar->addAction(glyph(text), text);
    action->setObjectName(text);
    action->setToolTip(text);
    action->setStatusTip(status.isEmpty() ? text : status);
    if (text == kDragColour) {
        // The menu is a child of this widget, which deletes it; the action merely refers to it.
        auto* menu = new QMenu(this);
        for (int i = 0; i < kChartPaletteSize; ++i) {
            const QColor colour = ChartModel::defaultLook(i).colour;
            QAction* entry = menu->addAction(swatch(colour, Qt::SolidPattern), colour.name());
            entry->setObjectName(QStringLiteral("colour%1").arg(i));
            connect(entry, &QAction::triggered, this, [this, colour] { pickColour(colour); });
        }
        action->setMenu(menu);
        // By default a tool button opens its menu only after being held down, and a plain click
        // would trigger the action, to which nothing is connected. The button exists because the
        // action is already on the toolbar.
        if (auto* button = qobject_cast<QToolButton*>(mToolbar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
        return;
    }
    if (text == kZoom) {
        action->setCheckable(true);
        // Reports both ways, on when pressed and off when released, and also when code changes the
        // check mark. mZoom is looked at when that happens, so it may be set after the buttons are
        // made.
        connect(action, &QAction::toggled, this, [this](bool on) {
            if (mZoom)
                mZoom(on);
        });
        return;
    }
    const QString category = QString::fromLatin1(tool.category);
    // The single command is taken out of the row here; the handler gets its name with the
    // category, just as it does from a menu entry.
    if (tool.tools.size() == 1) {
        const QString name = tool.tools.first();
        connect(action, &QAction::triggered, this, [this, name, category] {
            if (mHandler)
                mHandler(name, category);
        });
        return;
    }
    auto* menu = new QMenu(this);
    for (const QString& name : tool.tools) {
        const auto caption = captions().find(name);
        // Falls back on the command's name, so that an entry is not left blank.
        QAction* entry = menu->addAction(caption == captions().end() ? name : caption->second);
        entry->setObjectName(name);
        connect(entry, &QAction::triggered, this, [this, name, category] {
            if (mHandler)
                mHandler(name, category);
        });
    }
    action->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(mToolbar->widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
}

void ChartToolStrips::follow(const ChartModel& chart)
{
    mToolbar->setVisible(chart.hasStyle(ChartStyle::Toolbar));
    mPaletteBar->setVisible(chart.hasStyle(ChartStyle::PaletteBar));
    mPatternBar->setVisible(chart.hasStyle(ChartStyle::PatternBar));
    // isHidden() tells what was set on each bar itself. isVisible() would be false for every bar
    // while this widget is hidden, so once hidden it would never show again. With the palette
    // bar's flag alone set, the widget shows with that one bar.
    setVisible(!mToolbar->isHidden() || !mPaletteBar->isHidden() || !mPatternBar->isHidden());
}

void ChartToolStrips::pickColour(const QColor& colour)
{
    // Replaces an earlier colour but leaves a picked pattern waiting, so one click on the chart
    // can apply both.
    mColour = colour;
    emit statusText(QStringLiteral("Click the chart item that is to take the colour ") + colour.name() + u'.');
}

void ChartToolStrips::pickPattern(Qt::BrushStyle pattern)
{
    mPattern = pattern;
    emit statusText(QStringLiteral("Click the chart item that is to take the pattern."));
}

bool ChartToolStrips::dropOn(ChartModel& chart, int look)
{
    // A negative entry means that no item was hit; the pick is kept, so the user can click again.
    if (!hasPick() || look < 0)
        return false;
    // Starts from the entry's present look, so that picking just a colour keeps the pattern, and
    // the other way round.
    ChartLook changed = chart.look(look);
    if (mColour)
        changed.colour = *mColour;
    if (mPattern)
        changed.pattern = *mPattern;
    // The pick is spent even when the item already looks like this, and the empty text takes the
    // hint off the status line.
    mColour.reset();
    mPattern.reset();
    emit statusText(QString());
    // False tells the caller that the chart did not change: giving an entry the colour it already
    // has ends here, without a call of setLook().
    if (changed == chart.look(look))
        return false;
    chart.setLook(look, changed);
    return true;
}
