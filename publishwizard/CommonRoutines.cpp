/*
 * Keeps the program's title and error box together with stateless helpers that take file names
 * apart, count text and swap the characters of a stored password.
 */
#include "CommonRoutines.h"

#include "host/Prompter.h"
#include "host/Win1252.h"

#include <algorithm>

namespace CommonRoutines {

const QString kProgramName = QStringLiteral("Sendwright");

void ShowErrorMessage(Prompter& prompts, int32_t number, const QString& text, const QString& procedure)
{
    prompts.message({ QStringLiteral("Error ") + QString::number(number) + QLatin1String(", ") + text
            + QLatin1String(", encountered in ") + procedure + u'.',
        kProgramName, PromptIcon::Critical, PromptButtons::Ok });
}

QString FileNameFromPath(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}

QString UpperCaseExtension(const QString& path)
{
    // Cutting the folders off first keeps a point in a folder name from counting: "a.b/page" gives
    // an empty result, "a.b/page.htm" gives "HTM".
    const QString name = FileNameFromPath(path);
    const qsizetype point = name.lastIndexOf(u'.');
    return point < 0 ? QString() : name.mid(point + 1).toUpper();
}

int16_t CountOccurrences(const QString& text, const QString& sought, bool ignoreCase)
{
    if (sought.isEmpty())
        return 0;
    QString rest = text;
    rest.remove(sought, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return int16_t(std::min<qsizetype>(text.size() - rest.size(), INT16_MAX));
}

QString String_Endecode(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (!Win1252::isEncodable(c))
            continue;
        const int code = Win1252::charCode(c);
        // Subtracting from 287 maps 32 to 255 onto itself (32 becomes 255, 65 becomes 222 and 222
        // becomes 65 again); code 31 would give 256, outside the code page.
        if (code >= 32)
            c = Win1252::fromCode(287 - code);
    }
    return result;
}

} // namespace CommonRoutines
