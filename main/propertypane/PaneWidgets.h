// Looking up the property pane's controls as the kind of widget a handler expects. A control that
// is missing or of another kind is a fault of the handler's code and raises an AppError.
#pragma once

#include "host/AppError.h"

#include <QObject>
#include <QString>
#include <QWidget>

// The control as the kind of widget the handler expects; AppError 438 when it is another kind.
template <class W> W& PaneWidget_As(QWidget& widget)
{
    auto* w = qobject_cast<W*>(&widget);
    if (!w)
        throw AppError(438, widget.objectName() + QStringLiteral(" does not support this"));
    return *w;
}

// The pane's control of that name and kind; AppError 424 when the pane has none.
template <class W> W& PaneWidget_Named(const QObject& pane, const QString& name)
{
    auto* w = pane.findChild<W*>(name);
    if (!w)
        throw AppError(424, QStringLiteral("The property pane has no control named ") + name);
    return *w;
}
