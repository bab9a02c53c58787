#include "platform/WindowPlacement.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "platform/FormSupport.h"

#include <QWidget>

namespace {

constexpr int kNormal = 0;
constexpr int kMaximised = 2;

// The state a window shows in: a minimised one counts as the state it returns to.
int stateOf(const QWidget& w)
{
    return w.isMaximized() ? kMaximised : kNormal;
}

QString keyOf(const QString& name, const char* suffix)
{
    return name + QLatin1String(" Dimensions") + QLatin1String(suffix);
}

// The stored value when it is a number within minimum..maximum, else the default (which is
// added to the store when the key is missing). A stored number too large for 16 bits, or for a
// double, counts as out of range: it must not become 0 and shrink the window to nothing.
int16_t readDim(const QString& key, int16_t defaultValue, int16_t minimum, int16_t maximum)
{
    QString text = AppCon_GetStr(key, QString::number(defaultValue)).trimmed();
    text.remove(u',');
    if (!Rt::isNumeric(text))
        return defaultValue;
    const double v = Rt::roundHalfEven(Rt::valUnbounded(text));
    return (v >= minimum && v <= maximum) ? int16_t(v) : defaultValue;
}

int16_t presentTwips(double twips)
{
    return Rt::toInt16(twips);
}

} // namespace

void Form_LoadDim(QWidget* form, const QString& name)
{
    const QString proc = QStringLiteral("Form_LoadDim");
    guarded(proc, [&] {
        Debug_AssertNotEmpty(name, proc);
        if (!form)
            throw AppError(Rt::ErrObjectNotSet);
        QWidget& w = *form;
        const int state = readDim(keyOf(name, ".WinState"), int16_t(stateOf(w)), 0, 2);
        if (state == kMaximised)
            return;
        w.setWindowState(w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));

        QRect g = w.geometry();
        const int16_t height
            = readDim(keyOf(name, ".Height"), presentTwips(FormSupport_PixelsToTwipsY(&w, g.height())), 0, 32767);
        g.setHeight(FormSupport_TwipsToPixelsY(&w, height));
        w.setGeometry(g);
        const int16_t width
            = readDim(keyOf(name, ".Width"), presentTwips(FormSupport_PixelsToTwipsX(&w, g.width())), 0, 32767);
        g.setWidth(FormSupport_TwipsToPixelsX(&w, width));
        w.setGeometry(g);
        const int16_t top = readDim(keyOf(name, ".Top"), presentTwips(FormSupport_PixelsToTwipsY(&w, g.y())), 0, 32767);
        g.moveTop(FormSupport_TwipsToPixelsY(&w, top));
        w.setGeometry(g);
        const int16_t left
            = readDim(keyOf(name, ".Left"), presentTwips(FormSupport_PixelsToTwipsX(&w, g.x())), 0, 32767);
        g.moveLeft(FormSupport_TwipsToPixelsX(&w, left));
        w.setGeometry(g);
    });
}

void Form_SaveDim(QWidget* form, const QString& name)
{
    guarded(QStringLiteral("Form_SaveDim"), [&] {
        if (!form)
            throw AppError(Rt::ErrObjectNotSet);
        const QWidget& w = *form;
        if (!w.isMinimized()) {
            const QRect g = w.geometry();
            AppCon_SetVal(keyOf(name, ".Height"), QString::number(FormSupport_PixelsToTwipsY(&w, g.height())));
            AppCon_SetVal(keyOf(name, ".Width"), QString::number(FormSupport_PixelsToTwipsX(&w, g.width())));
            AppCon_SetVal(keyOf(name, ".Top"), QString::number(FormSupport_PixelsToTwipsY(&w, g.y())));
            AppCon_SetVal(keyOf(name, ".Left"), QString::number(FormSupport_PixelsToTwipsX(&w, g.x())));
        }
        AppCon_SetVal(keyOf(name, ".WinState"), QString::number(w.isMaximized() ? kMaximised : kNormal));
    });
}
