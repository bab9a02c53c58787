/*
 * Turns text into key events for the focused widget in two layers. SendKeysAscii translates plain
 * text, one character at a time, into brace notation and gives each piece to the installed sender
 * or to SendKeys. SendKeys parses the notation and posts a press and a release for each key, which
 * the event loop delivers later. The installed sender is the one piece of state kept between
 * calls.
 */
#include "platform/Keystrokes.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

std::function<void(const QString&)>& sender()
{
    // A local static, created on first use, so the order in which source files initialise does not
    // matter.
    static std::function<void(const QString&)> s;
    return s;
}

// The text is what the key event carries besides its code; it is empty for keys that type no
// character.
struct NamedKey {
    const char* name;
    Qt::Key key;
    const char* text;
};

// Names need at least two characters: SendKeys takes a single character in braces as that
// character and does not look here.
constexpr NamedKey kNamedKeys[] = {
    { "ENTER", Qt::Key_Return, "\r" },
    { "TAB", Qt::Key_Tab, "\t" },
    { "ESC", Qt::Key_Escape, "\x1b" },
    { "BACKSPACE", Qt::Key_Backspace, "\b" },
    { "BS", Qt::Key_Backspace, "\b" },
    { "DELETE", Qt::Key_Delete, "" },
    { "DEL", Qt::Key_Delete, "" },
    { "HOME", Qt::Key_Home, "" },
    { "END", Qt::Key_End, "" },
    { "LEFT", Qt::Key_Left, "" },
    { "RIGHT", Qt::Key_Right, "" },
    { "UP", Qt::Key_Up, "" },
    { "DOWN", Qt::Key_Down, "" },
};

void post(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The event queue takes ownership of posted events, so they must be allocated with new and not
    // deleted here.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void postCharacter(QWidget* target, QChar c, Qt::KeyboardModifiers modifiers)
{
    // Qt's codes for Latin letters are those of the capitals: "a" gives Key_A as the key and keeps
    // "a" as the text.
    int key = c.toUpper().unicode();
    if (c == u'\r')
        key = Qt::Key_Return;
    else if (c == u'\t')
        key = Qt::Key_Tab;
    // With Ctrl or Alt the key acts as a shortcut and types nothing.
    const bool types = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    post(target, key, modifiers, types ? QString(c) : QString());
}

} // namespace

void SendKeys(const QString& keys)
{
    // Read once, so the keys of one call go to the same widget. Without one, parsing still runs
    // and a malformed text still throws.
    QWidget* target = QApplication::focusWidget();
    Qt::KeyboardModifiers modifiers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'+' || c == u'^' || c == u'%') {
            // Modifiers add up until a key uses them: "+^a" posts A with Shift and Ctrl.
            modifiers |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            continue;
        }
        if (c == u'~') {
            if (target)
                post(target, Qt::Key_Return, modifiers, QStringLiteral("\r"));
        } else if (c == u'{') {
            // "{}}" names the closing brace itself.
            const qsizetype close = keys.indexOf(u'}', i + 2);
            // The search starts two places on, so the name has at least one character: "{}}" gives
            // "}", while "{}" alone finds no end and throws.
            if (close < 0)
                throw AppError(Rt::ErrInvalidCall);
            const QString name = keys.mid(i + 1, close - i - 1);
            // Moves to the closing brace; the loop's increment then steps past it. In "+{TAB}" the
            // brace opens at 1 and closes at 5, giving the name "TAB".
            i = close;
            if (name.size() == 1) {
                if (target)
                    postCharacter(target, name.at(0), modifiers);
            } else {
                const NamedKey* found = nullptr;
                for (const NamedKey& k : kNamedKeys) {
                    if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
                        found = &k;
                }
                if (!found)
                    throw AppError(Rt::ErrInvalidCall);
                if (target)
                    post(target, found->key, modifiers, QString::fromLatin1(found->text));
            }
        } else if (target) {
            postCharacter(target, c, modifiers);
        }
        // Reached after a key but not after a modifier, which continues above; so Shift in "+ab"
        // applies to "a" alone.
        modifiers = {};
    }
}

void SendKeysAscii(const QString& text)
{
    guarded(QStringLiteral("Misc___x.SendKeysAscii"), [&] {
        // Converted before the loop, so a text that is too long fails before its first character
        // is sent.
        const int16_t length = Rt::toInt16(double(text.size()));
        const auto send = [](const QString& keys) {
            if (sender())
                sender()(keys);
            else
                SendKeys(keys);
        };
        for (int16_t i = 0; i < length; ++i) {
            const QChar c = text.at(i);
            switch (c.unicode()) {
            case u'+':
            case u'^':
            case u'~':
            case u'%':
            case u'(':
            case u')':
            case u'[':
            case u']':
            case u'{':
            case u'}':
                // Braces make the character stand for itself: "+" goes out as "{+}" and does not
                // become Shift.
                send(u'{' + QString(c) + u'}');
                break;
            case u'\r':
                send(QStringLiteral("{ENTER}"));
                break;
            // Dropped because CR already sends Enter; a CR LF pair thus gives one Enter, not two.
            case u'\n':
                break;
            case u'\t':
                send(QStringLiteral("{TAB}"));
                break;
            default:
                send(QString(c));
                break;
            }
        }
    });
}

void SendKeysAscii_SetSender(std::function<void(const QString&)> s)
{
    sender() = std::move(s);
}
