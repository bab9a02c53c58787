// Text helpers of the shared collection library: quoting of attribute values, reading HTML
// character references, the server folder of a publish address, counting and cutting out parts of a text.
// Stateless; one global instance.
#pragma once

#include <QString>

class CoreStringUtil {
public:
    // The one instance, for callers that hold the helper as an object; every operation is also
    // reachable as CoreStringUtil::Operation(...).
    static const CoreStringUtil& instance();

    // The text between double quotes. A double quote inside the text stays as it is: an attribute
    // value from a user's text is written with QuotedHtmlAttribute (textlib/String_Escape.h).
    static QString Quote(const QString& text);
    static QString Enquote(const QString& text) { return Quote(text); }

    // Character references back to characters, in one pass (so "&amp;lt;" gives "&lt;"): the
    // named entities amp, lt, gt, quot, apos and nbsp (lower case, as HTML spells them) and the
    // numeric forms &#NNN; and &#xHHH;. A numeric reference from 128 to 159 is read as the
    // Windows-1252 character of that byte, as browsers do. A reference that is unknown, lacks its
    // ";" or names no valid character (0, a surrogate, beyond U+10FFFF) stays as it is.
    // This is also the text conversion that question labels go through before output and that
    // JSFromHTML applies.
    static QString HtmlDecode(const QString& text);

    // The folder path on the server of a publish-location address, always beginning and ending
    // with "/", so that a page file name can be appended: the address's path without query or
    // fragment ("http://host/surveys/s1?x#y" and "https://host/surveys/s1/" give
    // "/surveys/s1/"). An address without a scheme starts with its host unless it starts with
    // "/" ("www.host.com/surveys" gives "/surveys/"); "\" counts as "/". An empty address, or one
    // that names only a host, gives "/".
    static QString ServerFolderPath(const QString& address);

    // How often the part occurs in the text, counting occurrences that do not overlap ("aaaa"
    // holds "aa" twice). An empty part occurs 0 times.
    static int CountOf(const QString& text, const QString& part, bool caseSensitive = true);

    // The text without its characters a + 1 to b (1-based), i.e. the first a characters followed
    // by everything after position b. Bounds outside the text are clamped; b <= a removes nothing.
    static QString RemoveRange(const QString& text, int a, int b);

private:
    CoreStringUtil() = default;
};
