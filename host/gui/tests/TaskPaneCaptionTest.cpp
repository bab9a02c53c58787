// The caption button of a task pane: it shows the caption action's text in bold and follows it
// when the view changes, takes the bar's free width, and a click opens the views' menu.
#include "host/gui/TaskPaneCaption.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(TaskPaneCaption, ShowsTheViewInBoldFollowsItAndOpensTheViewsMenu)
{
    QToolBar bar;
    QMenu views;
    views.addAction(QStringLiteral("Message"));
    views.addAction(QStringLiteral("Mailing List"));
    auto* caption = new QAction(QStringLiteral("Message"), &bar);
    bar.addAction(caption);
    QToolButton* button = TaskPane_AddCaptionButton(&bar, caption, &views);

    ASSERT_EQ(bar.findChild<QToolButton*>(QStringLiteral("miVCaptionButton")), button);
    EXPECT_EQ(button->text(), QStringLiteral("Message"));
    EXPECT_TRUE(button->font().bold());
    caption->setText(QStringLiteral("Mailing List"));
    EXPECT_EQ(button->text(), QStringLiteral("Mailing List"));
    EXPECT_EQ(button->menu(), &views);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

} // namespace
