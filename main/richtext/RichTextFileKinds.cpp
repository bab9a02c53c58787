/*
 * Maps an extension to its load format by exact comparison, so "rtf" in lower case or ".RTF" with
 * its point gives none.
 */
#include "RichTextFileKinds.h"

std::optional<RichTextFormat> RichText_FormatOfExtension(const QString& ext)
{
    if (ext == QLatin1String("TXT") || ext == QLatin1String("ASC"))
        return RichTextFormat::PlainText;
    if (ext == QLatin1String("RTF"))
        return RichTextFormat::Rtf;
    if (ext == QLatin1String("WRD"))
        return RichTextFormat::Native;
    if (ext == QLatin1String("DOC"))
        return RichTextFormat::Word;
    return std::nullopt;
}
