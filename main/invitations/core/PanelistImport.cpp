#include "invitations/core/PanelistImport.h"

#include "datastores/DbConnection.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "invitations/panel/PanelConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>

const QLatin1String kPanelistImportTitle("Import to Invites");

namespace {

enum FixedColumn { EmailColumn, FirstNameColumn, LastNameColumn, PhoneColumn, FixedCount };

QString plural(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

const QStringList& PanelistImport::fixedFields()
{
    static const QStringList names { QStringLiteral("Email"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
        QStringLiteral("Phone") };
    return names;
}

PanelistImport::PanelistImport(PanelConnection& panel, QStringList panelFields, PanelistImportServices services)
    : mPanel(panel)
    , mPanelFields(std::move(panelFields))
    , mServices(std::move(services))
{
}

QString PanelistImport::clashingField() const
{
    for (qsizetype i = FixedCount; i < mPanelFields.size(); ++i) {
        for (const QString& fixed : fixedFields()) {
            if (mPanelFields.at(i).compare(fixed, Qt::CaseInsensitive) == 0)
                return mPanelFields.at(i);
        }
    }
    return QString();
}

PanelistImportResult PanelistImport::Import(const QString& file)
{
    return read([&](MailingListImport& reader) { reader.Import(file, false); }, file);
}

PanelistImportResult PanelistImport::AddFileSeperated(const QString& file, bool tabSeparated)
{
    return read([&](MailingListImport& reader) { reader.AddFileSeperated(file, tabSeparated, false); }, file);
}

PanelistImportResult PanelistImport::read(const std::function<void(MailingListImport&)>& readInto, const QString& file)
{
    PanelistImportResult result;
    if (mPanelFields.mid(0, FixedCount) != fixedFields()) {
        Debug_Log(kDbErrorNumber, QStringLiteral("The panel's fields do not begin with its fixed fields."),
            QStringLiteral("DatabaseAdminDialog.AddFileSeperated"));
        return result;
    }
    const QString clash = clashingField();
    if (!clash.isEmpty()) {
        Prompt_Message(QStringLiteral("The custom field \"%1\" bears the name of one of the panel's fixed fields, so "
                                      "its values could not be told apart from them. Rename it under Demographic "
                                      "Fields before importing. Nothing was imported.")
                           .arg(clash),
            kPanelistImportTitle, PromptIcon::Warning);
        return result;
    }

    // The records as the reader gives them: row 0 the panel's fields, every further row a record.
    GridStore records;
    records.resize(1, int(mPanelFields.size()));
    records.setRowTexts(0, 0, mPanelFields);
    records.setFixedRows(1);
    QHash<QString, int> columns;
    for (qsizetype i = 0; i < mPanelFields.size(); ++i)
        columns.insert(mPanelFields.at(i), int(i));

    MailingListImport* reader = nullptr;
    MailingListImportServices services;
    services.mapFields = [&](const QStringList& from, const QStringList& to) -> std::optional<FieldMapping> {
        std::optional<FieldMapping> mapping;
        if (mServices.mapFields)
            mapping = mServices.mapFields(from, to);
        result.mapped = mapping.has_value();
        return mapping;
    };
    if (mServices.importWorkbook)
        services.importWorkbook = [&](const QString& workbook, bool) { mServices.importWorkbook(workbook, *reader); };
    MailingListImport import(records, columns, services);
    reader = &import;
    readInto(import);
    store(records, result, file);
    return result;
}

PanelistImportResult PanelistImport::ImportAddresses(const QStringList& addresses)
{
    PanelistImportResult result;
    result.mapped = true;
    GridStore records;
    records.resize(int(addresses.size()) + 1, FixedCount);
    records.setRowTexts(0, 0, fixedFields());
    records.setFixedRows(1);
    for (qsizetype i = 0; i < addresses.size(); ++i)
        records.setText(int(i) + 1, EmailColumn, addresses.at(i).trimmed());
    store(records, result, QStringLiteral("the address book"));
    return result;
}

void PanelistImport::store(const GridStore& records, PanelistImportResult& result, const QString& source)
{
    const int total = records.rows() - 1;
    if (total <= 0)
        return;
    const int columns = std::min(records.cols(), int(mPanelFields.size()));
    std::shared_ptr<DbConnection> connection = mPanel.GetConnection();
    AppProgress progress(QStringLiteral("Importing Panelists"), QStringLiteral("Storing the panelists"));
    int row = 1;
    QString refusedEmail;
    QString groupFailure;
    bool cancelled = false;
    while (row <= total && !result.failed && !cancelled) {
        int inGroup = 0;
        try {
            DbTransaction group(*connection);
            for (; row <= total && inGroup < kGroupSize; ++row) {
                const QString email = records.text(row, EmailColumn);
                if (email.isEmpty()) {
                    ++result.withoutEmail;
                } else {
                    CoreCollection custom;
                    for (int c = FixedCount; c < columns; ++c) {
                        const QString value = records.text(row, c);
                        if (!value.isEmpty())
                            custom.Add(value, mPanelFields.at(c));
                    }
                    if (mPanel.AddPanelistInfo(email, records.text(row, FirstNameColumn),
                            records.text(row, LastNameColumn), records.text(row, PhoneColumn),
                            custom.Count() > 0 ? &custom : nullptr)
                        == 0) {
                        // The store told the user why; the records before this one are kept.
                        result.failed = true;
                        refusedEmail = email;
                        break;
                    }
                    ++inGroup;
                }
                progress.step(row, total);
                if (progress.cancelled()) {
                    cancelled = true;
                    ++row;
                    break;
                }
            }
            group.commit();
            result.stored += inGroup;
        } catch (const AppError& error) {
            // The group's work is gone with its transaction (a cut connection, a refused commit).
            Debug_Log(error.number(), error.text(), QStringLiteral("DatabaseAdminDialog.AddPanelistInfo"));
            result.failed = true;
            groupFailure = error.text();
        }
    }
    progress.hide();
    // Every record with an address that is not in the panel now.
    int withEmail = 0;
    for (int r = 1; r <= total; ++r) {
        if (!records.text(r, EmailColumn).isEmpty())
            ++withEmail;
    }
    result.notStored = withEmail - result.stored;

    QStringList parts;
    if (!groupFailure.isEmpty())
        parts << QStringLiteral("The database lost or refused a group of records: %1").arg(groupFailure);
    else if (!refusedEmail.isEmpty())
        parts
            << QStringLiteral("The import stopped at the record of %1, which the database refused.").arg(refusedEmail);
    else if (cancelled)
        parts << QStringLiteral("The import was cancelled.");
    if (result.notStored > 0)
        parts << QStringLiteral("%1 from %2 are in the panel; %3 not imported.")
                     .arg(plural(result.stored, "record", "records"), QDir::toNativeSeparators(source),
                         plural(result.notStored, "record was", "records were"));
    if (result.withoutEmail > 0)
        parts << QStringLiteral("%1 from %2 had no e-mail address and %3 passed over.")
                     .arg(plural(result.withoutEmail, "record", "records"), QDir::toNativeSeparators(source),
                         QLatin1String(result.withoutEmail == 1 ? "was" : "were"));
    if (!parts.isEmpty())
        Prompt_Message(parts.join(QLatin1String("\n\n")), kPanelistImportTitle,
            result.failed ? PromptIcon::Warning : PromptIcon::Information);
}
