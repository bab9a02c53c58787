// The rows of the glossary editor without its window: one row per term (the term, its definition
// and its pictures joined by ";"), read from a glossary file and written back to one through the
// model's Glossary. Loading and saving both keep the order of the rows, which is the file's
// order, so a file read and saved unchanged keeps its terms where they were.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Prompter;

struct GlossaryRow {
    QString term;
    QString definition;
    QString images; // picture paths, each but the last followed by ";"

    bool operator==(const GlossaryRow&) const = default;
};

namespace GlossaryRows {

// The picture list of a row's Images cell: the paths between the ";", blank ones left out.
QStringList splitImages(const QString& cell);
// The paths in order with ";" between them.
QString joinImages(const QStringList& paths);

// The file's terms in file order. An empty path gives no rows. A file that cannot be read (a
// missing file, one that is not XML, one of another kind) has been told to the user by the
// glossary (through `prompts`) and gives no value.
std::optional<QList<GlossaryRow>> load(Prompter& prompts, const QString& path);

// What a save came to: the empty text when the file was written, else why it was not.
struct SaveResult {
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};
// Writes the rows in order as the glossary file, replacing it whole (the old file stays as it
// was when the write fails). A row with an empty term is saved as a term too.
SaveResult save(const QList<GlossaryRow>& rows, const QString& path);

} // namespace GlossaryRows
