/*
 * Makes a bundled font usable under a stored family name, through Qt's application-wide font
 * database and substitution table.
 */
#include "richtext/MarksFont.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"

#include <QFont>
#include <QFontDatabase>

bool MarksFont_Register()
{
    return guarded(QStringLiteral("MarksFont_Register"), false, [] {
        // This step and the substitution below both look first, so a repeated call loads no second
        // copy and adds no second substitute.
        if (!QFontDatabase::families().contains(kMarksFamily)) {
            const QString file = HostPaths::installDataDir() + u'/' + kMarksFontFile;
            if (QFontDatabase::addApplicationFont(file) < 0)
                throw AppError(
                    Rt::ErrFileNotFound, QLatin1String("The font file ") + file + QLatin1String(" cannot be read."));
        }
        const QStringList mapped = QFont::substitutes(kStoredMarksFamily);
        if (!mapped.contains(kMarksFamily))
            QFont::insertSubstitution(kStoredMarksFamily, kMarksFamily);
        return true;
    });
}
