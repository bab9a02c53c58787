/*
 * Appends the items of a string list to a list widget or a combo box. Both overloads do their work
 * inside one guard, so a null widget or a failing call is reported under the same name.
 */
#include "platform/Lst_Controls.h"

#include "host/Debug.h"
#include "host/Runtime.h"

#include <QComboBox>
#include <QListWidget>

namespace {

const QString kName = QStringLiteral("Lst_PopulateControl");

template <typename Widget> Widget& required(Widget* control)
{
    // Throwing here, inside the guard, turns a null widget into a reported error before anything
    // is dereferenced.
    if (!control)
        throw AppError(Rt::ErrObjectNotSet);
    return *control;
}

} // namespace

void Lst_PopulateControl(const StrList& list, QListWidget* control)
{
    guarded(kName, [&] {
        QListWidget& widget = required(control);
        for (int32_t i = 1; i <= list.count(); ++i) {
            // Passing the widget as parent appends the entry and hands over its ownership, so
            // nothing is deleted here.
            auto* entry = new QListWidgetItem(list.at(i), &widget);
            entry->setData(Qt::UserRole, i);
        }
        widget.setEnabled(true);
        if (widget.count() > 0)
            widget.setCurrentRow(0);
    });
}

void Lst_PopulateControl(const StrList& list, QComboBox* control)
{
    guarded(kName, [&] {
        QComboBox& widget = required(control);
        for (int32_t i = 1; i <= list.count(); ++i)
            widget.addItem(list.at(i), i);
        widget.setEnabled(true);
        if (widget.count() > 0)
            widget.setCurrentIndex(0);
    });
}
