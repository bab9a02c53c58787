// The fill-in tab's handlers: the selected row's text field edited in place (input type,
// alignment, preselected text, required flag, bounds) and the piping placeholders offered for
// the bounds and the preselected text.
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

// The control as the kind of widget the handler expects.
template <class W> W& as(QWidget& widget)
{
    auto* w = qobject_cast<W*>(&widget);
    if (!w)
        throw AppError(438, widget.objectName() + QStringLiteral(" does not support this"));
    return *w;
}

// The question of the selected row; AppError when the pane shows none.
IQuestion& currentQuestion(const QuestionPropertyPane& pane)
{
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

void markChanged(Questionnaire& questionnaire, IDesignerHost* designer)
{
    questionnaire.IsDirty = true;
    if (designer)
        designer->UpdateFileMenu();
}

} // namespace

void QuestionPropertyPane::connectFillInTab()
{
    connect(&as<QTreeWidget>(control(QStringLiteral("TRType"))), &QTreeWidget::itemClicked, this,
        [this] { TRType_Click(); });
    connect(&as<QComboBox>(control(QStringLiteral("TRAlignment"))), &QComboBox::activated, this,
        [this] { TRAlignment_Click(); });
    // Only the user's typing raises the text handlers: a text the pane puts into a box itself is
    // stored by the code that puts it there.
    connect(&as<QLineEdit>(control(QStringLiteral("TRPreselectedText"))), &QLineEdit::textEdited, this,
        [this] { TRPreselectedText_Change(); });
    connect(&as<QCheckBox>(control(QStringLiteral("TRRequiredCheckbox"))), &QCheckBox::clicked, this,
        [this] { TRRequiredCheckbox_Click(); });
    connect(&as<QLineEdit>(control(QStringLiteral("TRMinNum"))), &QLineEdit::textEdited, this,
        [this] { TRMinNum_Change(); });
    connect(&as<QLineEdit>(control(QStringLiteral("TRMaxNum"))), &QLineEdit::textEdited, this,
        [this] { TRMaxNum_Change(); });
    connect(&as<QPushButton>(control(QStringLiteral("CmdTRPipe"))), &QPushButton::clicked, this,
        [this] { CmdTRPipe_Click(); });
    connect(&as<QPushButton>(control(QStringLiteral("CmdMinPipe"))), &QPushButton::clicked, this,
        [this] { GetPlaceHolder(QStringLiteral("TRMinNum")); });
    connect(&as<QPushButton>(control(QStringLiteral("CmdMaxPipe"))), &QPushButton::clicked, this,
        [this] { GetPlaceHolder(QStringLiteral("TRMaxNum")); });
}

void QuestionPropertyPane::TRType_Click()
{
    if (IsLoading || CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRType_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        if (QTreeWidgetItem* row = as<QTreeWidget>(control(QStringLiteral("TRType"))).currentItem())
            FieldBounds_ChangeType(*field, *CurrentQuestionnaire, row->data(0, Qt::UserRole).toString(), row->text(0));
        {
            Loading loading(*this);
            CurrentQuestionPane->SetItemView(*this, *CurrentQuestionnaire, CurrentChoice, CurrentFillIn);
            showOutline(QStringLiteral("TRType"));
        }
        markChanged(*CurrentQuestionnaire, host());
    });
}

void QuestionPropertyPane::TRAlignment_Click()
{
    if (IsLoading || CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRAlignment_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        FieldBounds_SetAlignment(*field, as<QComboBox>(control(QStringLiteral("TRAlignment"))).currentText());
        markChanged(*CurrentQuestionnaire, host());
    });
}

void QuestionPropertyPane::TRPreselectedText_Change()
{
    if (IsLoading || CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRPreselectedText_Change"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        FieldBounds_SetPreselection(*field, as<QLineEdit>(control(QStringLiteral("TRPreselectedText"))).text());
        markChanged(*CurrentQuestionnaire, host());
    });
}

void QuestionPropertyPane::TRRequiredCheckbox_Click()
{
    if (IsLoading || CurrentChoice == 0)
        return;
    guarded(QStringLiteral("TRRequiredCheckbox_Click"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        FieldBounds_SetRequired(
            *field, as<QCheckBox>(control(QStringLiteral("TRRequiredCheckbox"))).checkState() == Qt::Checked);
        markChanged(*CurrentQuestionnaire, host());
    });
}

void QuestionPropertyPane::TRMinNum_Change()
{
    boundChanged(false);
}

void QuestionPropertyPane::TRMaxNum_Change()
{
    boundChanged(true);
}

void QuestionPropertyPane::boundChanged(bool maximum)
{
    if (IsLoading || CurrentChoice == 0)
        return;
    guarded(maximum ? QStringLiteral("TRMaxNum_Change") : QStringLiteral("TRMinNum_Change"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        auto& box = as<QLineEdit>(control(maximum ? QStringLiteral("TRMaxNum") : QStringLiteral("TRMinNum")));
        const auto& other = as<QLineEdit>(control(maximum ? QStringLiteral("TRMinNum") : QStringLiteral("TRMaxNum")));
        const FieldBoundsEdit edit = FieldBounds_Apply(*field, maximum, box.text(), other.text());
        if (edit.forced) {
            // The forced text is what was stored; putting it into the box stores nothing more.
            const QSignalBlocker quiet(&box);
            box.setText(edit.shown);
        }
        setTextColor(QStringLiteral("TRMinNum"), edit.colors.minimum);
        setTextColor(QStringLiteral("TRMaxNum"), edit.colors.maximum);
        markChanged(*CurrentQuestionnaire, host());
    });
}

QString QuestionPropertyPane::GetPlaceHolder(const QString& box)
{
    guarded(QStringLiteral("GetPlaceHolder"), [&] {
        const std::shared_ptr<TextResponse> field = editedField(*this);
        if (FieldBounds_Kind(*field) != FieldKind::Numeric) {
            prompts().message(
                { QStringLiteral("Input Type must be numeric"), appEnv().productNameLong(), PromptIcon::Warning });
            return;
        }
        const QStringList found = FieldBounds_Placeholders(
            *CurrentQuestionnaire, currentQuestion(*this).Heading(), CurrentChoice, appData().IsDOZedoridRDC);
        if (found.isEmpty()) {
            prompts().message({ QStringLiteral("No Valid Topics Available for Piping"), QString() });
            return;
        }
        CoreCollection choices;
        for (const QString& placeholder : found)
            choices.Add(placeholder);
        const QString chosen = ListDialog::GetChoiceString(
            prompts(), choices, 19, QStringLiteral("Insert Placeholder for Piped Answer"), QString(), false);
        if (chosen.isEmpty())
            return;
        as<QLineEdit>(control(box)).setText(chosen);
        boundChanged(box == QLatin1String("TRMaxNum"));
    });
    return QString();
}

void QuestionPropertyPane::CmdTRPipe_Click()
{
    guarded(QStringLiteral("CmdTRPipe_Click"), [&] {
        if (!CurrentQuestionnaire)
            return;
        const WebProperties& properties = *CurrentQuestionnaire->Properties();
        if (properties.SurveyType != WebProperties::SurveyMasterPanel || !properties.StoreToTable) {
            prompts().message({ QStringLiteral("This feature is only available with Master Panel Surveys."),
                appEnv().productNameLong(), PromptIcon::Information });
            return;
        }
        IDesignerHost* designer = host();
        const QString panelField = designer ? designer->QD_PromptPipedPanelField() : QString();
        if (panelField.isEmpty())
            return;
        as<QLineEdit>(control(QStringLiteral("TRPreselectedText")))
            .setText(QStringLiteral("%MPT_") + panelField + u'%');
        TRPreselectedText_Change();
    });
}
