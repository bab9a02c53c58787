// Mailing an invitation through another mail program: the wizard asks which mailing is meant and
// the format of the respondent file; the respondents due for that mailing are exported (comma- or
// tab-separated text or a workbook, or no file at all) and their statuses raised as a mailing
// would raise them.
#include "InvitationManager.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "files/fg_SaveAs.h"
#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/gui/Grid.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/core/ThirdPartyExport.h"
#include "platform/CommonDialogs.h"
#include "platform/VLMExcel.h"
#include "wizard/WizardAnswers.h"

#include <QCoreApplication>

namespace {

// Every row shown again when the export ends, however it ends.
struct RowsShownAgain {
    explicit RowsShownAgain(Grid& grid)
        : mGrid(grid)
    {
    }
    ~RowsShownAgain()
    {
        if (!hid)
            return;
        for (int r = 1; r < mGrid.Rows(); ++r)
            mGrid.setRowHidden(r, false);
    }
    RowsShownAgain(const RowsShownAgain&) = delete;
    RowsShownAgain& operator=(const RowsShownAgain&) = delete;
    bool hid = false;

private:
    Grid& mGrid;
};

// The rows of the grid that are shown, as a workbook: the texts as the list shows them, every
// column as text (ids keep their leading zeros). The workbook writer leaves out a grid's column
// 0 as its row headers; in the list it is the status column, so the copy gets an empty one.
bool saveShownRowsAsWorkbook(Prompter& prompts, const GridStore& grid, const QString& fileName)
{
    try {
        GridStore shown;
        int kept = 0;
        for (int r = 0; r < grid.rows(); ++r)
            kept += grid.rowProps(r).hidden ? 0 : 1;
        shown.resize(kept, grid.cols() + 1);
        for (int c = 1; c <= grid.cols(); ++c)
            shown.column(c).dataType = GridColumn::DataTypeString;
        int to = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            if (grid.rowProps(r).hidden)
                continue;
            for (int c = 0; c < grid.cols(); ++c)
                shown.setText(to, c + 1, grid.displayText(r, c));
            ++to;
        }
        VLMExcel excel(prompts);
        if (!excel.Success())
            return false;
        if (!excel.AddSheetVS(shown, QString(), VLMExcel::HiddenRows::Write))
            return false;
        return excel.SaveAs(fileName);
    } catch (const AppError& e) {
        prompts.message(
            { QLatin1String("Error saving ") + fileName + QLatin1String(" to Excel file format.\r\n\r\n") + e.text(),
                QStringLiteral("Excel Save Error"), PromptIcon::Warning, PromptButtons::Ok });
        Debug_Log(e.number(), e.text(), QStringLiteral("Invites.SendThirdParty"));
        return false;
    }
}

} // namespace

void InvitationManager::SendThirdParty()
{
    if (mMailing->pSending) {
        // The rows of the waiting mailing would be hidden and their statuses raised under it.
        mServices.prompter->message(
            { QStringLiteral("Mailing Already in Progress.\r\nPlease wait until previous mailing is complete"),
                QStringLiteral("Survey Invitations"), PromptIcon::Information });
        return;
    }
    Grid& grid = mList->grid();
    RowsShownAgain shownAgain(grid);
    const auto failed = [this] {
        mServices.prompter->message({ QStringLiteral("Error occurred exporting respondents, Please try again."),
            appBranding().ProductNameShort, PromptIcon::Warning });
    };
    try {
        const QString script = ThirdPartyExport::wizardScript(
            mMessage->TXNormal().Text(), mList->ListSource == SurveyInvite::MasterPanel, Invitation.URL);
        const QString scriptFile = appData().RandomFile(QStringLiteral("wzu"));
        if (scriptFile.isEmpty() || !File_Output(scriptFile, script, true))
            return;
        const bool finished = mServices.runWizard(scriptFile, QString());
        if (!finished)
            return;
        const int kind = Wizard_GetAns(QStringLiteral("InviteType"), 2).toInt();
        const int format = Wizard_GetAns(QStringLiteral("FileFormat"), 2).toInt();
        if (kind < 0 || kind > 3 || format < 0 || format > 3)
            return;

        QString fileName;
        if (format != ThirdPartyExport::StatusOnly) {
            const QString extension = ThirdPartyExport::extension(format);
            fileName = Prompt_FileSave(
                *mServices.prompter, QStringLiteral("Export Respondent List"), extension, extension, QString());
            if (fileName.isEmpty())
                return;
            QCoreApplication::processEvents();
        }

        int count = 0;
        shownAgain.hid = true;
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString status
                = mList->StatusColumn < grid.Cols() ? grid.TextMatrix(r, mList->StatusColumn) : QString();
            const bool due = InvitationStatusRules::isDue(status, kind);
            grid.setRowHidden(r, !due);
            if (due)
                ++count;
        }

        bool exported = true;
        if (format == ThirdPartyExport::CommaSeparated || format == ThirdPartyExport::TabSeparated)
            exported = fg_SaveAs(grid.store(), fileName, ThirdPartyExport::separator(format), 0, 0, true);
        else if (format == ThirdPartyExport::Workbook)
            exported = saveShownRowsAsWorkbook(*mServices.prompter, grid.store(), fileName);

        if (exported && mMailing->SendEmail(false, kind)) {
            mServices.prompter->message(
                { CountedText(count, u"Respondent exported and updated.", u"Respondents exported and updated."),
                    QStringLiteral("Invitation Export"), PromptIcon::Information });
            return;
        }
        failed();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Invites.SendThirdParty"));
        failed();
    }
}
