/*
 * Turns the command bar's layout text into lists of tool and band definitions and checks that they
 * fit together. Reading a file decodes its bytes and hands the text to the parser, which goes
 * through it line by line and remembers which section it is in. References between tools and bands
 * are checked only once the whole text is read, so a band may name a tool defined further down. A
 * fault in the text or in a reference ends in one throwing helper, so a caller gets a complete
 * layout or an exception.
 */
#include "host/gui/CommandBarLayout.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <array>

namespace {

constexpr int kErrBadFormat = 321; // "Invalid file format"

// One table serves both directions: parse looks up the type for a word, typeName the word for a
// type. A type without a row here cannot be written in a layout, and its name comes out empty in
// messages.
const QList<std::pair<QString, CommandBarToolType>>& typeNames()
{
    static const QList<std::pair<QString, CommandBarToolType>> names = {
        { QStringLiteral("button"), CommandBarToolType::Button },
        { QStringLiteral("combo"), CommandBarToolType::Combo },
        { QStringLiteral("droplist"), CommandBarToolType::DropList },
        { QStringLiteral("label"), CommandBarToolType::Label },
        { QStringLiteral("control"), CommandBarToolType::Control },
        { QStringLiteral("pane"), CommandBarToolType::Pane },
        { QStringLiteral("separator"), CommandBarToolType::Separator },
        { QStringLiteral("spring"), CommandBarToolType::Spring },
    };
    return names;
}

// Kept apart from the tool types because "pane" stands in both tables: here it is a band kind,
// there a tool type.
const QList<std::pair<QString, CommandBarBandKind>>& kindNames()
{
    static const QList<std::pair<QString, CommandBarBandKind>> names = {
        { QStringLiteral("menubar"), CommandBarBandKind::MenuBar },
        { QStringLiteral("popup"), CommandBarBandKind::Popup },
        { QStringLiteral("toolbar"), CommandBarBandKind::Toolbar },
        { QStringLiteral("pane"), CommandBarBandKind::DockedPane },
        { QStringLiteral("statusbar"), CommandBarBandKind::StatusBar },
    };
    return names;
}

[[noreturn]] void fail(int line, const QString& what)
{
    throw AppError(kErrBadFormat,
        line > 0 ? QStringLiteral("Command-bar layout, line %1: %2").arg(line).arg(what)
                 : QStringLiteral("Command-bar layout: %1").arg(what));
}

// Refuses what the format itself uses: "|" parts the fields and brackets mark headers. Blanks are
// refused too, since a band's tool lines are trimmed before their names are looked up.
bool validName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c == u'|' || c == u'[' || c == u']')
            return false;
    }
    return true;
}

// The fields of a line between "|", into `fields` (the first N of them); the number of fields
// the line has, however many.
template <std::size_t N> int splitFields(QStringView line, std::array<QStringView, N>& fields)
{
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype bar = line.indexOf(u'|', from);
        const qsizetype end = bar < 0 ? line.size() : bar;
        // Fields past N are counted but not stored, so a caller comparing the count with N notices
        // a surplus as well as a lack. Empty fields count: "a||b" gives 3, "a|" gives 2 and an
        // empty line gives 1.
        if (std::size_t(count) < N)
            fields[count] = line.sliced(from, end - from);
        ++count;
        if (bar < 0)
            return count;
        from = bar + 1;
    }
}

} // namespace

bool CommandBarLayout::canShow(CommandBarBandKind kind, CommandBarToolType type)
{
    using K = CommandBarBandKind;
    using T = CommandBarToolType;
    switch (kind) {
    case K::StatusBar:
        return type == T::Label || type == T::Control;
    case K::DockedPane:
        return type == T::Pane;
    case K::MenuBar:
        return type == T::Button || type == T::Separator || type == T::Spring;
    case K::Popup:
        return type == T::Button || type == T::Separator;
    case K::Toolbar:
        return type == T::Button || type == T::Separator || type == T::Combo || type == T::DropList;
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return false;
}

CommandBarLayout CommandBarLayout::parse(const QString& text)
{
    CommandBarLayout layout;
    // The line on which each name was defined, to refuse a second definition and point to the
    // first.
    QHash<QString, int> toolLines;
    QHash<QString, int> bandLines;
    enum { Nowhere, InTools, InBand } section = Nowhere;

    // Read through views of the text: only the values kept are copied out of it.
    int lineNo = 0;
    const QStringView all(text);
    // With "<=" the text after the last line break is still read as a line, even when empty: "a\n"
    // gives the lines "a" and "". Then from is size + 1 and the loop ends.
    for (qsizetype from = 0; from <= all.size();) {
        ++lineNo;
        qsizetype to = all.indexOf(u'\n', from);
        if (to < 0)
            to = all.size();
        QStringView line = all.sliced(from, to - from);
        from = to + 1;
        // Without this, in a file with CR LF line ends no header would end with "]", and a tool's
        // last field would carry the CR.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a semicolon in the first column makes a comment; the line is not trimmed for this
        // test, nor for the "[" of a header.
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;

        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                fail(lineNo, QStringLiteral("a section header must end with \"]\""));
            const QStringView header = line.mid(1, line.size() - 2);
            if (header == QLatin1String("Tools")) {
                section = InTools;
                continue;
            }
            if (!header.startsWith(QLatin1String("Band ")))
                fail(lineNo, QStringLiteral("unknown section \"%1\"").arg(header));
            std::array<QStringView, 3> f;
            // mid(5) drops "Band ", so "[Band Edit|popup|&Edit]" is split as "Edit|popup|&Edit".
            if (splitFields(header.mid(5), f) != 3)
                fail(lineNo, QStringLiteral("a band header has three fields: name|kind|caption"));
            CommandBarBandDef band;
            band.name = f.at(0).toString();
            if (!validName(band.name))
                fail(lineNo, QStringLiteral("invalid band name \"%1\"").arg(band.name));
            if (bandLines.contains(band.name))
                fail(lineNo,
                    QStringLiteral("band %1 is already defined on line %2")
                        .arg(band.name)
                        .arg(bandLines.value(band.name)));
            bool known = false;
            for (const auto& [n, k] : kindNames()) {
                if (n == f.at(1)) {
                    band.kind = k;
                    known = true;
                }
            }
            if (!known)
                fail(lineNo, QStringLiteral("unknown band kind \"%1\"").arg(f.at(1)));
            band.caption = f.at(2).toString();
            bandLines.insert(band.name, lineNo);
            layout.bands.append(band);
            section = InBand;
            continue;
        }

        if (section == Nowhere)
            fail(lineNo, QStringLiteral("a line outside any section"));
        if (section == InBand) {
            const QStringView name = line.trimmed();
            if (!validName(name))
                fail(lineNo, QStringLiteral("invalid tool name \"%1\"").arg(name));
            // The band is the one whose header was read last: a header appends its band before it
            // switches to InBand, so the list is not empty here.
            layout.bands.last().tools.append(name.toString());
            continue;
        }

        std::array<QStringView, 8> f;
        // Empty fields at the end still need their bars: "12|Copy|button|Edit|&Copy|||" has eight
        // fields, the last three empty.
        if (splitFields(line, f) != 8)
            fail(lineNo,
                QStringLiteral(
                    "a tool has eight fields: identifier|name|type|category|caption|description|opens|picture"));
        CommandBarToolDef tool;
        bool ok = false;
        tool.id = f.at(0).toInt(&ok);
        // ok is false for text that is no number and for one too large for an int.
        if (!ok || tool.id <= 0)
            fail(lineNo, QStringLiteral("invalid identifier \"%1\"").arg(f.at(0)));
        tool.name = f.at(1).toString();
        if (!validName(tool.name))
            fail(lineNo, QStringLiteral("invalid tool name \"%1\"").arg(tool.name));
        if (toolLines.contains(tool.name))
            fail(lineNo,
                QStringLiteral("tool %1 is already defined on line %2").arg(tool.name).arg(toolLines.value(tool.name)));
        bool known = false;
        for (const auto& [n, t] : typeNames()) {
            if (n == f.at(2)) {
                tool.type = t;
                known = true;
            }
        }
        if (!known)
            fail(lineNo, QStringLiteral("unknown tool type \"%1\"").arg(f.at(2)));
        tool.category = f.at(3).toString();
        tool.caption = f.at(4).toString();
        tool.description = f.at(5).toString();
        tool.opens = f.at(6).toString();
        tool.picture = f.at(7).toString();
        // Must come before the append, which moves the tool and its name away.
        toolLines.insert(tool.name, lineNo);
        layout.tools.append(std::move(tool));
    }

    layout.check();
    return layout;
}

CommandBarLayout CommandBarLayout::read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw AppError(Rt::ErrFileNotFound, QStringLiteral("File not found: ") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Rt::ErrPermissionDenied, file.errorString() + QStringLiteral(": ") + path);
    return parse(Win1252::decode(file.readAll()));
}

// The pointer leads into the tools list and holds only until that list changes or the layout goes.
// Names must match in case.
const CommandBarToolDef* CommandBarLayout::findTool(const QString& name) const
{
    for (const CommandBarToolDef& t : tools) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const CommandBarBandDef* CommandBarLayout::findBand(const QString& name) const
{
    for (const CommandBarBandDef& b : bands) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

void CommandBarLayout::check() const
{
    // The first tool and band of each name, as findTool and findBand give them, looked up by
    // hash: a layout of many tools is checked in linear time.
    QHash<QString, const CommandBarToolDef*> toolByName;
    for (const CommandBarToolDef& t : tools) {
        if (!toolByName.contains(t.name))
            toolByName.insert(t.name, &t);
    }
    QHash<QString, const CommandBarBandDef*> bandByName;
    for (const CommandBarBandDef& b : bands) {
        if (!bandByName.contains(b.name))
            bandByName.insert(b.name, &b);
    }
    for (const CommandBarToolDef& t : tools) {
        if (t.opens.isEmpty())
            continue;
        // An unknown name gives a null pointer, reported together with a band of the wrong kind.
        const CommandBarBandDef* sub = bandByName.value(t.opens);
        if (!sub || sub->kind != CommandBarBandKind::Popup)
            fail(0, QStringLiteral("tool %1 opens %2, which is no pop-up band").arg(t.name, t.opens));
        if (t.type != CommandBarToolType::Button)
            fail(0, QStringLiteral("tool %1 opens a menu but is no button").arg(t.name));
    }
    for (const CommandBarBandDef& b : bands) {
        // Begun anew for each band: the same tool may stand on several bands, only not twice on
        // one.
        QSet<QString> seen;
        for (const QString& name : b.tools) {
            const CommandBarToolDef* t = toolByName.value(name);
            if (!t)
                fail(0, QStringLiteral("band %1 names the missing tool %2").arg(b.name, name));
            if (!canShow(b.kind, t->type))
                fail(0,
                    QStringLiteral("band %1 (%2) cannot show the %3 tool %4")
                        .arg(b.name, kindName(b.kind), typeName(t->type), name));
            // One widget shows an action once, so a band names a tool once (separators apart).
            if (t->type != CommandBarToolType::Separator && seen.contains(name))
                fail(0, QStringLiteral("band %1 names the tool %2 twice").arg(b.name, name));
            seen.insert(name);
        }
        // The band's tools have all passed canShow, so they are panes, and a dock holds a single
        // widget. A pane band without tools is accepted.
        if (b.kind == CommandBarBandKind::DockedPane && b.tools.size() > 1)
            fail(0, QStringLiteral("docked pane band %1 hosts more than one window").arg(b.name));
    }
}

QString CommandBarLayout::typeName(CommandBarToolType type)
{
    for (const auto& [n, t] : typeNames()) {
        if (t == type)
            return n;
    }
    return QString();
}

QString CommandBarLayout::kindName(CommandBarBandKind kind)
{
    for (const auto& [n, k] : kindNames()) {
        if (k == kind)
            return n;
    }
    return QString();
}
