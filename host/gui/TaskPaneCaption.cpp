/*
 * Builds a text-only tool button whose caption is its default action's text, so changing the
 * action's text changes the button.
 */
#include "TaskPaneCaption.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

QToolButton* TaskPane_AddCaptionButton(QToolBar* bar, QAction* caption, QMenu* views)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("miVCaptionButton"));
    button->setDefaultAction(caption);
    button->setMenu(views);
    // A press opens the menu at once and does not trigger the caption action.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    bar->addWidget(button);
    return button;
}
