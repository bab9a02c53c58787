/*
 * Writes the shared lines of handheld question blocks into a text builder while a form index of
 * block keys grows alongside it. openBlock registers a key and resolves the placeholders written
 * so far; the append functions then add a prefixed line only when they have something to list. A
 * block must be opened before its own "%NQ%" is appended, or that placeholder would lead back to
 * the block itself.
 */
#include "questions/HandheldLines.h"

#include "answers/Glossary.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Runtime.h"
#include "model/HandheldFormIndex.h"
#include "model/HandheldHarvest.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

namespace HandheldLines {

Questionnaire& owner(IQuestion& question)
{
    const std::shared_ptr<Questionnaire> questionnaire = question.Parent();
    if (!questionnaire)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The question belongs to no questionnaire."));
    return *questionnaire;
}

QString shownText(const QString& text)
{
    return QString(text).remove(QLatin1String("[image]"), Qt::CaseInsensitive);
}

QString oneLine(QString text)
{
    // The pair goes first: replaced singly, CR LF would give two breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(u'\r', QLatin1String("\\n"));
    text.replace(u'\n', QLatin1String("\\n"));
    return text;
}

void openBlock(CoreStringBuilder& Buffer, CoreCollection& Headings, const QString& key)
{
    // The key is added first, so a full index throws before any placeholder in the builder is
    // changed.
    HandheldFormIndex::AddKey(Headings, key);
    if (Buffer.Length() > 0 && Buffer.Text().contains(nextBlock()))
        Buffer.SetText(QString(Buffer.Text()).replace(nextBlock(), key));
}

void appendPipedLine(CoreStringBuilder& Buffer, const QString& text, const CoreCollection& Headings)
{
    const QString piped = DuduviDuzirHarvestPipedAnswers(text, Headings);
    if (!piped.isEmpty())
        Buffer.AppendLine(QLatin1String("QM:") + piped);
}

void appendGlossaryLine(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const Glossary& glossary, const QString& text)
{
    if (!questionnaire.Properties()->UseGlossary)
        return;
    CoreCollection numbers;
    for (const auto& entry : glossary.MatchingItems(text))
        numbers.Add(entry.item->Index);
    if (numbers.Count() > 0)
        Buffer.AppendLine(QLatin1String("QG:") + numbers.Join());
}

void appendPictureLine(CoreStringBuilder& Buffer, CoreCollection& Images, const QString& tagged)
{
    // names holds this line's pictures only, while Images gathers paths across calls.
    CoreCollection names;
    DuduviDuzirHarvestImages(tagged, Images, names);
    if (names.Count() > 0)
        Buffer.AppendLine(QLatin1String("QI:") + names.Join());
}

} // namespace HandheldLines
