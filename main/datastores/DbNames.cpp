/*
 * Turns a table or column name into quoted SQL text in one pass: the kind's length limit feeds the
 * check, and a name that passes is wrapped in the kind's quote marks, while a bad one ends in an
 * exception.
 */
#include "datastores/DbNames.h"

#include "host/AppError.h"
#include "textlib/String_Escape.h"

namespace {

constexpr int kInvalidName = 3125;

// Letters and digits of any script pass, but a character outside the basic plane fails, since each
// half of its surrogate pair is tested alone.
bool nameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

QString quoteAnsi(const QString& name)
{
    return EscapeSqlIdentifier(name, u'"', u'"');
}

QString quoteBracketed(const QString& name)
{
    return EscapeSqlIdentifier(name, u'[', u']');
}

QString quoteMySql(const QString& name)
{
    return EscapeSqlIdentifier(name, u'`', u'`');
}

} // namespace

int db_MaxNameLength(DbKind kind)
{
    switch (kind) {
    case DbKind::Oracle:
    case DbKind::Sybase:
        return 30;
    case DbKind::SqlServer:
    case DbKind::DB2:
        return 128;
    case DbKind::SQLite: // the file stores keep the limit of the Access files they stand for
    case DbKind::MySql:
    case DbKind::Other:
        break;
    }
    return 64;
}

void db_CheckName(DbKind kind, const QString& name)
{
    const int limit = db_MaxNameLength(kind);
    // The empty test must come first, as at(0) needs a character. With Oracle's limit of 30, a
    // 31-letter name fails here and the loop never runs.
    bool valid = !name.isEmpty() && name.size() <= limit && name.at(0).isLetter();
    for (qsizetype i = 1; valid && i < name.size(); ++i)
        valid = nameCharacter(name.at(i));
    if (!valid)
        throw AppError(kInvalidName,
            QLatin1String("The name \"") + name
                + QLatin1String("\" cannot be used for a table or field: a name begins with a letter and holds only "
                                "letters, digits, \"_\" and \"-\", at most ")
                + QString::number(limit) + QLatin1String(" characters."));
}

QString db_QuoteName(DbKind kind, const QString& name)
{
    // Checked before quoting, so no quote mark reaches the quoting functions: "a]b" throws here.
    db_CheckName(kind, name);
    switch (kind) {
    case DbKind::SqlServer:
    case DbKind::Sybase:
        return quoteBracketed(name);
    case DbKind::MySql:
        return quoteMySql(name);
    case DbKind::SQLite:
    case DbKind::Oracle:
    case DbKind::DB2:
    case DbKind::Other:
        break;
    }
    return quoteAnsi(name);
}
