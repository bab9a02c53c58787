// An invitation file: read, written and read again. What was read must write a file that reads
// back as the same invitation (a master panel's list keeps only its ids, so its list is compared
// from the first save on), and the file read from its save must save the same bytes.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/SurveyInvite.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameList(SurveyInvite& a, SurveyInvite& b)
{
    VlmTable& x = a.InviteList();
    VlmTable& y = b.InviteList();
    if (x.Rows() != y.Rows() || x.Columns() != y.Columns())
        return false;
    for (int32_t row = 0; row < x.Rows(); ++row)
        for (int32_t column = 0; column < x.Columns(); ++column)
            if (x.Cell(row, column) != y.Cell(row, column))
                return false;
    return true;
}

bool sameFields(const SurveyInvite& a, const SurveyInvite& b)
{
    return a.Subject == b.Subject && a.Message == b.Message && a.AOLMessage == b.AOLMessage && a.URL == b.URL
        && a.Language == b.Language && a.Version == b.Version && a.TableName == b.TableName
        && a.DataSource == b.DataSource && a.UsesPassword == b.UsesPassword && a.PendingStatuses == b.PendingStatuses;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedPrompter quiet; // no user: what the reading and a failing save tell goes to nobody
    SurveyInvite read;
    try {
        if (!read.XmlLoad(quiet, fuzz::writeInput(data, size, QStringLiteral("input.inv"))))
            return 0;
    } catch (const AppError&) {
        // A value that cannot be read: the window reports it and opens nothing.
        return 0;
    }
    const QDir root(fuzz::root());
    const QString saved = root.filePath(QStringLiteral("saved.inv"));
    fuzz::require(read.XmlSave(quiet, saved), "an invitation that was read can be saved");
    SurveyInvite again;
    fuzz::require(again.XmlLoad(quiet, saved), "a saved invitation reads again");
    fuzz::require(sameFields(read, again), "a saved invitation reads back with the same fields");
    if (read.DataSource != SurveyInvite::MasterPanel)
        fuzz::require(sameList(read, again), "a saved invitation reads back with the same list");
    const QString savedAgain = root.filePath(QStringLiteral("saved-again.inv"));
    fuzz::require(again.XmlSave(quiet, savedAgain), "an invitation read from its save can be saved");
    fuzz::requireSameBytes(
        fileBytes(saved), fileBytes(savedAgain), "an invitation read from its save saves the same bytes");
    SurveyInvite third;
    fuzz::require(third.XmlLoad(quiet, savedAgain), "an invitation saved twice reads again");
    fuzz::require(sameList(again, third), "the list read from a save reads back the same");
    return 0;
}
