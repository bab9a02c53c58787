// The check of a saved main-window state before Qt reads it: what this program writes passes,
// every damage that Qt's reader would trust is refused.
#include "host/gui/CommandBarWindowState.h"

#include <QDataStream>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Goes big-endian into bytes 4 to 7 of a state, so the "another version" case changes byte 7 from
// 1 to 2.
constexpr int kVersion = 1;

// A main window with toolbars and panes in several areas, one pane tabbed onto another.
struct Window {
    Window()
    {
        window.resize(900, 600);
        for (const char* name : { "tbOne", "tbTwo", "tbSide" }) {
            auto* bar = new QToolBar(QString::fromLatin1(name), &window);
            // saveState identifies a toolbar or dock by its object name, so each one needs a name
            // of its own.
            bar->setObjectName(QString::fromLatin1(name));
            bar->addAction(QStringLiteral("x"));
            // Index 2 is the first letter after "tb": 'S' puts tbSide at the left, while tbOne
            // ('O') and tbTwo ('T') go to the top.
            window.addToolBar(name[2] == 'S' ? Qt::LeftToolBarArea : Qt::TopToolBarArea, bar);
        }
        QDockWidget* previous = nullptr;
        for (const char* name : { "paneA", "paneB", "paneC" }) {
            auto* dock = new QDockWidget(QString::fromLatin1(name), &window);
            dock->setObjectName(QString::fromLatin1(name));
            dock->setWidget(new QLabel(QString::fromLatin1(name)));
            window.addDockWidget(name[4] == 'C' ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea, dock);
            // Index 4 is the letter after "pane". By the time paneB is reached, previous is paneA,
            // so the null start value is not passed on.
            if (name[4] == 'B')
                window.tabifyDockWidget(previous, dock);
            previous = dock;
        }
    }
    QMainWindow window;
};

// A state written field by field, for the cases that saveState never writes.
QByteArray written(const std::function<void(QDataStream&)>& fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The eight header bytes come first, the marker and then the version; the callback appends
    // everything after them.
    out << qint32(0xff) << qint32(kVersion);
    fields(out);
    return bytes;
}

// A dock section with one area holding one row of the given items.
void dockSection(QDataStream& out, qint32 area, const std::function<void(QDataStream&)>& items, qint32 count = 1,
    quint8 orientation = Qt::Vertical)
{
    // The section opens with its marker, a count of one area, the area's number and its size. The
    // row follows with a marker, an orientation and an item count. That count is a parameter of
    // its own, so a case can claim more or fewer items than the callback writes.
    out << quint8(0xfd) << qint32(1) << area << qint32(200) << qint32(300);
    out << quint8(0xfc) << orientation << count;
    items(out);
    // The section ends with the size of the centre, 500 by 400, and the areas that own the four
    // corners, here 4 (top) twice and 8 (bottom) twice.
    out << qint32(500) << qint32(400) << qint32(4) << qint32(4) << qint32(8) << qint32(8);
}

// One pane of the window, docked.
void pane(QDataStream& out)
{
    // The name streams as a byte length, 10 for five UTF-16 characters, followed by those bytes.
    // The odd-length and overlong cases below break exactly this field.
    out << quint8(0xfb) << QStringLiteral("paneA") << quint8(1) << qint32(0) << qint32(200) << qint32(0) << qint32(0);
}

TEST(CommandBarWindowState, AcceptsWhatTheWindowWrites)
{
    Window w;
    const QByteArray state = w.window.saveState(kVersion);
    EXPECT_TRUE(CommandBarWindowState::isWellFormed(state, kVersion));
    EXPECT_FALSE(CommandBarWindowState::isWellFormed(state, kVersion + 1));
    // A window without panes or toolbars writes empty sections.
    QMainWindow bare;
    EXPECT_TRUE(CommandBarWindowState::isWellFormed(bare.saveState(kVersion), kVersion));
    // The hand-written section has to pass as well. Otherwise the refusals below could come from a
    // mistake in these helpers and not from the field a case damages.
    EXPECT_TRUE(
        CommandBarWindowState::isWellFormed(written([](QDataStream& out) { dockSection(out, 1, pane); }), kVersion));
}

TEST(CommandBarWindowState, RefusesDamageThatQtWouldTrust)
{
    Window w;
    // The base for the cases that cut or patch real output: left(6) stops inside the version, and
    // replacing byte 3 hits the low byte of the format marker.
    const QByteArray state = w.window.saveState(kVersion);
    QByteArray nested;
    {
        // Rows nested nine deep.
        nested = written([](QDataStream& out) {
            dockSection(out, 1, [](QDataStream& o) {
                // Each pass writes one item that is itself a row of one item, so the pane written
                // last lies in the innermost row and each count agrees with its content.
                for (int depth = 0; depth < 9; ++depth)
                    o << quint8(0xfc) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << quint8(0xfc)
                      << quint8(Qt::Vertical) << qint32(1);
                pane(o);
            });
        });
    }
    // The last case appends kMaxLength zero bytes to a valid state, so it exceeds that limit
    // whatever the length of the state itself.
    const struct {
        const char* name;
        QByteArray state;
    } cases[] = {
        { "empty", QByteArray() },
        { "the header only, cut short", state.left(6) },
        { "cut short by one byte", state.chopped(1) },
        { "one byte more", state + '\0' },
        { "another format marker", QByteArray(state).replace(3, 1, "\xfe") },
        { "another version", written([](QDataStream&) {}).replace(7, 1, "\x02") },
        // The fault that ended the program inside Qt: a dock area far outside the four.
        { "dock area 0x40000000", QByteArray::fromHex("000000ff00000001fd00000001400000000000000000000000fc") },
        { "dock area -1", written([](QDataStream& out) { dockSection(out, -1, pane); }) },
        { "dock area 4", written([](QDataStream& out) { dockSection(out, 4, pane); }) },
        { "one dock area twice", written([](QDataStream& out) {
             // The count of 2 is true and both rows are empty; what is wrong is that both entries
             // name area 1.
             out << quint8(0xfd) << qint32(2);
             for (int i = 0; i < 2; ++i)
                 out << qint32(1) << qint32(200) << qint32(300) << quint8(0xfc) << quint8(Qt::Vertical) << qint32(0);
             out << qint32(500) << qint32(400) << qint32(4) << qint32(4) << qint32(8) << qint32(8);
         }) },
        { "five dock areas", written([](QDataStream& out) { out << quint8(0xfd) << qint32(5); }) },
        { "a corner in no area", written([](QDataStream& out) {
             // The second corner holds 3, which is left (1) and right (2) combined and so no
             // single area.
             out << quint8(0xfd) << qint32(0) << qint32(500) << qint32(400) << qint32(4) << qint32(3) << qint32(8)
                 << qint32(8);
         }) },
        { "no orientation", written([](QDataStream& out) { dockSection(out, 1, pane, 1, 0); }) },
        { "more items than bytes", written([](QDataStream& out) { dockSection(out, 1, pane, 0x7fffffff); }) },
        { "a negative count", written([](QDataStream& out) { dockSection(out, 1, pane, -1); }) },
        { "an unknown item",
            written([](QDataStream& out) { dockSection(out, 1, [](QDataStream& o) { o << quint8(0xf0); }); }) },
        { "a name of odd length", written([](QDataStream& out) {
             dockSection(out, 1, [](QDataStream& o) {
                 // Three bytes cannot hold whole two-byte characters. The flags and four numbers
                 // still follow, so the data does not end early.
                 o << quint8(0xfb) << quint32(3) << quint8('a') << quint8('b') << quint8('c') << quint8(1) << qint32(0)
                   << qint32(0) << qint32(0) << qint32(0);
             });
         }) },
        { "a name longer than the data", written([](QDataStream& out) {
             // The name claims 4000 bytes, but only the 24 bytes of the section's tail come after
             // it.
             dockSection(out, 1, [](QDataStream& o) { o << quint8(0xfb) << quint32(4000); });
         }) },
        { "rows nested nine deep", nested },
        { "a floating tab group", written([](QDataStream& out) { out << quint8(0xf9); }) },
        { "the dock section twice", written([](QDataStream& out) {
             // The sections use areas 1 and 2, so the repeated section is refused and not a
             // repeated area.
             dockSection(out, 1, pane);
             dockSection(out, 2, pane);
         }) },
        { "a toolbar area 4",
            written([](QDataStream& out) { out << quint8(0xfc) << qint32(1) << qint32(4) << qint32(0); }) },
        { "toolbars of the old format", written([](QDataStream& out) { out << quint8(0xfe) << qint32(0); }) },
        { "longer than any state", state + QByteArray(CommandBarWindowState::kMaxLength, '\0') },
    };
    for (const auto& c : cases) {
        // Guards the table itself: a patch that happened to leave the bytes as they were would
        // give a valid state and test nothing.
        EXPECT_NE(c.state, state) << c.name;
        EXPECT_FALSE(CommandBarWindowState::isWellFormed(c.state, kVersion)) << c.name;
    }
}

TEST(CommandBarWindowState, TheChecksumIsTheSha256OfTheBytes)
{
    // The well-known digest of "abc" also fixes the text form: 64 hexadecimal digits in lower
    // case.
    EXPECT_EQ(CommandBarWindowState::checksum(QByteArray("abc")),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

} // namespace
