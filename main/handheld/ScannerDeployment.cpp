/*
 * Takes one deployment from the action word to the message about its outcome. AC_TransferToScanner
 * runs the work inside guarded, and run goes through numbered steps, leaving with Stopped as soon
 * as one of them cannot go on. The panel list built in step 2 feeds the comparison with the
 * deployed panelists, the limit check and the row writes. Step 3 may turn the action into a
 * withdrawal, so the later steps test the action again. Nothing is written to the survey's rows
 * before the transaction of step 5.
 */
#include "handheld/ScannerDeployment.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbTransaction.h"
#include "datastores/DeepSqlConnection.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "handheld/ScannerValidation.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "textlib/VlmTable.h"

#include <QSet>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSend = QStringLiteral("Send");
const QString kPreview = QStringLiteral("Preview");
const QString kDelete = QStringLiteral("Delete");

// Shows the message and nothing more; the caller must still return Stopped itself.
void failed(Prompter& prompter, const QString& text)
{
    prompter.message({ text, QStringLiteral("Transfer Failed"), PromptIcon::Warning });
}

// The connection, closed however the deployment ends.
struct Closing {
    // A reference, so the store must be declared before its Closing: locals are destroyed in
    // reverse order, and the connection is closed while the store still exists.
    DeepSqlConnection& store;
    ~Closing() { store.CloseConnection(); }
};

// The panel list: "all" for panel type 0; else the records of the panelist file that the list
// reader takes, sorted by id. A record whose id is empty is none.
VlmTable panelList(const ACScannerProperties& settings)
{
    VlmTable list;
    // The single cell "all" makes a list of one row, so the checks and writes treat it like one
    // panelist id.
    if (settings.PanelType == 0) {
        list.SetCell(0, 0, QStringLiteral("all"));
        return list;
    }
    const std::unique_ptr<ListBuilderDefinition> definition = ACScannerProperties::PanelListDef();
    const ListRecords records = ReadListFile(settings.PanelistFile, *definition, definition->Seperator);
    // Counts the rows kept, while r counts the records read. With the ids 7, empty and 3, the
    // records 0 and 2 go to rows 0 and 1, leaving no gap, and the sort then puts 3 before 7.
    int32_t row = 0;
    for (int32_t r = 0; r < records.count; ++r) {
        const QString id = records.table.Cell(r, 0);
        if (id.isEmpty())
            continue;
        for (int32_t c = 0; c < records.table.Columns(); ++c)
            list.SetCell(row, c, records.table.Cell(r, c));
        ++row;
    }
    if (row > 1)
        list.Sort(0);
    return list;
}

// The number of panelists in the list: 1 for the list holding "all", 0 when no record had an id.
// Use it instead of Rows(), which would let an empty list pass as one panelist.
int32_t rowsOf(const VlmTable& list)
{
    // An empty table still reports its first row; it holds an id only when it was written.
    return list.Rows() == 1 && list.Cell(0, 0).isEmpty() ? 0 : list.Rows();
}

} // namespace

ScannerDeployment::ScannerDeployment(ScannerDeploymentServices services, Prompter& prompter)
    : mServices(std::move(services))
    , mPrompter(prompter)
{
}

// An error that leaves run, such as an unknown action or missing settings, is turned into Stopped
// here.
ScannerDeployment::Outcome ScannerDeployment::AC_TransferToScanner(Questionnaire& questionnaire, const QString& action)
{
    return guarded(QStringLiteral("frmQstWri_Ex.AC_TransferToScanner"), Outcome::Stopped,
        [&] { return run(questionnaire, action); });
}

// The action is taken by value because step 3 may change it to Delete; the caller's string stays
// as it was.
ScannerDeployment::Outcome ScannerDeployment::run(Questionnaire& questionnaire, QString action)
{
    // The comparison is exact and case-sensitive, so "send" is refused. Past this point the code
    // can treat an action that is neither Send nor Delete as Preview.
    if (action != kSend && action != kPreview && action != kDelete)
        throw AppError(5, QLatin1String("The scanner panel knows no action \"") + action + QLatin1String("\"."));
    const std::shared_ptr<ACScannerProperties> settings = questionnaire.ScannerProperties();
    if (!settings)
        throw AppError(91, QStringLiteral("The questionnaire has no scanner survey settings."));
    // Opens the dialog on the tab where the user can mend the problem: 0 after a failed list
    // check, 2 for an empty panel list. Without the service the deployment just stops.
    const auto openSettings = [&](int tab) {
        if (mServices.settings)
            mServices.settings(questionnaire, tab);
    };

    // 1. The survey, its lists, the login and the panel table.
    if (!mServices.validate || !mServices.validate(questionnaire))
        return Outcome::Stopped;
    if (!settings->ValidateLists(mPrompter)) {
        openSettings(0);
        return Outcome::Stopped;
    }
    // A missing login service gives the same empty descriptor as Cancel, so both stop before a
    // store is made.
    const QString descriptor = mServices.login ? mServices.login() : QString();
    if (descriptor.isEmpty())
        return Outcome::Stopped;
    DeepSqlConnection store(mPrompter, mServices.sqlAsk);
    // Set up before the connection is opened, so CloseConnection also runs when OpenConnection or
    // a later step fails.
    Closing closing { store };
    if (!store.OpenConnection(descriptor))
        return Outcome::Stopped;
    if (!store.AC_CheckPanelTable())
        return Outcome::Stopped;

    // 2. The panel list.
    const VlmTable list = panelList(*settings);
    const int32_t listed = rowsOf(list);
    if (listed == 0) {
        failed(mPrompter, QStringLiteral("No Panelists Selected"));
        openSettings(2);
        return Outcome::Stopped;
    }

    // 3. The checks, reading only. A withdrawal asked for as such skips them and keeps the document
    // row; a Send turned into one rewrites it.
    const bool rewriteDocuments = action != kDelete;
    // The flag holds the action as it was asked for. It is fixed before the question below can set
    // the action to Delete; worked out later, it would be false for a Send turned into a
    // withdrawal and the document row would not be rewritten.
    if (rewriteDocuments) {
        if (store.AC_SurveyDeleted(questionnaire)) {
            failed(mPrompter, QStringLiteral("Survey has already been deployed and set to deleted"));
            return Outcome::Stopped;
        }
        // No value means the read failed and stops the deployment; an empty collection means that
        // nobody has the survey yet.
        const std::optional<CoreCollection> deployed = store.AC_GetDeployedPanelists(questionnaire);
        if (!deployed)
            return Outcome::Stopped;
        QSet<QString> ids;
        for (int32_t row = 0; row < listed; ++row)
            ids.insert(list.Cell(row, 0));
        int32_t inList = 0;
        // The collection counts from 1, the list rows from 0.
        for (int32_t n = 1; n <= deployed->Count(); ++n)
            inList += ids.contains(deployed->Item(n).toString()) ? 1 : 0;
        // With 7 and 9 deployed, a list of 7, 8, 9 holds both and leads to the question; a list of
        // 7, 8 holds one and is refused; a list of 1, 2 holds none and goes on as new panelists.
        // With nobody deployed both counts are 0 and no question is asked.
        if (inList == deployed->Count()) {
            if (inList > 0) {
                if (mPrompter.message({ QStringLiteral("Survey is currently active, Do you wish to Delete?"),
                        appEnv().productNameLong(), PromptIcon::None, PromptButtons::YesNo })
                    != PromptAnswer::Yes)
                    return Outcome::Stopped;
                // From here a Send or Preview runs as a withdrawal: the limit check and the
                // response tables are skipped, and step 5 withdraws the rows.
                action = kDelete;
            }
        } else if (inList > 0) {
            failed(mPrompter,
                QStringLiteral("Panel Lists does not match currently deployed survey.") + kCrLf
                    + QStringLiteral("If this is a new survey, please generate a new survey id"));
            return Outcome::Stopped;
        }
        if (action == kSend) {
            if (!mServices.loadLimits)
                return Outcome::Stopped;
            const std::unique_ptr<ACConfigParams> limits = mServices.loadLimits();
            if (!limits)
                return Outcome::Stopped;
            const QString prefix = ACConfigParams::Prefix(settings->SurveyType);
            // Without a prefix for the survey type the allowed number is 0. A limit that is not a
            // number throws and ends the deployment through guarded.
            const int32_t allowed = prefix.isEmpty() ? 0 : ScannerLimit(*limits, prefix + QLatin1String("NumSurveys"));
            std::optional<AppProgress> counting;
            if (listed >= ScannerDeployment::kProgressFrom)
                counting.emplace(
                    appEnv().productNameLong(), QStringLiteral("Checking the panelists' active surveys..."));
            // Three results: no value for a failed check, an empty text when nobody is over the
            // limit, else the text that is put under the message.
            const std::optional<QString> over
                = store.AC_CheckDeployedCount(list, allowed, counting ? &*counting : nullptr);
            if (!over)
                return Outcome::Stopped;
            if (!over->isEmpty()) {
                failed(mPrompter,
                    QStringLiteral("The following panelists exceed the allowable number of active surveys as "
                                   "specificed by configurable parameters.")
                        + kCrLf + *over);
                return Outcome::Stopped;
            }
        }
    }

    // 4. The response tables of a Send: all there are taken as made, none there are made.
    if (action == kSend) {
        const std::optional<int> present = store.SurveyPartsPresent(questionnaire);
        if (!present)
            return Outcome::Stopped;
        // With 4 present nothing is made and the rows come next, which is what lets a retry
        // succeed. Any smaller number goes to CreateDatabase, which has to tell none from some.
        // This stays outside the transaction below, since a CREATE TABLE would commit it.
        if (*present < 4 && !store.CreateDatabase(questionnaire))
            return Outcome::Stopped;
    }

    // 5. The rows, whole or not at all.
    try {
        // Declared before the transaction, so on an early return the transaction ends first, while
        // the progress window still exists.
        std::optional<AppProgress> writing;
        if (listed >= ScannerDeployment::kProgressFrom)
            writing.emplace(appEnv().productNameLong(), QStringLiteral("Writing the panel rows..."));
        AppProgress* const progress = writing ? &*writing : nullptr;
        DbTransaction rows(store.connection());
        // This return and the ones below leave without commit, so the cleared preview rows come
        // back.
        if (!store.AC_ClearPreviewPanelRecords(questionnaire))
            return Outcome::Stopped;
        if (rewriteDocuments && !store.AC_AddXML(questionnaire))
            return Outcome::Stopped;
        const bool written = action == kDelete
            ? store.AC_DeletePanelRecords(list, questionnaire, progress)
            : store.AC_AddPanelRecords(list, questionnaire, action == kSend ? 0 : 2, progress);
        // Cancel up to here undoes it all.
        if (!written || (progress && progress->cancelled()))
            return Outcome::Stopped;
        rows.commit();
    } catch (const AppError& e) {
        // The transaction has already ended when this runs, because leaving the try block destroys
        // it. Catching the error here gives it the deployment's own heading; other kinds of
        // exception go on to guarded.
        db_ReportError(mPrompter, e.number(), e.text(), QStringLiteral("Error deploying the survey."),
            QStringLiteral("SQLDataConnection.AC_TransferToScanner"));
        return Outcome::Stopped;
    }

    // 6. The outcome.
    const bool deleted = action == kDelete;
    // Reached after the commit alone. A preview is reported as transferred too.
    mPrompter.message(
        { deleted ? QStringLiteral("Survey Successfully Deleted") : QStringLiteral("Survey Successfully Transferred"),
            appEnv().productNameLong(), PromptIcon::None, PromptButtons::Ok });
    return deleted ? Outcome::Deleted : Outcome::Transferred;
}
