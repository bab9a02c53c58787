/*
 * Scans rich text with two fixed patterns, one for tags of local images and one for piped-answer
 * placeholders. The image scan writes straight into the caller's collections as it goes, while the
 * placeholder scan gathers positions in a local collection and returns them joined. Neither
 * changes the text, and they share no state.
 */
#include "model/HandheldHarvest.h"

#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "model/HandheldFormIndex.h"

#include <QRegularExpression>

void DuduviDuzirHarvestImages(const QString& text, CoreCollection& Images, CoreCollection& FileNames)
{
    guarded(QStringLiteral("DuduviDuzirHarvestImages"), [&] {
        // Source and alternative text in this order; "file:///" takes the root's "/" with it.
        static const QRegularExpression imageTag(
            QStringLiteral("(<img src=\")(file:///)([^\"]*)(\" alt=\")([^\"]*)(\">)"),
            QRegularExpression::CaseInsensitiveOption);
        QRegularExpressionMatchIterator matches = imageTag.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QString path = QLatin1Char('/') + match.captured(3);
            path.replace(QLatin1String("%20"), QLatin1String(" "));
            path.replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (!Images.Exists(path))
                Images.Add(path);
            // Runs for repeated images too, so a picture shown twice gives one path but two names,
            // and the two collections need not line up by position.
            FileNames.Add(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        }
    });
}

QString DuduviDuzirHarvestPipedAnswers(const QString& text, const CoreCollection& QuestionHeadings)
{
    return guarded(QStringLiteral("DuduviDuzirHarvestPipedAnswers"), QString(), [&] {
        static const QRegularExpression placeholder(QStringLiteral("(%)(Q[a-zA-Z0-9_]+)(%|_[0-9]+%)"));
        CoreCollection positions;
        QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
        while (matches.hasNext()) {
            // The greedy name group takes a numeric suffix with it: %Q5LBL_2% captures Q5LBL_2,
            // which becomes Q5_2 here and, if that is no heading, Q5 below.
            QString name = matches.next().captured(2);
            name.remove(QLatin1String("LBL"));
            int position = HandheldFormIndex::PositionIn(QuestionHeadings, name);
            const qsizetype underscore = name.indexOf(QLatin1Char('_'));
            // Position above 2 (1-based): a name has at least "Q" and one character before it.
            if (position == 0 && underscore + 1 > 2)
                position = HandheldFormIndex::PositionIn(QuestionHeadings, name.left(underscore));
            if (position > 0 && !positions.Exists(position))
                positions.Add(position);
        }
        return positions.Join();
    });
}
