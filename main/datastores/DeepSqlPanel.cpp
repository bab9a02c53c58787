// The scanner panel administration tables of the one-row-per-answer SQL store.
#include "appenv/ApplicationData.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbValues.h"
#include "datastores/DeepSqlConnection.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "textlib/VlmTable.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// Serves two ends: the line break inside the message boxes, and the pair that lf() looks for in
// the survey documents.
const QString kCrLf = QStringLiteral("\r\n");

// Runs `work`; a failure shows the "Database Error" box with the context, a line break and the
// statement that failed, and gives false.
template <typename F>
bool reported(
    const StoreReports& reports, Prompter& prompts, const char* context, const char* name, QString& statement, F&& work)
{
    // Only AppError is caught here. Cancelled is a type of its own and passes through, so the list
    // procedures need their own catch around this call; without it a Cancel would leave them as an
    // exception.
    try {
        work();
        return true;
    } catch (const AppError& e) {
        // The statement is held by reference and read at the moment of failure. Work that sends
        // several statements must assign each one before running it, or the box would show an
        // earlier one. It is still empty when the work fails before the first assignment.
        db_ReportError(
            prompts, e.number(), e.text(), QLatin1String(context) + kCrLf + statement, reports.procedure(name));
    }
    return false;
}

// Throws instead of giving an empty id, so no statement runs for a survey that cannot be named.
// The callers call it inside the work given to reported(), which turns the throw into the error
// box.
QString surveyId(Questionnaire& questionnaire)
{
    const ScannerServices& scanner = questionnaire.scanner();
    if (!scanner.SurveyID)
        throw AppError(91, QStringLiteral("The scanner survey's id cannot be read by this version of the program."));
    return scanner.SurveyID(questionnaire);
}

// Unlike the survey id, the language may be lacking: without the service the empty text is stored
// and the work goes on.
QString languageCode(Questionnaire& questionnaire)
{
    const ScannerServices& scanner = questionnaire.scanner();
    return scanner.LanguageCode ? scanner.LanguageCode(questionnaire) : QString();
}

// The panel lists go to the server a chunk of rows per statement.
constexpr int32_t kChunk = 500;

// Cancel pressed in the progress window: the work stops and is undone, without a message.
struct Cancelled { };

// Called after each chunk, and in the writing procedures from inside the transaction's work. The
// throw therefore leaves that work before its end, even when Cancel is noticed after the last
// chunk, and the chunks already sent are not kept.
void stepped(AppProgress* progress, int64_t done, int64_t total)
{
    // Without a progress window there is nothing to show and no way to cancel.
    if (!progress)
        return;
    progress->step(done, total);
    if (progress->cancelled())
        throw Cancelled {};
}

// A panelist id as the server compares them (letter case and trailing blanks aside), so that the
// counts by id give what one count per id would.
QString idKey(const QString& id)
{
    // Only blanks at the end are cut, and then the case is folded: "AB12  " and "ab12" both give
    // "ab12", while " ab12" keeps its leading blank and stays a different key.
    qsizetype end = id.size();
    while (end > 0 && id.at(end - 1) == u' ')
        --end;
    return id.left(end).toCaseFolded();
}

// "?, ?" for one value per row, "(?, ?), (?, ?)" for several.
QString placeholders(int perRow, int rows)
{
    // placeholders(1, 3) gives "?, ?, ?" for an IN list, and placeholders(5, 2) gives two groups
    // of five for a VALUES list. Zero rows give an empty text, which no caller here asks for, as
    // the chunk loops do not run for an empty list.
    QString row = QStringLiteral("?");
    for (int n = 1; n < perRow; ++n)
        row += QLatin1String(", ?");
    if (perRow > 1)
        row = QLatin1Char('(') + row + QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int n = 0; n < rows; ++n)
        all.append(row);
    return all.join(QLatin1String(", "));
}

// Takes the text by value, so the caller's copy keeps its line ends. A CR that has no LF after it
// stays as it is.
QString lf(QString text)
{
    return text.replace(kCrLf, QStringLiteral("\n"));
}

} // namespace

// The name comes back unquoted: DoesTableExist takes it in this form, and every statement must
// pass it through quoted() first.
QString DeepSqlConnection::AC_PanelTableName() const
{
    return SchemaName().isEmpty() ? QStringLiteral("ac_panelist_info")
                                  : SchemaName() + QLatin1String(".ac_panelist_info");
}

QString DeepSqlConnection::AC_XmlTableName() const
{
    return SchemaName().isEmpty() ? QStringLiteral("ac_xml") : SchemaName() + QLatin1String(".ac_xml");
}

// Tells the user and creates nothing; AC_CheckAdminTables is the one that offers to make missing
// tables.
bool DeepSqlConnection::AC_CheckPanelTable()
{
    if (DoesTableExist(AC_PanelTableName()))
        return true;
    mPrompts.message({ QStringLiteral("The Vudozera panelist info table does not exist please ensure the database has "
                                      "been properly setup."),
        QStringLiteral("Missing Table"), PromptIcon::Critical });
    return false;
}

bool DeepSqlConnection::AC_SurveyDeleted(Questionnaire& cQuestionnaire)
{
    // Stays false when the read fails, so false means either that no row is withdrawn or that the
    // failure has just been shown.
    bool deleted = false;
    QString statement = QLatin1String("SELECT * FROM ") + quoted(AC_PanelTableName())
        + QLatin1String(" WHERE survey_id = ? AND del_status = 1");
    reported(mReports, mPrompts, "Error checking deletion status.", "AC_SurveyDeleted", statement, [&] {
        DbReader rows = connection().read(statement, { surveyId(cQuestionnaire) });
        // One withdrawn row is enough to count the survey as deleted; the others are not read.
        deleted = rows.next();
    });
    return deleted;
}

std::optional<CoreCollection> DeepSqlConnection::AC_GetPanelists(Questionnaire& cQuestionnaire)
{
    return panelists(cQuestionnaire, false);
}

std::optional<CoreCollection> DeepSqlConnection::AC_GetDeployedPanelists(Questionnaire& cQuestionnaire)
{
    return panelists(cQuestionnaire, true);
}

std::optional<CoreCollection> DeepSqlConnection::panelists(Questionnaire& cQuestionnaire, bool withoutPreviews)
{
    // Filled row by row while reading. After a failure part-way the collection is dropped and no
    // value is returned, so an empty collection means that the survey has no matching rows.
    CoreCollection ids;
    // With the extra condition the deployed (0) and withdrawn (1) rows remain. A row whose
    // del_status is NULL is left out as well, since NULL <> 2 is not true in SQL.
    QString statement = QLatin1String("SELECT panelist_id FROM ") + quoted(AC_PanelTableName())
        + QLatin1String(" WHERE survey_id = ?")
        + (withoutPreviews ? QLatin1String(" AND del_status <> 2") : QLatin1String(""));
    if (!reported(mReports, mPrompts, "Error getting panelists.", "AC_GetPanelists", statement, [&] {
            DbReader rows = connection().read(statement, { surveyId(cQuestionnaire) });
            while (rows.next())
                ids.Add(QVariant(db_ValueText(rows.value(0))));
        }))
        return std::nullopt;
    return ids;
}

std::optional<QString> DeepSqlConnection::AC_CheckDeployedCount(
    const VlmTable& PanelList, int32_t SurveyCount, AppProgress* progress)
{
    QString over;
    QString statement;
    // The try stands outside reported() because Cancelled passes through it; inside, it would have
    // to be told apart from a real failure.
    try {
        if (!reported(mReports, mPrompts, "Error checking deployed counts.", "AC_CheckDeployedCount", statement, [&] {
                // The active surveys of each listed panelist, a chunk of the list per statement;
                // then the list in its order, an id listed twice named twice.
                QHash<QString, int64_t> counts;
                const int32_t rows = PanelList.Rows();
                // Bounds the number of values bound per statement. A list of 1200 rows is asked
                // for as rows 0 to 499, 500 to 999 and 1000 to 1199; the min below cuts the last
                // chunk short. An empty list sends nothing and gives an empty text, not a missing
                // value.
                for (int32_t first = 0; first < rows; first += kChunk) {
                    const int32_t last = std::min(rows, first + kChunk);
                    QVariantList ids;
                    for (int32_t row = first; row < last; ++row)
                        ids.append(PanelList.Cell(row, 0));
                    statement = QLatin1String("SELECT panelist_id, COUNT(*) FROM ") + quoted(AC_PanelTableName())
                        + QLatin1String(" WHERE del_status = 0 AND panelist_id IN (") + placeholders(1, ids.size())
                        + QLatin1String(") GROUP BY panelist_id");
                    DbReader count = connection().readBlocks(statement, ids);
                    while (count.next())
                        counts[idKey(db_ValueText(count.value(0)))] += count.value(1).toLongLong();
                    stepped(progress, last, rows);
                }
                // Runs after every chunk has been counted, so the result follows the order of the
                // list, not the order in which the server returned its groups.
                for (int32_t row = 0; row < rows; ++row) {
                    const QString id = PanelList.Cell(row, 0);
                    // An id without deployed surveys is not in the hash and reads as 0. The limit
                    // itself counts: with SurveyCount 3, a panelist with 3 surveys is named and
                    // one with 2 is not.
                    if (counts.value(idKey(id)) >= SurveyCount)
                        over += id + QLatin1String(", ");
                }
            }))
            return std::nullopt;
    } catch (const Cancelled&) {
        // The same result as a failure, but without a box. The caller must not read it as nobody
        // being over the limit.
        return std::nullopt;
    }
    return over;
}

bool DeepSqlConnection::AC_AddPanelRecords(
    const VlmTable& PanelList, Questionnaire& cQuestionnaire, int32_t StatusCode, AppProgress* progress)
{
    QString statement;
    try {
        return reported(
            mReports, mPrompts, "Error adding panelist to panel table.", "AC_AddPanelRecords", statement, [&] {
                // The survey's values are fetched once, before the transaction, because
                // inTransaction may run its work again after a lost connection. They are then the
                // same in each attempt.
                const QString id = surveyId(cQuestionnaire);
                const QString language = languageCode(cQuestionnaire);
                const ScannerServices& scanner = cQuestionnaire.scanner();
                // A missing service stores survey type 0 and does not stop the transfer.
                const int type = scanner.SurveyType ? scanner.SurveyType(cQuestionnaire) : 0;
                const QString head = QLatin1String("INSERT INTO ") + quoted(AC_PanelTableName())
                    + QLatin1String(" (panelist_id, survey_id, lang_id, del_status, survey_type) VALUES ");
                // The four values in the order of the column list after panelist_id. Column n of a
                // row is same[n - 1], so column 3 reads StatusCode. A change to the column list
                // must be made here and in the many-row form below too.
                const QVariant same[] = { id, language, StatusCode, type };
                // One transaction spans all chunks, so a failure in the third also takes back the
                // first two. A repeated run starts again at row 0, which is why the work keeps no
                // state from one attempt to the next.
                inTransaction([&] {
                    const int32_t count = PanelList.Rows();
                    std::vector<QVariant> ids;
                    for (int32_t first = 0; first < count; first += kChunk) {
                        const int32_t last = std::min(count, first + kChunk);
                        // The chunk's rows as arrays of values in one execution where the
                        // connection takes them (the panelist ids, the rest the same in every
                        // row); else one statement of many rows.
                        ids.clear();
                        for (int32_t row = first; row < last; ++row)
                            ids.emplace_back(PanelList.Cell(row, 0));
                        // The array form binds a statement for one row and takes the values
                        // through the function, so the text has a single group of placeholders
                        // whatever the size of the chunk.
                        statement = head + placeholders(5, 1);
                        if (!connection().executeRows(
                                statement, ids.size(), 5, [&](size_t row, int column) -> const QVariant& {
                                    return column == 0 ? ids[row] : same[column - 1];
                                })) {
                            // The values are laid out row after row to match the groups of
                            // placeholders: a full chunk binds 500 times 5, or 2500 values. The
                            // statement is built anew, since the one above has room for one row
                            // only.
                            QVariantList values;
                            for (const QVariant& panelist : ids)
                                values << panelist << id << language << StatusCode << type;
                            statement = head + placeholders(5, last - first);
                            ExecuteCommand(statement, values);
                        }
                        stepped(progress, last, count);
                    }
                });
            });
    } catch (const Cancelled&) {
        return false;
    }
}

bool DeepSqlConnection::AC_AddXML(Questionnaire& cQuestionnaire)
{
    QString statement;
    return reported(mReports, mPrompts, "Error adding xml to the table.", "AC_AddXML", statement, [&] {
        const QString id = surveyId(cQuestionnaire);
        const ScannerServices& scanner = cQuestionnaire.scanner();
        // Both services are asked for before anything is written, so a survey that lacks one of
        // them keeps its stored row.
        if (!scanner.AC_SaveXML || !scanner.AC_DeletionXML)
            throw AppError(
                91, QStringLiteral("The scanner documents cannot be written by this version of the program."));
        // The service writes its document to a path, so the text goes through a temporary file and
        // is read back whole.
        const QString path = appData().TempFile(QStringLiteral("ac.xml"));
        if (!scanner.AC_SaveXML(cQuestionnaire, path))
            throw AppError(75, QLatin1String("The scanner survey could not be written to ") + path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(53, QLatin1String("The scanner survey cannot be read from ") + path);
        // Opened without text mode, the file gives its bytes as written, so the line ends are
        // changed here. Both documents are complete before the transaction begins: a failure up to
        // this point leaves the old row alone, and a repeated run stores the same texts.
        const QString survey = lf(QString::fromUtf8(file.readAll()));
        const QString deletion = lf(scanner.AC_DeletionXML(cQuestionnaire));
        // The old row goes only when the new one is in.
        inTransaction([&] {
            statement
                = QLatin1String("DELETE FROM ") + quoted(AC_XmlTableName()) + QLatin1String(" WHERE survey_id = ?");
            ExecuteCommand(statement, { id });
            statement = QLatin1String("INSERT INTO ") + quoted(AC_XmlTableName())
                + QLatin1String(" (survey_id, lang_id, survey_xml, deletion_xml) VALUES (?, ?, ?, ?)");
            ExecuteCommand(statement, { id, languageCode(cQuestionnaire), survey, deletion });
        });
    });
}

bool DeepSqlConnection::AC_ClearPreviewPanelRecords(Questionnaire& cQuestionnaire)
{
    // Limited to the preview rows (2); the survey's deployed and withdrawn rows stay.
    QString statement = QLatin1String("DELETE FROM ") + quoted(AC_PanelTableName())
        + QLatin1String(" WHERE survey_id = ? AND del_status = 2");
    return reported(mReports, mPrompts, "Error adding panelist to panel table.", "AC_ClearPreviewPanelRecords",
        statement, [&] { ExecuteCommand(statement, { surveyId(cQuestionnaire) }); });
}

// Removes no row: the listed panelists' rows are marked as withdrawn and stay in the table, where
// AC_SurveyDeleted then finds them.
bool DeepSqlConnection::AC_DeletePanelRecords(
    const VlmTable& PanelList, Questionnaire& cQuestionnaire, AppProgress* progress)
{
    QString statement;
    try {
        return reported(
            mReports, mPrompts, "Error setting deletion status for panelist.", "AC_DeletePanelRecords", statement, [&] {
                const QVariant id = surveyId(cQuestionnaire);
                inTransaction([&] {
                    const int32_t count = PanelList.Rows();
                    for (int32_t first = 0; first < count; first += kChunk) {
                        const int32_t last = std::min(count, first + kChunk);
                        // The survey id goes first because its placeholder comes before the IN
                        // list. Each chunk needs it again, being a statement of its own.
                        QVariantList values { id };
                        for (int32_t row = first; row < last; ++row)
                            values << PanelList.Cell(row, 0);
                        // There is no condition on the present status, so a listed panelist's
                        // preview row is marked as withdrawn too. An id without a row for this
                        // survey matches nothing.
                        statement = QLatin1String("UPDATE ") + quoted(AC_PanelTableName())
                            + QLatin1String(" SET del_status = 1 WHERE survey_id = ? AND panelist_id IN (")
                            + placeholders(1, last - first) + QLatin1Char(')');
                        ExecuteCommand(statement, values);
                        stepped(progress, last, count);
                    }
                });
            });
    } catch (const Cancelled&) {
        return false;
    }
}

void DeepSqlConnection::AC_FillAdminGrids(GridStore& ManagerGrid, GridStore& PanelGrid, GridStore& XMLGrid)
{
    const std::pair<GridStore*, QString> grids[] = { { &ManagerGrid, SurveyTableManager() },
        { &PanelGrid, AC_PanelTableName() }, { &XMLGrid, AC_XmlTableName() } };
    for (const auto& entry : grids) {
        // Named apart (not a structured binding) so that the statement's function below may use it.
        GridStore* const grid = entry.first;
        QString statement = QLatin1String("SELECT * FROM ") + quoted(entry.second);
        // Each table is read into a grid of its own and moved to the caller's when complete, so a
        // read that fails half-way leaves the shown grid as it was.
        const bool filled = reported(
            mReports, mPrompts, "Error connecting to the admin tables.", "AC_FillAdminGrids", statement, [&] {
                DbReader rows = connection().read(statement);
                // Row 0 the column names, then every row; every column from 0.
                GridStore result;
                // The heading row is set before any row is read, so an empty table still shows its
                // column names.
                result.resize(1, rows.fieldCount());
                for (int f = 0; f < rows.fieldCount(); ++f)
                    result.setText(0, f, rows.fieldName(f));
                while (rows.next()) {
                    const int row = result.rows();
                    result.insertRow(row);
                    for (int f = 0; f < rows.fieldCount(); ++f)
                        result.setText(row, f, db_ValueText(rows.value(f)));
                }
                *grid = std::move(result);
            });
        // Stops at the first failure, which has been shown: grids filled before it keep their new
        // content and the later ones are not touched.
        if (!filled)
            return;
    }
}

bool DeepSqlConnection::AC_CheckAdminTables()
{
    // The order is relied on below, where tables[n] is made by statements[n]; the two arrays must
    // be changed together.
    const QString tables[] = { SurveyTableManager(), AC_PanelTableName(), AC_XmlTableName() };
    bool missing = false;
    // Once one table is found missing the rest are not asked for, so this tells that something is
    // missing but not what.
    for (const QString& table : tables)
        missing = missing || !DoesTableExist(table);
    if (!missing)
        return true;
    if (mPrompts.message({ QLatin1String("Missing one or more admin tables.") + kCrLf
                + QLatin1String("Do you wish to have them created?"),
            QStringLiteral("Database Admin"), PromptIcon::None, PromptButtons::OkCancel })
        != PromptAnswer::Ok)
        return false;
    const QString kind = DbmsKind();
    QString statement;
    return reported(mReports, mPrompts, "Error creating the admin tables.", "AC_CheckAdminTables", statement, [&] {
        const QString s = ShortTextType(kind), i = IntegerType(kind), l = LongTextType(kind);
        // All three texts are built, though the loop runs only those whose table is not there.
        const QString statements[] = { ManagerTableStatement(kind, tables[0]),
            QLatin1String("CREATE TABLE ") + quoted(tables[1]) + QLatin1String(" (panelist_id ") + s
                + QLatin1String(", survey_id ") + s + QLatin1String(", lang_id ") + s + QLatin1String(", del_status ")
                + i + QLatin1String(", survey_type ") + i + QLatin1Char(')'),
            QLatin1String("CREATE TABLE ") + quoted(tables[2]) + QLatin1String(" (survey_id ") + s
                + QLatin1String(", lang_id ") + s + QLatin1String(", survey_xml ") + l
                + QLatin1String(", deletion_xml ") + l + QLatin1Char(')') };
        // Each table is checked again, so existing ones keep their rows. The statements run
        // outside inTransaction: when the second fails, a table made by the first may remain, and
        // a later call then skips it and goes on with the rest.
        for (int n = 0; n < 3; ++n) {
            if (DoesTableExist(tables[n]))
                continue;
            statement = statements[n];
            ExecuteCommand(statement);
        }
    });
}
