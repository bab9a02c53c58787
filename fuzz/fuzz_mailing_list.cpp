// A mailing list read from delimited text into the invitation's own list, added and then used to
// exclude, with the mapping the dialog proposes. Every row keeps the list's columns, an import
// adds at most one row per line, and excluding by the same file adds none.
#include "FuzzSupport.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/InvitationLists.h"
#include "invitations/core/MailingListImport.h"

namespace {

GridStore ownList()
{
    GridStore list;
    const QStringList headers = Invite_OwnListHeaders();
    list.resize(1, int(headers.size()));
    list.setFixedRows(1);
    list.setRowTexts(0, 0, headers);
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    ScriptedPrompter quiet; // no user: every message is answered at once, a list's first item chosen
    qsizetype lines = bytes.count('\n') + 1;
    for (const bool tabs : { false, true }) {
        GridStore list = ownList();
        QHash<QString, int> columns;
        for (int c = 0; c < list.cols(); ++c)
            columns.insert(list.text(0, c), c);
        MailingListImportServices services;
        services.mapFields = [](const QStringList& from, const QStringList& to) {
            return std::optional<FieldMapping>(MappedFields(to, AutoMapFields(from, to)));
        };
        MailingListImport import(quiet, list, columns, services);
        import.AddTextBytes(bytes, QStringLiteral("list.csv"), tabs, false);
        fuzz::require(list.cols() == Invite_OwnListHeaders().size(), "the list keeps its columns");
        fuzz::require(list.rows() <= lines, "at most one row per line");
        const int added = list.rows() - 1;
        // Excluding by the first mapped field (the prompter picks the first choice).
        import.AddTextBytes(bytes, QStringLiteral("list.csv"), tabs, true);
        fuzz::require(list.rows() <= 1 + added, "exclusion adds no row");
    }
    return 0;
}
