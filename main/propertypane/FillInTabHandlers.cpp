// The fill-in tab's handlers: the selected row's text field edited in place (input type,
// alignment, preselected text, required flag, bounds) and the piping placeholders offered for
// the bounds and the preselected text.
#include "FillInTabHandlers.h"
#include "PaneWidgets.h"
#include "QuestionPropertyPane.h"

#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/Questionnaire.h"
#include "panerules/FieldBounds.h"
#include "panerules/IDesignerHost.h"
#include "platform/ListDialog.h"
#include "websettings/WebProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The question of the selected row; AppError when the pane shows none.
IQuestion& currentQuestion(const QuestionPropertyPane& pane)
{
    // dynamic_cast of a null pointer gives null, so the one test below covers both a pane without
    // a question and an object that is not an IQuestion. Handlers call this inside guarded, which
    // is where the AppError ends up.
    auto* question = dynamic_cast<IQuestion*>(pane.CurrentQuestionPane);
    if (!question || !pane.CurrentQuestionnaire)
        throw AppError(91, QStringLiteral("The pane shows no question."));
    return *question;
}

// The text field the selected row stands for.
std::shared_ptr<TextResponse> editedField(const QuestionPropertyPane& pane)
{
    return FieldBounds_Field(currentQuestion(pane), pane.CurrentChoice);
}

// Used after an edit of the field, as the handlers here set the changed flag themselves. The flag
// is set before the designer is told, so the File menu is refreshed with the new state already in
// place. The designer may be null; the questionnaire is still marked.
void markChanged(Questionnaire& questionnaire, IDesignerHost* designer)
{
    questionnaire.IsDirty = true;
    if (designer)
        designer->UpdateFileMenu();
}

} // namespace

FillInTabHandlers::FillInTabHandlers(QuestionPropertyPane& pane)
    : mPane(pane)
{
    connectControls();
}

void FillInTabHandlers::connectControls()
{
    QuestionPropertyPane* pane = &mPane;
    // itemClicked answers the user's click on a row; making a row current in code does not raise
    // it, so building the tree changes no field.
    QObject::connect(&PaneWidget_As<QTreeWidget>(mPane.control(QStringLiteral("TRType"))), &QTreeWidget::itemClicked,
        pane, [this] { TRType_Click(); });
    QObject::connect(&PaneWidget_As<QComboBox>(mPane.control(QStringLiteral("TRAlignment"))), &QComboBox::activated,
        pane, [this] { TRAlignment_Click(); });
    // Only the user's typing raises the text handlers: a text the pane puts into a box itself is
    // stored by the code that puts it there.
    QObject::connect(&PaneWidget_As<QLineEdit>(mPane.control(QStringLiteral("TRPreselectedText"))),
        &QLineEdit::textEdited, pane, [this] { TRPreselectedText_Change(); });
    QObject::connect(&PaneWidget_As<QCheckBox>(mPane.control(QStringLiteral("TRRequiredCheckbox"))),
        &QCheckBox::clicked, pane, [this] { TRRequiredCheckbox_Click(); });
    QObject::connect(&PaneWidget_As<QLineEdit>(mPane.control(QStringLiteral("TRMinNum"))), &QLineEdit::textEdited, pane,
        [this] { TRMinNum_Change(); });
    QObject::connect(&PaneWidget_As<QLineEdit>(mPane.control(QStringLiteral("TRMaxNum"))), &QLineEdit::textEdited, pane,
        [this] { TRMaxNum_Change(); });
    QObject::connect(&PaneWidget_As<QPushButton>(mPane.control(QStringLiteral("CmdTRPipe"))), &QPushButton::clicked,
        pane, [this] { CmdTRPipe_Click(); });
    // The two bound buttons share one method and differ in the box name they pass, which decides
    // both where the placeholder goes and which bound is stored. The returned string is not used
    // here.
    QObject::connect(&PaneWidget_As<QPushButton>(mPane.control(QStringLiteral("CmdMinPipe"))), &QPushButton::clicked,
        pane, [this] { GetPlaceHolder(QStringLiteral("TRMinNum")); });
    QObject::connect(&PaneWidget_As<QPushButton>(mPane.control(QStringLiteral("CmdMaxPipe"))), &QPushButton::clicked,
        pane, [this] { GetPlaceHolder(QStringLiteral("TRMaxNum")); });
}

void FillInTabHandlers::TRType_Click()
{
    // With no choice selected, position 0, there is no row to edit. The loading test keeps a
    // refill of the controls from being stored as if the user had made it.
    if (mPane.IsLoading || mPane.CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRType_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        // A row carries two values: the user-role data and the visible text in column 0. Both go
        // to the type change.
        if (QTreeWidgetItem* row = PaneWidget_As<QTreeWidget>(mPane.control(QStringLiteral("TRType"))).currentItem())
            FieldBounds_ChangeType(
                *field, *mPane.CurrentQuestionnaire, row->data(0, Qt::UserRole).toString(), row->text(0));
        {
            // The extra braces end the loading state before the questionnaire is marked changed.
            // The view is shown again because the other controls depend on the type. The pane
            // pointers can be dereferenced here because editedField has already thrown if either
            // was null.
            QuestionPropertyPane::Loading loading(mPane);
            mPane.CurrentQuestionPane->SetItemView(
                mPane, *mPane.CurrentQuestionnaire, mPane.CurrentChoice, mPane.CurrentFillIn);
            mPane.showOutline(QStringLiteral("TRType"));
        }
        markChanged(*mPane.CurrentQuestionnaire, mPane.host());
    });
}

void FillInTabHandlers::TRAlignment_Click()
{
    if (mPane.IsLoading || mPane.CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRAlignment_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        FieldBounds_SetAlignment(
            *field, PaneWidget_As<QComboBox>(mPane.control(QStringLiteral("TRAlignment"))).currentText());
        markChanged(*mPane.CurrentQuestionnaire, mPane.host());
    });
}

void FillInTabHandlers::TRPreselectedText_Change()
{
    if (mPane.IsLoading || mPane.CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRPreselectedText_Change"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        FieldBounds_SetPreselection(
            *field, PaneWidget_As<QLineEdit>(mPane.control(QStringLiteral("TRPreselectedText"))).text());
        markChanged(*mPane.CurrentQuestionnaire, mPane.host());
    });
}

void FillInTabHandlers::TRRequiredCheckbox_Click()
{
    if (mPane.IsLoading || mPane.CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRRequiredCheckbox_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        // Comparing with Qt::Checked makes a partially checked box count as not required.
        FieldBounds_SetRequired(*field,
            PaneWidget_As<QCheckBox>(mPane.control(QStringLiteral("TRRequiredCheckbox"))).checkState() == Qt::Checked);
        markChanged(*mPane.CurrentQuestionnaire, mPane.host());
    });
}

void FillInTabHandlers::TRMinNum_Change()
{
    boundChanged(false);
}

void FillInTabHandlers::TRMaxNum_Change()
{
    boundChanged(true);
}

// Shared by both bound boxes and by GetPlaceHolder, which calls it after filling a box in code.
// The flag picks the edited box, the opposite box and the name a failure is reported under: false
// edits TRMinNum, reads TRMaxNum for comparison and reports as TRMinNum_Change.
void FillInTabHandlers::boundChanged(bool maximum)
{
    if (mPane.IsLoading || mPane.CurrentChoice == 0)
        return;
    guarded(maximum ? QStringLiteral("TRMaxNum_Change") : QStringLiteral("TRMinNum_Change"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        auto& box = PaneWidget_As<QLineEdit>(
            mPane.control(maximum ? QStringLiteral("TRMaxNum") : QStringLiteral("TRMinNum")));
        const auto& other = PaneWidget_As<QLineEdit>(
            mPane.control(maximum ? QStringLiteral("TRMinNum") : QStringLiteral("TRMaxNum")));
        // The text of both boxes goes in, so the edited bound can be judged against the other as
        // it stands on screen. The result says whether the text had to be replaced, what to show
        // instead, and a colour for each box.
        const FieldBoundsEdit edit = FieldBounds_Apply(*field, maximum, box.text(), other.text());
        if (edit.forced) {
            // The forced text is what was stored; putting it into the box stores nothing more.
            const QSignalBlocker quiet(&box);
            // The blocker lives until the end of this block, so the box is silent just for this
            // one change and reports the user's next keystroke as usual.
            box.setText(edit.shown);
        }
        // Both colours are set whichever box was edited, because a change to one bound can alter
        // the colour of the other. If the minimum was marked against the old maximum, a new
        // maximum can clear that mark.
        mPane.setTextColor(QStringLiteral("TRMinNum"), edit.colors.minimum);
        mPane.setTextColor(QStringLiteral("TRMaxNum"), edit.colors.maximum);
        markChanged(*mPane.CurrentQuestionnaire, mPane.host());
    });
}

// Puts a placeholder the user picks into the named bound box and stores it. The early returns
// leave the lambda, not the method, and the result is an empty string in every case: the effect is
// in the box and the field, not in the return value.
QString FillInTabHandlers::GetPlaceHolder(const QString& box)
{
    guarded(QStringLiteral("GetPlaceHolder"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(mPane);
        // The kind is tested before the placeholders are collected, so for any other kind of field
        // the user sees this message and no list.
        if (FieldBounds_Kind(*field) != FieldKind::Numeric) {
            mPane.prompts().message(
                { QStringLiteral("Input Type must be numeric"), appEnv().productNameLong(), PromptIcon::Warning });
            return;
        }
        // Candidates are worked out from the current question's heading and choice position, so
        // the list can differ from one row to the next.
        const QStringList found = FieldBounds_Placeholders(*mPane.CurrentQuestionnaire,
            currentQuestion(mPane).Heading(), mPane.CurrentChoice, appData().IsDOZedoridRDC);
        if (found.isEmpty()) {
            mPane.prompts().message({ QStringLiteral("No Valid Topics Available for Piping"), QString() });
            return;
        }
        CoreCollection choices;
        for (const QString& placeholder : found)
            choices.Add(placeholder);
        const QString chosen = ListDialog::GetChoiceString(
            mPane.prompts(), choices, 19, QStringLiteral("Insert Placeholder for Piped Answer"), QString(), false);
        // An empty answer from the list leaves the box and the stored bound untouched.
        if (chosen.isEmpty())
            return;
        PaneWidget_As<QLineEdit>(mPane.control(box)).setText(chosen);
        // setText does not raise textEdited, so the bound is stored by this direct call. It has to
        // follow setText because boundChanged reads the box. For TRMinNum the comparison is false
        // and the minimum is stored. boundChanged has its own guarded call, so a failure there is
        // reported under the bound's name.
        boundChanged(box == QLatin1String("TRMaxNum"));
    });
    return QString();
}

void FillInTabHandlers::CmdTRPipe_Click()
{
    guarded(QStringLiteral("CmdTRPipe_Click"), [&] {
        // Tested here because the properties are read before any call to currentQuestion, which
        // would otherwise catch a missing questionnaire.
        if (!mPane.CurrentQuestionnaire)
            return;
        const WebProperties& properties = *mPane.CurrentQuestionnaire->Properties();
        // Both conditions must hold: a Master Panel survey that does not store to a table gets the
        // same message as a survey of another type.
        if (properties.SurveyType != WebProperties::SurveyMasterPanel || !properties.StoreToTable) {
            mPane.prompts().message({ QStringLiteral("This feature is only available with Master Panel Surveys."),
                appEnv().productNameLong(), PromptIcon::Information });
            return;
        }
        IDesignerHost* designer = mPane.host();
        // Without a designer the name stays empty, so that case and an empty reply from the prompt
        // leave by the same return, with the preselected text unchanged.
        const QString panelField = designer ? designer->QD_PromptPipedPanelField() : QString();
        if (panelField.isEmpty())
            return;
        // The field name is wrapped as a placeholder: a reply of Age becomes %MPT_Age%. It
        // replaces the whole text of the box rather than being inserted at the cursor.
        PaneWidget_As<QLineEdit>(mPane.control(QStringLiteral("TRPreselectedText")))
            .setText(QStringLiteral("%MPT_") + panelField + u'%');
        // Text set in code does not raise textEdited, so the handler is called to store it. It
        // reads the box, so it must come after setText, and its own checks for loading and choice
        // 0 still apply.
        TRPreselectedText_Change();
    });
}
