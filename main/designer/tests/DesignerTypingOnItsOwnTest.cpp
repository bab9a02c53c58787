// Typing in the views made on its own, with the six views and the menus' states but no designer
// window: what the user types counts as changed and is parsed once the typing pauses (only in the
// active designer's Normal view), while the window's own changes do not count; a key after a choice
// symbol is written in the default font; the caret entering a placeholder clears it.
#include "designer/DesignerMenuState.h"
#include "designer/DesignerTyping.h"
#include "designer/DesignerViewSet.h"
#include "designer/tests/DesignerTestSupport.h"

#include "richtext/QuickStyles.h"
#include "richtext/RichTextLook.h"
#include "richtextui/RichTextView.h"

#include <QTest>
#include <QTimer>

using namespace DesignerTest;

namespace {

class DesignerTypingOnItsOwn : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        views = std::make_unique<DesignerViewSet>(services(), normal, &window);
        menus = std::make_unique<DesignerMenuState>(
            *views, normal, [] { return nullptr; }, [] { return nullptr; });
        DesignerTypingOwner owner;
        owner.window = &window;
        owner.bar = [] { return nullptr; };
        owner.active = [this] { return active; };
        owner.unloading = [] { return false; };
        owner.spelling = [] { return nullptr; };
        owner.questionnaire = [] { return nullptr; };
        owner.changed = [this] {
            changed = true;
            ++changes;
        };
        owner.questionnaireChanged = [] {};
        owner.isChanged = [this] { return changed; };
        owner.parse = [this] {
            ++ownerParses;
            changed = false;
        };
        typing = std::make_unique<DesignerTyping>(services(), *views, normal, *menus, std::move(owner));
        timer = window.findChild<QTimer*>(QStringLiteral("followTyping"));
    }
    void TearDown() override
    {
        typing.reset();
        menus.reset();
        views.reset();
        DesignerFixture::TearDown();
    }

    RichText normal;
    QWidget window;
    std::unique_ptr<DesignerViewSet> views;
    std::unique_ptr<DesignerMenuState> menus;
    std::unique_ptr<DesignerTyping> typing;
    QTimer* timer = nullptr;
    bool active = true;
    bool changed = false;
    int changes = 0;
    int ownerParses = 0;
};

TEST_F(DesignerTypingOnItsOwn, TheUsersTypingIsParsedOnceItPauses)
{
    ASSERT_NE(timer, nullptr);
    timer->setInterval(1);
    struct Case {
        const char* what;
        bool bracket;
        bool active;
        int tab;
        bool counts;
        int parses;
    };
    const Case cases[] = {
        { "the user types in the active designer", false, true, DesignerViewSet::NormalView, true, 1 },
        { "the window writes the text itself", true, true, DesignerViewSet::NormalView, false, 0 },
        { "another designer is the active one", false, false, DesignerViewSet::NormalView, true, 0 },
        { "another view is shown", false, true, DesignerViewSet::EmailView, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changed = false;
        changes = 0;
        ownerParses = 0;
        active = c.active;
        views->TabView()->setCurrentIndex(c.tab);
        if (c.bracket) {
            RichTextBracket quiet(normal);
            normal.setText(QStringLiteral("1. Written by the window"));
        } else {
            normal.setText(QStringLiteral("1. Typed by the user"));
        }
        EXPECT_EQ(changes > 0, c.counts);
        EXPECT_EQ(timer->isActive(), c.counts);
        // The pause passes: the timer has fired (at once here), however busy the machine is. A
        // fixed wait could end before a loaded machine delivered the timer's event.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !timer->isActive(); }, 10000));
        EXPECT_EQ(ownerParses, c.parses);
    }
}

TEST_F(DesignerTypingOnItsOwn, AKeyAfterAChoiceSymbolSwitchesToTheDefaultFont)
{
    {
        RichTextBracket quiet(normal);
        QStyleEx_InsertSymbol(normal, QuickStyleNo::ChooseOne);
    }
    const int symbol = int(normal.Text().indexOf(u'm'));
    ASSERT_GE(symbol, 0);
    normal.setSelStart(symbol + 1);
    normal.setSelLength(0);
    ASSERT_EQ(normal.FontName(), QStringLiteral("Wingdings"));
    int key = 'x';
    typing->TXNormal_KeyPress(key);
    EXPECT_EQ(key, 'x');
    EXPECT_EQ(normal.FontName(), RichText_DefaultFamily());
}

} // namespace
