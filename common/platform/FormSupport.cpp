/*
 * Gives dialogs their shared sizing, pointer and button behaviour. The conversions scale by the
 * widget's logical resolution, separately for each axis, and go through one rounding rule in both
 * directions.
 */
#include "platform/FormSupport.h"

#include "host/AppEnvironment.h"
#include "host/Runtime.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr double kTwipsPerInch = 1440;

double dpiX(const QWidget* w)
{
    return w ? w->logicalDpiX() : 96;
}

double dpiY(const QWidget* w)
{
    return w ? w->logicalDpiY() : 96;
}

} // namespace

QWidget* FormSupport_MainWindow()
{
    if (!installedAppUi().mainWindow)
        return nullptr;
    return qobject_cast<QWidget*>(installedAppUi().mainWindow());
}

int FormSupport_TwipsToPixelsX(const QWidget* widget, double twips)
{
    // At 96 per inch a pixel is 15 twips, so 4095 twips give 273 pixels. At 120 per inch 30 twips
    // come to 2.5 and round to 2.
    return int(Rt::roundHalfEven(twips * dpiX(widget) / kTwipsPerInch));
}

int FormSupport_TwipsToPixelsY(const QWidget* widget, double twips)
{
    return int(Rt::roundHalfEven(twips * dpiY(widget) / kTwipsPerInch));
}

double FormSupport_PixelsToTwipsX(const QWidget* widget, int pixels)
{
    return Rt::roundHalfEven(pixels * kTwipsPerInch / dpiX(widget));
}

double FormSupport_PixelsToTwipsY(const QWidget* widget, int pixels)
{
    return Rt::roundHalfEven(pixels * kTwipsPerInch / dpiY(widget));
}

FormSupport_NormalPointer::FormSupport_NormalPointer()
{
    // Pushes onto Qt's stack of override cursors; the destructor pops one entry, so these objects
    // must end in the reverse order of their creation.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

FormSupport_NormalPointer::~FormSupport_NormalPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

QHBoxLayout* FormSupport_OkCancelRow(QPushButton* ok, QPushButton* cancel)
{
    ok->setDefault(true);
    // A button in a QDialog is auto-default unless told otherwise and would take Enter from OK on
    // getting the focus.
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
