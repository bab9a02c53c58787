/*
 * Rewrites a text for display or for generated pages through four independent transforms that work
 * on copies and share no state. Three run their body inside guarded, handing it their name and a
 * fallback: an empty text for the letter mirror, the unchanged input for the other two. The
 * shortening catches failures itself, because its fallback is cut from whatever the work had
 * reached.
 */
#include "textlib/String_Transforms.h"

#include "host/Debug.h"
#include "textlib/Case_Conversions.h"
#include "textlib/TextlibInternal.h"

QString EncryptAddress(const QString& text)
{
    return guarded(QStringLiteral("EncryptAddress"), QString(), [&] {
        QString s = text.toLower();
        for (QChar& c : s) {
            // 219 is the sum of the codes of a (97) and z (122), so b (98) becomes y (121), and a
            // second pass restores the lower-cased text.
            if (c >= u'a' && c <= u'z')
                c = QChar(char16_t(219 - c.unicode()));
        }
        return s;
    });
}

QString String_CapitalizeFilename(const QString& text)
{
    return guarded(QStringLiteral("String_CapitalizeFilename"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_CapitalizeFilename"));
        const qsizetype dot = text.indexOf(u'.');
        if (dot < 0 || dot + 3 >= text.size())
            return text;
        for (int k = 1; k <= 3; ++k) {
            if (!textlib::isAsciiLetter(text.at(dot + k)))
                return text;
        }
        if (dot + 4 < text.size() && text.at(dot + 4) != u' ')
            return text;
        // Without a blank before the full stop lastIndexOf gives -1, so the name starts at 0.
        const qsizetype start = text.lastIndexOf(u' ', dot) + 1;
        const QString display
            = Case_CapitalizeWords(text.mid(start, dot - start)) + u'.' + text.mid(dot + 1, 3).toLower();
        return text.left(start) + display + text.mid(dot + 4);
    });
}

QString String_ConstrainLen(const QString& text, int maximum)
{
    QString s = text;
    try {
        Debug_Assert(maximum > 3, QStringLiteral("String_ConstrainLen"));
        // With maximum 10, a text of 12 keeps 7 characters plus the dots.
        if (s.size() > maximum && maximum >= 3)
            s = s.left(maximum - 3) + QLatin1String("...");
        const QString marker = QStringLiteral(" \\ ");
        // The pair goes first; otherwise CR and LF would each leave a marker.
        s.replace(QLatin1String("\r\n"), marker);
        s.replace(u'\r', marker);
        s.replace(u'\n', marker);
        s.replace(marker + marker, marker);
        return s;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("String_ConstrainLen"));
    } catch (const std::exception& e) {
        Debug_Log(51, QString::fromLocal8Bit(e.what()), QStringLiteral("String_ConstrainLen"));
    }
    // The qMax matters because left() with a negative count returns the whole text.
    return s.left(qMax(maximum, 0));
}

QString String_ChgAllReversible(const QString& text, const QString& first, const QString& second, bool reverse)
{
    return guarded(QStringLiteral("String_ChgAllReversible"), text, [&] {
        Debug_AssertNotEmpty(first, QStringLiteral("String_ChgAllReversible"));
        Debug_AssertNotEmpty(second, QStringLiteral("String_ChgAllReversible"));
        if (text.isEmpty())
            return QString();
        // Reversing restores the input only if it held no second beforehand: with a and b, "ab"
        // becomes "bb", then "aa".
        const QString& from = reverse ? second : first;
        const QString& to = reverse ? first : second;
        // An empty search text would match between every two characters.
        if (from.isEmpty())
            return text;
        QString s = text;
        s.replace(from, to);
        return s;
    });
}
