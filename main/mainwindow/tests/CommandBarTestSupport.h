// Shared by the command-bar tests: an installation with fixed answers and an in-memory registry,
// a main window carrying the installation's command-bar layout, and the diagnostics file.
#pragma once

#include "host/AppEnvironment.h"
#include "host/HostPaths.h"
#include "host/SettingsStore.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarLayout.h"
#include "mainwindow/CommandBarConfig.h"
#include "mainwindow/InstallationFacts.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QProgressBar>
#include <memory>

class FakeInstallation : public InstallationFacts {
public:
    QString version = QStringLiteral("6.0.001");
    QHash<QString, QString> registry; // the user's hive; nothing in the machine's
    QString nameBase = QStringLiteral("Quorvex");
    bool velmora = true;
    bool doZedorid = false;
    bool fieldtally = false;
    QString folder = TestEnv::root() + QStringLiteral("/user");

    QString formattedVersion() const override { return version; }
    QString getRegistryValue(const QString& name) const override { return registry.value(name); }
    bool setRegistryValue(const QString& name, const QString& value, bool useLocalUser) override
    {
        if (useLocalUser)
            registry.insert(name, value);
        return useLocalUser;
    }
    QString productNameBase() const override { return nameBase; }
    bool isVelmora() const override { return velmora; }
    bool isDOZedorid() const override { return doZedorid; }
    bool isFieldtallyInstalled() const override { return fieldtally; }
    QString userFile(const QString& name) const override
    {
        QDir().mkpath(folder);
        return folder + u'/' + name;
    }
};

inline CommandBarLayout installedLayout()
{
    return CommandBarLayout::read(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt"));
}

// The layout without the tool, taken out of every band too.
inline CommandBarLayout withoutTool(CommandBarLayout layout, const QString& name)
{
    layout.tools.removeIf([&](const CommandBarToolDef& t) { return t.name == name; });
    for (CommandBarBandDef& b : layout.bands)
        b.tools.removeAll(name);
    return layout;
}

// The layout without the band; tools that opened it open nothing.
inline CommandBarLayout withoutBand(CommandBarLayout layout, const QString& name)
{
    layout.bands.removeIf([&](const CommandBarBandDef& b) { return b.name == name; });
    for (CommandBarToolDef& t : layout.tools) {
        if (t.opens == name)
            t.opens.clear();
    }
    return layout;
}

// A main window with the command bar of a layout, its panes and its progress bar.
struct BarWindow {
    explicit BarWindow(const CommandBarLayout& layout = installedLayout())
        : window(std::make_unique<QMainWindow>())
        , bar(new CommandBar(window.get()))
        , progress(new QProgressBar(window.get()))
    {
        window->resize(1024, 720);
        progress->setObjectName(QStringLiteral("PrgBar"));
        bar->load(layout);
    }
    CommandBarConfig::WindowProvider windows()
    {
        return [this](const QString& name) -> QWidget* {
            return name == QLatin1String("PrgBar") ? static_cast<QWidget*>(progress)
                                                   : CommandBarConfig::placeholderWindow(name);
        };
    }

    std::unique_ptr<QMainWindow> window;
    CommandBar* bar;
    QProgressBar* progress;
};

using TestEnv::diagnostics;

// The diagnostics lines written under the procedure's name.
inline int reportsUnder(const QString& procedure)
{
    return int(diagnostics().count(QLatin1String(", '") + procedure + QLatin1String("', ")));
}

inline void resetSettings(const QStringList& lines = {})
{
    dynamic_cast<MemorySettingsStore&>(appEnv().settings()).setLines(lines);
}
