/*
 * Connects a document window to the activation signal of the MDI area around it, once per window,
 * with the caller's flag remembering that this was done.
 */
#include "WindowActivation.h"

#include "host/gui/CommandBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>

bool Win_FollowActivation(
    QWidget* window, bool& following, CommandBar* bar, WindowKind kind, std::function<void(bool mine)> activated)
{
    if (following)
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return false;
    // Set only after an area was found, so an earlier call can be repeated later.
    following = true;
    if (bar) {
        bar->registerMenuBar(window, MenuState::menuBarOf(kind));
        if (area->activeSubWindow() == sub)
            bar->showMenuBarFor(window);
    }
    // The window is the connection's context, so the callback ends with it.
    QObject::connect(
        area, &QMdiArea::subWindowActivated, window, [window, activated = std::move(activated)](QMdiSubWindow* active) {
            activated(active && active->widget() == window);
        });
    return area->activeSubWindow() == sub;
}
