// The programs the desktop knows by their desktop entries (the ".desktop" files of the
// applications folders that menus and "Open With" lists are made from): the reader of one entry,
// and the web browsers installed, with the desktop's default browser among them.
//
// A desktop entry is UTF-8 text of "key=value" lines in groups headed "[Group]"; only the group
// "[Desktop Entry]" is read. Keys with a locale ("Name[de]=") are passed over: the plain "Name"
// is the entry's name. Lists ("Categories", "MimeType") are separated by ";".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    QString name;
    QString exec;
    QStringList categories;
    QStringList mimeTypes;
    bool hidden = false; // "Hidden" or "NoDisplay" true: not for menus
    bool application = false; // "Type=Application"
};

// The entry of a desktop file's text; nothing when the text has no "[Desktop Entry]" group.
// One pass over the text.
std::optional<DesktopEntry> DesktopEntry_Read(const QByteArray& text);

// The program an Exec line starts: its first word (quoted or not), looked for on the PATH when it
// is no path; empty when there is no such program.
QString DesktopEntry_Program(const QString& exec);

struct InstalledBrowser {
    QString name; // the entry's name ("Chromium")
    QString program; // the program file it starts
    bool isDefault = false; // the desktop's default web browser
};

// The web browsers installed on the desktop, by the desktop entries in the "applications"
// folders of XDG_DATA_HOME and XDG_DATA_DIRS (an entry of the category WebBrowser, or one that
// opens web addresses): the default browser first, then the others by name; each program once.
QList<InstalledBrowser> DesktopBrowsers();
