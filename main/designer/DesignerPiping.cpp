// The Insert menu's piping commands: an earlier answer, the chosen or unchosen choices of a
// choose-many question and a panelist's data, each written at the Normal view's caret (over the
// selection) as a placeholder picked from a list. The panel fields are read from the panel
// database at the first use in a window and kept for the window's life.
#include "DesignerPiping.h"

#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "platform/ListDialog.h"

namespace {

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// The picture of the placeholder lists.
constexpr int kPlaceholderPicture = 19;

void information(Prompter& prompts, const QString& text)
{
    prompts.message({ text, appBranding().ProductNameLong, PromptIcon::Information });
}

// The entry chosen from the texts, "" after Cancel.
QString choose(Prompter& prompts, const QStringList& entries, const QString& caption)
{
    CoreCollection list = CoreCollection::fromStringList(entries);
    return ListDialog::GetChoiceString(prompts, list, kPlaceholderPicture, caption, QString(), false);
}

// The text written over the Normal view's selection, the window's handlers deaf to it.
void writeAtCaret(RichText& tx, const QString& text)
{
    const RichTextBracket quiet(tx);
    tx.setSelText(text);
}

// The label form: "LBL" put in before the underscore at `cut`.
QString labelBefore(const QString& field, qsizetype cut)
{
    return QLatin1Char('%') + field.left(cut) + QLatin1String("LBL") + field.mid(cut) + QLatin1Char('%');
}

} // namespace

QStringList DesignerStandardPanelFields()
{
    return { QStringLiteral("EMAIL"), QStringLiteral("FIRST_NAME"), QStringLiteral("LAST_NAME"),
        QStringLiteral("PHONE") };
}

QString DesignerPanelPlaceholder(const QString& panelField)
{
    return QLatin1String("%MPT_") + panelField + QLatin1Char('%');
}

QString DesignerPipedAnswerPlaceholder(const QString& field, const QString& xmlType, const QString& fieldType)
{
    const bool single = xmlType == QLatin1String("single");
    const bool multiple = xmlType == QLatin1String("multiple");
    if (!(single || multiple) || fieldType != QLatin1String("N"))
        return QLatin1Char('%') + field + QLatin1Char('%');
    switch (field.count(u'_')) {
    case 0:
        return QLatin1Char('%') + field + QLatin1String("LBL%");
    case 1:
        return labelBefore(field, field.indexOf(u'_'));
    case 2:
        return single ? QLatin1Char('%') + field + QLatin1String("LBL%") : labelBefore(field, field.lastIndexOf(u'_'));
    default:
        return QString();
    }
}

QString DesignerPipedChoicesPlaceholder(const QString& xmlHeading, bool selected)
{
    return (selected ? QLatin1String("%") : QLatin1String("%!")) + xmlHeading + QLatin1Char('%');
}

void QuestionnaireDesigner::QD_InsertPipedPanelField()
{
    const QString field = QD_PromptPipedPanelField();
    if (!field.isEmpty())
        writeAtCaret(mTXNormal, DesignerPanelPlaceholder(field));
}

QString QuestionnaireDesigner::QD_PromptPipedPanelField()
{
    return guarded(procedure("QD_PromptPipedPanelField"), QString(), [&] {
        if (!mPanelFields) {
            const DesignerServices& services = this->services();
            // The connection first: a version without the panel database says so before it asks
            // for a login. It lives as long as the reading; the fields are kept, not the database.
            const std::unique_ptr<DesignerPanelConnection> panel = services.panelConnection();
            if (!panel)
                return QString();
            const QString descriptor = services.panelLogin();
            if (descriptor.isEmpty())
                return QString();
            if (!panel->OpenConnection(descriptor)) {
                App_RestoreCursor();
                return QString();
            }
            QStringList fields = DesignerStandardPanelFields();
            for (const QString& custom : panel->CustomFields()) {
                // A nameless row would write a placeholder that names nothing.
                if (!custom.isEmpty())
                    fields << custom;
            }
            mPanelFields = fields;
        }
        return choose(prompts(), *mPanelFields, QStringLiteral("Insert Placeholder for Panelist Data"));
    });
}

void QuestionnaireDesigner::QD_InsertPipedAnswer()
{
    guarded(procedure("QD_InsertPipedAnswer"), [&] {
        QD_Parse();
        const std::shared_ptr<FieldCatalogue> fieldData = mQuestionnaire ? mQuestionnaire->FieldData() : nullptr;
        QStringList fields;
        for (int i = 1; fieldData && i <= fieldData->Count(); ++i)
            fields << fieldData->key(i);
        if (fields.isEmpty()) {
            information(prompts(), QStringLiteral("No Questions Found"));
            return;
        }
        const QString field = choose(prompts(), fields, QStringLiteral("Insert Placeholder for Piped Answer"));
        if (field.isEmpty())
            return;
        const RichTextBracket quiet(mTXNormal);
        const std::shared_ptr<IDataView> data = fieldData->find(field);
        const QString placeholder = DesignerPipedAnswerPlaceholder(
            field, mQuestionnaire->GetXmlTypeFromHeading(field), data ? data->FieldType() : QString());
        if (!placeholder.isEmpty())
            mTXNormal.setSelText(placeholder);
    });
}

void QuestionnaireDesigner::QD_InsertPipedChoices(bool Selected)
{
    guarded(procedure("QD_InsertPipedChoices"), [&] {
        QD_Parse();
        QStringList entries;
        if (mQuestionnaire) {
            const std::shared_ptr<QuestionList>& questions = mQuestionnaire->Questions();
            for (int i = 1; questions && i <= questions->Count(); ++i) {
                const std::shared_ptr<IQuestion>& question = questions->Item(i);
                if (question && question->XMLType() == QLatin1String("multiple"))
                    entries << DesignerPipedChoicesPlaceholder(question->XmlHeading(), Selected);
            }
        }
        if (entries.isEmpty()) {
            information(prompts(), QStringLiteral("There are no choose many questions present."));
            return;
        }
        const QString entry = choose(prompts(), entries, QStringLiteral("Insert Placeholder for Piped Choices"));
        if (!entry.isEmpty())
            writeAtCaret(mTXNormal, entry);
    });
}
