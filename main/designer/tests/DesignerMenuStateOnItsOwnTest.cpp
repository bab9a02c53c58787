// The menus' tool states made on their own, with the six views and a command bar but no designer
// window: the tools follow the view shown and the Normal view's selection, the panel-data tool the
// questionnaire's response storage, and nothing is set while no bar is handed (the designer is not
// the active one).
#include "designer/DesignerMenuState.h"
#include "designer/DesignerViewSet.h"
#include "designer/tests/DesignerTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"

#include <QMainWindow>

using namespace DesignerTest;

namespace {

class DesignerMenuStateOnItsOwn : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        bar = std::make_unique<CommandBar>(&frame);
        int id = 1;
        for (const char* name :
            { "miECut", "miECopy", "miEReplace", "miVNormal", "miVEmailLayout", "miIPipedPanelField" })
            bar->addTool(id++, QLatin1String(name), QStringLiteral("Test"), QLatin1String(name));
        views = std::make_unique<DesignerViewSet>(services(), normal, &owner);
    }
    void TearDown() override
    {
        views.reset();
        bar.reset();
        DesignerFixture::TearDown();
    }
    CommandBarTool& tool(const char* name) { return *bar->findTool(QLatin1String(name)); }

    QMainWindow frame;
    std::unique_ptr<CommandBar> bar;
    RichText normal;
    QWidget owner;
    std::unique_ptr<DesignerViewSet> views;
    bool active = true;
    std::shared_ptr<Questionnaire> questionnaire;
};

TEST_F(DesignerMenuStateOnItsOwn, EditAndViewToolsFollowTheViewAndTheSelection)
{
    DesignerMenuState menus(
        *views, normal, [this] { return active ? bar.get() : nullptr; }, [this] { return questionnaire.get(); });
    normal.setText(QStringLiteral("Do you agree?"));
    views->TXEmail().setText(QStringLiteral("Mailed text"));
    struct Case {
        int view;
        bool selectNormal;
        bool selectEmail;
        bool cut, copy, replace, normalTicked, emailTicked;
    };
    const Case cases[] = {
        { DesignerViewSet::NormalView, true, false, true, true, true, true, false },
        { DesignerViewSet::NormalView, false, false, false, false, true, true, false },
        // The E-mail view only copies what is selected in it; nothing there is cut or replaced.
        { DesignerViewSet::EmailView, true, false, false, false, false, false, true },
        { DesignerViewSet::EmailView, false, true, false, true, false, false, true },
        { DesignerViewSet::WebView, true, true, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.view << c.selectNormal << c.selectEmail);
        views->TabView()->setCurrentIndex(c.view);
        normal.setSelStart(0);
        normal.setSelLength(c.selectNormal ? 5 : 0);
        views->TXEmail().setSelStart(0);
        views->TXEmail().setSelLength(c.selectEmail ? 5 : 0);
        menus.UpdateEditMenu();
        menus.UpdateViewMenu();
        EXPECT_EQ(tool("miECut").enabled(), c.cut);
        EXPECT_EQ(tool("miECopy").enabled(), c.copy);
        EXPECT_EQ(tool("miEReplace").enabled(), c.replace);
        EXPECT_EQ(tool("miVNormal").checked(), c.normalTicked);
        EXPECT_EQ(tool("miVEmailLayout").checked(), c.emailTicked);
    }
    // Not the active designer: the tools stay as the active one left them.
    active = false;
    views->TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    menus.UpdateEditMenu();
    menus.UpdateViewMenu();
    EXPECT_FALSE(tool("miEReplace").enabled());
    EXPECT_FALSE(tool("miVNormal").checked());
}

TEST_F(DesignerMenuStateOnItsOwn, PanelDataNeedsAPanelSurveyStoringItsResponses)
{
    DesignerMenuState menus(
        *views, normal, [this] { return bar.get(); }, [this] { return questionnaire.get(); });
    views->TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    menus.UpdateInsertMenu();
    EXPECT_FALSE(tool("miIPipedPanelField").enabled()) << "no questionnaire";
    questionnaire = Questionnaire::New(prompts(), services().opening->services);
    struct Case {
        int surveyType;
        bool storeToTable;
        bool enabled;
    };
    const Case cases[] = {
        { WebProperties::SurveyMasterPanel, true, true },
        { WebProperties::SurveyMasterPanel, false, false },
        { WebProperties::SurveyOpen, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surveyType);
        questionnaire->Properties()->SurveyType = c.surveyType;
        questionnaire->Properties()->StoreToTable = c.storeToTable;
        menus.UpdateInsertMenu();
        EXPECT_EQ(tool("miIPipedPanelField").enabled(), c.enabled);
    }
}

} // namespace
