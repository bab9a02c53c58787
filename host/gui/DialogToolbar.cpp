/*
 * Turns a list of tools into a layout with one band, loads that into a new CommandBar and locks
 * the resulting toolbar in place. The band lists a name wherever it stands in the input, while its
 * definition is added once.
 */
#include "host/gui/DialogToolbar.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarLayout.h"

#include <QToolBar>

CommandBar* DialogToolbar_Make(
    QMainWindow* window, const QString& bandName, const QString& category, std::initializer_list<DialogTool> tools)
{
    CommandBarLayout layout;
    CommandBarBandDef band;
    band.name = bandName;
    band.kind = CommandBarBandKind::Toolbar;
    band.caption = QStringLiteral("Main Toolbar");
    int id = 1;
    for (const DialogTool& t : tools) {
        const QString name = QString::fromLatin1(t.name);
        band.tools.append(name);
        if (layout.findTool(name))
            continue;
        CommandBarToolDef def;
        // Numbers count definitions, not places: A, a separator, B and the same separator again
        // give ids 1, 2 and 3, the fourth place reusing 2.
        def.id = id++;
        def.name = name;
        def.category = category;
        if (t.caption) {
            def.caption = QString::fromLatin1(t.caption);
            if (t.describe)
                def.description = def.caption;
        } else {
            def.type = CommandBarToolType::Separator;
        }
        layout.tools.append(def);
    }
    layout.bands.append(band);
    auto* bar = new CommandBar(window);
    bar->load(layout);
    if (QToolBar* toolbar = bar->band(bandName).toolBar()) {
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return bar;
}
