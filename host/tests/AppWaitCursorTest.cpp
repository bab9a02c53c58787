// The wait cursor of a step: the hourglass and the status text while it lives, the pointer and an
// empty status after it, also when the step fails.
#include "host/AppWaitCursor.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Records the cursor and status hooks as one list of events, so that their order is checked as
// well as their content. The hooks capture this, so a Recorded must stay in place and outlive the
// install that uses its set. The test runs each case with a fresh one, copying the events while
// the wait cursor lives and comparing the full list once it is gone.
struct Recorded {
    QStringList events;
    AppUi ui()
    {
        AppUi ui;
        ui.setWaitCursor = [this](bool wait) { events << (wait ? QStringLiteral("wait") : QStringLiteral("pointer")); };
        ui.setStatusMessage = [this](const QString& text) { events << QStringLiteral("status ") + text; };
        return ui;
    }
};

TEST(AppWaitCursor, ThePointerComesBackHoweverTheStepEnds)
{
    struct Case {
        const char* what;
        QString status;
        bool fails;
        QStringList during;
    };
    const Case cases[] = {
        { "a step with no text", QString(), false, { "wait", "status Please wait..." } },
        { "a step with its text", QStringLiteral("Inserting"), false, { "wait", "status Inserting" } },
        { "a step that fails", QString(), true, { "wait", "status Please wait..." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded recorded;
        const AppUiInstall installed(recorded.ui());
        // Declared outside the try block so that the copy survives the exception of the failing
        // case.
        QStringList during;
        try {
            const AppWaitCursor wait(c.status);
            during = recorded.events;
            if (c.fails)
                throw std::runtime_error("the step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(during, c.during);
        // Two events must follow in this order: the pointer, then an empty status text, which is
        // recorded as "status " with nothing after it.
        const QStringList after = c.during + QStringList { QStringLiteral("pointer"), QStringLiteral("status ") };
        EXPECT_EQ(recorded.events, after);
    }
}

} // namespace
