/*
 * Turns a questionnaire into slide markup, partly by asking each question object to add its own
 * slides and partly, for gap analyses, by writing the markup here. Banner text is parsed once by
 * ResRpt_ParseBanners into a collection of column items, which is then handed to AddBannerSlide of
 * one question or of the whole questionnaire. A gap slide passes through three steps:
 * ResRpt_GenGapSlides builds a template with placeholders, Gap_PopulateXML inserts the rows from
 * GapGenTable, and ResRpt_AddSlide fills the placeholders and cuts the result into slides. No
 * state is kept between calls; results go to the caller's collections or are returned.
 */
#include "reports/ReportSlideGenerators.h"

#include "answers/SlideMarkup.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestion.h"
#include "model/ITableElement.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/MatrixText.h"
#include "textlib/Ser_Series.h"
#include "textlib/StrList.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"

#include <functional>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text placed by a template: usable as element text and inside a double-quoted attribute.
QString placed(const QString& text)
{
    // One pass over the source characters keeps the ampersands written here from being encoded
    // again, which a chain of whole-string replacements in the wrong order would do. The input
    // must be plain text: a reference already in it has its ampersand encoded a second time.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c == u'"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// The cells of a banner definition's line; an empty line has none.
QStringList cellsOf(const QString& line)
{
    // Splitting an empty string would give one empty cell, so without this test a blank line would
    // pass as a valid line of a one-column definition instead of being refused by cellAt.
    return line.isEmpty() ? QStringList() : line.split(u'\t');
}

// Refuses a short line rather than reading the absent cell as blank. The result refers into the
// list, so the list must outlive it. The line number counts from 1 and serves only the message.
const QString& cellAt(const QStringList& cells, qsizetype column, qsizetype line)
{
    if (column >= cells.size())
        throw AppError(9,
            QStringLiteral("Line %1 of the banner definition has fewer cells than its first line has columns.")
                .arg(line));
    return cells.at(column);
}

// Shared frame of the two banner procedures: the parse comes first, and the callback runs only
// with at least one column. A parse that fails is reported under ResRpt_ParseBanners and then
// again under the calling procedure's name, because the missing collection raises a second error
// here.
void bannerSlides(
    const QString& procedure, const QString& bannerText, const std::function<void(const CoreCollection&)>& add)
{
    guarded(procedure, [&] {
        const std::optional<CoreCollection> banners = ResRpt_ParseBanners(bannerText);
        if (!banners)
            throw AppError(
                5, QStringLiteral("The banner definition could not be read, so no banner slides were made."));
        // A definition that was readable but left no usable column is no error, so it ends
        // quietly, unlike the missing collection above.
        if (banners->Count() == 0)
            return;
        add(*banners);
    });
}

// The matrix's first two column groups when both are of choose-one answers.
std::optional<std::pair<std::shared_ptr<ITableElement>, std::shared_ptr<ITableElement>>> gapGroups(IQuestion& question)
{
    // The cast doubles as the test for a matrix question; on a pointer it gives null for other
    // kinds instead of throwing.
    auto* matrix = dynamic_cast<IMatrixQuestion*>(&question);
    if (!matrix)
        return std::nullopt;
    const std::shared_ptr<TableElementList> groups = matrix->TableElements();
    if (!groups || groups->Count() < 2)
        return std::nullopt;
    // Items count from 1. Groups after the second are neither checked nor used, so a matrix with
    // more groups still qualifies by its first two.
    std::shared_ptr<ITableElement> first = groups->Item(1);
    std::shared_ptr<ITableElement> second = groups->Item(2);
    if (!first || !second || first->XmlType() != QLatin1String("single")
        || second->XmlType() != QLatin1String("single"))
        return std::nullopt;
    return std::make_pair(std::move(first), std::move(second));
}

QString groupLabel(ITableElement& group)
{
    // The test is made on the plain text, so a category that holds nothing but formatting falls
    // back to the field stem as well.
    const QString category = AuthoredPlainText(group.Category());
    return category.isEmpty() ? group.XmlHeading() : category;
}

} // namespace

// A single guard surrounds the whole walk, so an error thrown by one question ends it and the
// later questions get no banner slide; ResRpt_GenXMLSlides guards each question separately
// instead.
void ResRpt_GenBannerSlides(
    const LastWizardAnswers& wizard, Questionnaire& questionnaire, CoreCollection& slides, const QString& bannerText)
{
    bannerSlides(QStringLiteral("ResRpt_GenBannerSlides"), bannerText, [&](const CoreCollection& banners) {
        for (const auto& entry : *questionnaire.Questions())
            entry.item->AddBannerSlide(wizard, slides, banners);
    });
}

void ResRpt_GenCrosstabSlide(
    const LastWizardAnswers& wizard, IQuestion& question, CoreCollection& slides, const QString& bannerText)
{
    bannerSlides(QStringLiteral("ResRpt_GenCrosstabSlide"), bannerText,
        [&](const CoreCollection& banners) { question.AddBannerSlide(wizard, slides, banners); });
}

std::optional<CoreCollection> ResRpt_ParseBanners(const QString& bannerText)
{
    if (bannerText.isEmpty())
        return std::nullopt;
    // The collection is local to the guarded body, so an error in a late column discards the
    // columns already built: the caller gets the full set or no value.
    return guarded(QStringLiteral("ResRpt_ParseBanners"), std::optional<CoreCollection>(), [&] {
        const QStringList lines = CaretStr_Decode(bannerText).split(kCrLf);
        if (lines.size() < 2)
            throw AppError(9, QStringLiteral("The banner definition needs a line of titles and a line of fields."));
        const QStringList titles = cellsOf(lines.at(0));
        const QStringList fields = cellsOf(lines.at(1));
        std::vector<QStringList> values;
        // The tabs of the title line alone fix the column count; surplus cells on later lines are
        // ignored. An empty title line still counts as one column, so cellAt then reports it as
        // too short.
        const qsizetype columns = lines.at(0).count(u'\t') + 1;
        CoreCollection banners;
        for (qsizetype c = 0; c < columns; ++c) {
            const QString& title = cellAt(titles, c, 1);
            if (title.isEmpty())
                continue;
            if (!lines.at(1).contains(u'\t'))
                continue;
            const QString& field = cellAt(fields, c, 2);
            if (field.isEmpty())
                continue;
            // The answer lines are split once, when the first column with a title and a field
            // needs them, and reused for later columns.
            if (values.empty()) {
                for (qsizetype l = 2; l < lines.size(); ++l)
                    values.push_back(cellsOf(lines.at(l)));
            }
            // With fields Q1 and Q1, a third line of 1 and 2, and a fourth line of 3 and an empty
            // cell, the first column gives Q1=1|3| and the second Q1=2|. Each answer carries its
            // own closing bar, including the last.
            QString filter = field + u'=';
            for (size_t l = 0; l < values.size(); ++l) {
                const QString& cell = cellAt(values[l], c, qsizetype(l) + 3);
                if (!cell.isEmpty())
                    filter += cell + u'|';
            }
            // An appended answer always leaves a bar at the end, so a closing equals sign means
            // that no answer was found.
            if (filter.endsWith(u'='))
                continue;
            banners.Add(slideAttribute(filter) + u'>' + slideText(title));
        }
        return std::optional<CoreCollection>(std::move(banners));
    });
}

void ResRpt_GenXMLSlides(const LastWizardAnswers& wizard, CoreCollection& slides, Questionnaire& questionnaire,
    bool titleFlag, bool verbatimsFlag)
{
    guarded(QStringLiteral("ResRpt_GenXMLSlides"), [&] {
        // The inner guard confines a failure to its question; the outer one catches a failure to
        // obtain or walk the question list itself.
        for (const auto& entry : *questionnaire.Questions())
            guarded(QStringLiteral("ResRpt_GenXMLSlides"),
                [&] { entry.item->AddSlide(wizard, slides, titleFlag, verbatimsFlag); });
    });
}

void ResRpt_AddSlide(StrList& slideList, const QString& slideTemplate, const QString& heading,
    const QString& questionText, bool textAsTitle, const std::optional<QString>& choiceText)
{
    const QString name = QStringLiteral("ResRpt_AddSlide");
    if (slideTemplate.isEmpty()) {
        Debug_ConditionFailure(name);
        return;
    }
    guarded(name, [&] {
        QString text = String_PadCRLFTB(questionText);
        // Quotes become apostrophes before encoding, so a quote reference in the filled slide can
        // come only from the heading or the choice text, not from the question text.
        text.replace(u'"', u'\'');
        const QString title = textAsTitle ? text : QStringLiteral("Question ") + heading;
        QString filled = slideTemplate;
        filled.replace(QLatin1String("_QstTitle"), placed(title));
        filled.replace(QLatin1String("_QstHdg"), placed(heading));
        filled.replace(QLatin1String("_QstTxt"), placed(text));
        if (choiceText)
            filled.replace(QLatin1String("_ChoTxt"), placed(*choiceText));

        // Encoding has turned the angle brackets of the placed texts into references, so a title,
        // heading or choice text that spells out a slide mark cannot cause a cut here.
        const QString mark = QStringLiteral("<slide>");
        qsizetype start = filled.indexOf(mark, 0, Qt::CaseInsensitive);
        while (start >= 0) {
            const qsizetype body = start + mark.size();
            const qsizetype next = filled.indexOf(mark, body, Qt::CaseInsensitive);
            // A length of -1 takes the rest of the text for the last slide. For x, a mark, A, a
            // mark in capitals and B, the x is dropped and two slides are added, holding A and B,
            // both opened with the lower-case mark.
            slideList.append(mark + filled.mid(body, next < 0 ? -1 : next - body));
            start = next;
        }
    });
}

CoreCollection ResRpt_QuestionListForWizard(Questionnaire& questionnaire, const QString& types, int32_t limit)
{
    CoreCollection lines;
    guarded(QStringLiteral("ResRpt_QuestionListForWizard"), [&] {
        for (const auto& entry : *questionnaire.Questions()) {
            IQuestion& question = *entry.item;
            if (!Ser_Present(types, question.XMLType()))
                continue;
            if (limit > 0) {
                // A question without a choice collection passes the limit, since there is nothing
                // to count.
                const std::shared_ptr<ChoiceCollection> choices = question.Choices();
                if (choices && choices->Count() > limit)
                    continue;
            }
            QString text = question.DisplayText();
            // The pair is replaced before the single characters so that one line break gives one
            // blank, not two.
            text.replace(kCrLf, QStringLiteral(" "));
            text.replace(u'\r', u' ');
            text.replace(u'\n', u' ');
            lines.Add(QStringLiteral("C:") + question.XmlHeading() + QStringLiteral(": ") + text);
        }
    });
    return lines;
}

void ResRpt_GenGapSlides(Questionnaire& questionnaire, StrList& slideList, int32_t kind)
{
    guarded(QStringLiteral("ResRpt_GenGapSlides"), [&] {
        for (const auto& entry : *questionnaire.Questions()) {
            IQuestion& question = *entry.item;
            if (!gapGroups(question))
                continue;
            QString slideTemplate;
            // For kind 1 both conditions hold and the two slides are joined into one template;
            // ResRpt_AddSlide separates them again.
            if (kind == 1 || kind == 2)
                slideTemplate = QStringList { QStringLiteral("<slide>"),
                    QStringLiteral("\t<chart type=\"COLUMNS\" top=\"_QstTitle\" right=\"_QstTxt\">"),
                    QStringLiteral("\t<table title=\"_QstTitle\" heading=\"_QstHdg\" type=\"gap\">"),
                    QStringLiteral("\t</table>"), QStringLiteral("</slide>") }
                                    .join(kCrLf);
            // For kind 3 the template begins with this line break, which does no harm because
            // ResRpt_AddSlide drops what precedes the first slide mark.
            if (kind == 1 || kind == 3)
                slideTemplate += kCrLf
                    + QStringList { QStringLiteral("<slide>"),
                          QStringLiteral("\t<table title=\"_QstTitle\" heading=\"_QstHdg\" type=\"gap\">"),
                          QStringLiteral("\t</table>"), QStringLiteral("</slide>") }
                          .join(kCrLf);
            // The rows go in while the placeholders are still unfilled. A failure here gives an
            // empty template, which ResRpt_AddSlide then reports as a condition failure, and the
            // walk continues with the next question.
            slideTemplate = Gap_PopulateXML(question, slideTemplate);
            ResRpt_AddSlide(slideList, slideTemplate, QStringLiteral("Gap Analysis"),
                QStringLiteral("Question ") + question.Heading() + QStringLiteral(" Gap Analysis"), true);
        }
    });
}

QString Gap_PopulateXML(IQuestion& question, const QString& slideTemplate)
{
    if (slideTemplate.isEmpty())
        return slideTemplate;
    return guarded(QStringLiteral("Gap_PopulateXML"), QString(), [&] {
        StrList tokens;
        XML_Parse(slideTemplate, tokens);
        QString out;
        // Tokens count from 1 and are joined again in their order. The end tag is compared with
        // case, and each match builds the rows anew, so kind 1 calls GapGenTable twice. A failed
        // table gives empty text, and the slide is still made, without rows.
        for (int32_t i = 1; i <= tokens.count(); ++i) {
            if (tokens.at(i) == QLatin1String("</table>"))
                out += GapGenTable(question);
            out += tokens.at(i);
        }
        return out;
    });
}

QString GapGenTable(IQuestion& question)
{
    return guarded(QStringLiteral("GapGenTable"), QString(), [&] {
        const auto groups = gapGroups(question);
        if (!groups)
            throw AppError(5,
                QStringLiteral("Question ") + question.Heading()
                    + QStringLiteral(" has no two column groups of choose-one answers to compare."));
        ITableElement& first = *groups->first;
        ITableElement& second = *groups->second;
        // Each row is written with two apostrophes for a double quote, then turned round whole.
        const auto finished = [](QString row) { return row.replace(QLatin1String("''"), QLatin1String("\"")) + kCrLf; };
        QString rows = finished(QStringLiteral("<tr><th>Topic</th><th stat=avg format=''0.00''>")
            + slideText(groupLabel(first)) + QStringLiteral(" Average</th><th stat=avg format=''0.00''>")
            + slideText(groupLabel(second)) + QStringLiteral(" Average</th></tr>"));
        const QString firstField = first.XmlHeading();
        const QString secondField = second.XmlHeading();
        const std::shared_ptr<CoreCollection> topics = question.Topics();
        // A question without a topic collection yields the header row alone. The topic number,
        // from 1, completes the field name: stem F and topic 2 give F_2, so the numbering must
        // follow the topic order.
        for (int i = 1; topics && i <= topics->Count(); ++i) {
            const QString topic = slideText(AuthoredPlainText(topics->Item(i).toString()));
            const QString n = QString::number(i);
            // Four apostrophes in a row become two double quotes, an empty choice attribute. NA is
            // the cell's text as written here.
            rows += finished(QStringLiteral("<tr><td>") + topic
                + QStringLiteral("</td><td stat=avg choice='''' field=''") + firstField + u'_' + n
                + QStringLiteral("''>NA</td><td stat=avg choice='''' field=''") + secondField + u'_' + n
                + QStringLiteral("''>NA</td></tr>"));
        }
        return rows;
    });
}

QString ResRpt_PaddedHex(int32_t value, int16_t width)
{
    // The unsigned conversion avoids a minus sign: -1 gives FFFFFFFF. The width is a minimum and
    // never shortens: 26 at width 4 gives 001A, while 4096 at width 2 stays 1000.
    const QString digits = QString::number(uint32_t(value), 16).toUpper();
    return width > digits.size() ? digits.rightJustified(width, u'0') : digits;
}
