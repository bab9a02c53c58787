// The look-up of the pane's controls by name and kind, over a bare widget tree: a missing
// control and one of another kind are faults of the handler's code, told by their error numbers.
#include "propertypane/PaneWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(PaneWidgets, FindsTheNamedControlOfItsKindAndRefusesOthers)
{
    QWidget pane;
    auto* box = new QLineEdit(&pane);
    box->setObjectName(QStringLiteral("TRMinNum"));
    auto* nested = new QComboBox(new QWidget(&pane));
    nested->setObjectName(QStringLiteral("TRAlignment"));

    EXPECT_EQ(&PaneWidget_Named<QLineEdit>(pane, QStringLiteral("TRMinNum")), box);
    EXPECT_EQ(&PaneWidget_Named<QComboBox>(pane, QStringLiteral("TRAlignment")), nested);
    EXPECT_EQ(&PaneWidget_As<QLineEdit>(*box), box);

    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        { "no control of the name", [&] { PaneWidget_Named<QLineEdit>(pane, QStringLiteral("TRMaxNum")); }, 424 },
        { "the name on another kind", [&] { PaneWidget_Named<QComboBox>(pane, QStringLiteral("TRMinNum")); }, 424 },
        { "the widget of another kind", [&] { PaneWidget_As<QComboBox>(*box); }, 438 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
}
