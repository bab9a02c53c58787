// The designer's tool states in the shared command bar: each menu's tools enabled, ticked, hidden
// or captioned by the view shown, what the Normal view can do at its caret, the format of its
// selection, the table at the caret, the questionnaire's survey type and response storage, the
// brand and two settings. Every run reads the state afresh; only the active designer sets the
// tools (the bar handed in is null otherwise).
#pragma once

#include <functional>

class CommandBar;
class DesignerViewSet;
class Questionnaire;
class RichText;

class DesignerMenuState {
public:
    // bar: the command bar whose tools are set, or null while the designer is not the active one;
    // questionnaire: the designer's questionnaire, or null.
    DesignerMenuState(DesignerViewSet& views, RichText& normal, std::function<CommandBar*()> bar,
        std::function<Questionnaire*()> questionnaire);

    void UpdateEditMenu();
    void UpdateViewMenu();
    void UpdateInsertMenu();
    void UpdateFormatMenu();
    void UpdateToolsMenu();
    void UpdateQDTableMenu();
    void UpdateQuestionnaireMenu();
    void UpdateTxTableMenu();

private:
    DesignerViewSet& mViews;
    RichText& mTXNormal;
    std::function<CommandBar*()> mBar;
    std::function<Questionnaire*()> mQuestionnaire;
};
