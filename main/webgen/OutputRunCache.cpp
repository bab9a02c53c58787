/*
 * Answers the pages' requests from the innermost living cache, or does the work afresh when there
 * is none. The static functions find that cache through sCurrent, so callers need not pass it
 * along. A result is stored only after the work has succeeded, so a call that throws is tried
 * again next time. The hidden field lines are not looked up by key but grown and cut back as one
 * text.
 */
#include "webgen/OutputRunCache.h"

#include "files/File_ReadWrite.h"
#include "textlib/String_Escape.h"
#include "webgen/ConfirmationPages.h"
#include "webgen/PageFile.h"

OutputRunCache* OutputRunCache::sCurrent = nullptr;

// An inner run starts empty and hides the outer one until its destructor puts that back. Caches
// must therefore end in the reverse order of their creation, as stack objects do.
OutputRunCache::OutputRunCache()
    : mOuter(sCurrent)
{
    sCurrent = this;
}

OutputRunCache::~OutputRunCache()
{
    sCurrent = mOuter;
}

QString OutputRunCache::readFile(Prompter& prompts, const QString& path)
{
    if (!sCurrent)
        return File_Read(prompts, path);
    const auto known = sCurrent->mFiles.constFind(path);
    if (known != sCurrent->mFiles.constEnd())
        return *known;
    const QString text = File_Read(prompts, path);
    sCurrent->mFiles.insert(path, text);
    return text;
}

QString OutputRunCache::readTemplate(Prompter& prompts, const QString& path, const QString& charset)
{
    if (!sCurrent)
        return PageFile_ReadTemplate(prompts, path, charset);
    // The character set is part of the key, so one file read under two character sets gives two
    // entries.
    const QString key = charset + u'\n' + path;
    const auto known = sCurrent->mTemplates.constFind(key);
    if (known != sCurrent->mTemplates.constEnd())
        return *known;
    const QString text = PageFile_ReadTemplate(prompts, path, charset);
    sCurrent->mTemplates.insert(key, text);
    return text;
}

QString OutputRunCache::thankYouPage(
    Prompter& prompts, Questionnaire& questionnaire, const QString& SavePath, bool IsPreview)
{
    if (!sCurrent)
        return ThankYouPage(prompts, questionnaire, SavePath, IsPreview);
    const QString key = (IsPreview ? QStringLiteral("1\n") : QStringLiteral("0\n")) + SavePath;
    const auto known = sCurrent->mThankYou.constFind(key);
    if (known != sCurrent->mThankYou.constEnd())
        return *known;
    const QString value = ThankYouPage(prompts, questionnaire, SavePath, IsPreview);
    sCurrent->mThankYou.insert(key, value);
    return value;
}

namespace {

void appendFieldLine(QString& lines, const QString& field)
{
    // "%" needs no escape: the name is escaped once and used twice.
    const QString name = EscapeHtmlAttribute(field);
    lines += QLatin1String("<input type=\"hidden\" name=\"");
    lines += name;
    lines += QLatin1String("\" value=\"%");
    lines += name;
    lines += QLatin1String("%\" />\r\n");
}

} // namespace

QString OutputRunCache::previousFieldLines(const FieldCatalogue& fields)
{
    if (!sCurrent) {
        QString lines;
        for (const auto& field : fields)
            appendFieldLine(lines, field.key);
        return lines;
    }
    OutputRunCache& run = *sCurrent;
    // The lines made so far hold for the longest run of fields both lists start with.
    qsizetype same = 0;
    const qsizetype known = run.mFieldNames.size();
    for (const auto& field : fields) {
        if (same == known || run.mFieldNames.at(same) != field.key)
            break;
        ++same;
    }
    // After fields A, B, C, a request for A, D matches one field: the lines of B and C are cut off
    // and D's is added below. With no match the text is emptied directly, as back() on an empty
    // vector is undefined.
    if (same < known) {
        run.mFieldNames.resize(same);
        run.mFieldLineEnds.resize(size_t(same));
        run.mFieldLines.truncate(same == 0 ? 0 : run.mFieldLineEnds.back());
    }
    qsizetype position = 0;
    for (const auto& field : fields) {
        if (position++ < same)
            continue;
        appendFieldLine(run.mFieldLines, field.key);
        run.mFieldNames.append(field.key);
        run.mFieldLineEnds.push_back(run.mFieldLines.size());
    }
    // No fields means no line end to look up, and the index count - 1 would be out of range.
    const qsizetype count = fields.Count();
    return count == 0 ? QString() : run.mFieldLines.left(run.mFieldLineEnds.at(size_t(count - 1)));
}
