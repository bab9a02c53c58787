// The command bar's layout as data: every tool and every band in order, as the installation's
// layout file gives them. The file format is described at the top of data/commandbars.txt;
// reading checks every reference, so a layout that reads is one the command bar can build.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class CommandBarToolType {
    Button, // a command; with a sub-band it opens that menu
    Combo, // a list with a text box
    DropList, // a list to choose from
    Label, // a text in the status bar
    Control, // hosts a control (the progress bar)
    Pane, // hosts a window in a docked pane band
    Separator, // between groups of tools
    Spring, // pushes the tools after it to the far end of a menu bar
};

enum class CommandBarBandKind {
    MenuBar,
    Popup,
    Toolbar,
    DockedPane,
    StatusBar,
};

struct CommandBarToolDef {
    int id = 0;
    QString name;
    CommandBarToolType type = CommandBarToolType::Button;
    QString category;
    QString caption; // "&" marks the access key
    QString description; // shown as the status tip
    QString opens; // the pop-up band opened as the tool's sub-menu, or empty
    QString picture; // a standard pixmap's name (QStyle::StandardPixmap), or empty
};

struct CommandBarBandDef {
    QString name;
    CommandBarBandKind kind = CommandBarBandKind::Popup;
    QString caption;
    QStringList tools; // tool names in order
};

class CommandBarLayout {
public:
    QList<CommandBarToolDef> tools;
    QList<CommandBarBandDef> bands;

    // The layout in the file's text. A fault names its line and throws AppError (321).
    static CommandBarLayout parse(const QString& text);
    // The layout file (Windows-1252); AppError 53 when it is missing.
    static CommandBarLayout read(const QString& path);

    const CommandBarToolDef* findTool(const QString& name) const;
    const CommandBarBandDef* findBand(const QString& name) const;

    // Throws AppError (321) when a band names a tool that is missing, holds a tool its kind
    // cannot show or holds one tool twice, or when a tool opens anything but a pop-up band.
    void check() const;

    // Whether a band of the kind can show a tool of the type.
    static bool canShow(CommandBarBandKind kind, CommandBarToolType type);
    static QString typeName(CommandBarToolType type);
    static QString kindName(CommandBarBandKind kind);
};
