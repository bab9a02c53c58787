/*
 * Builds what the property pane shows of a question: its row in the question list, and the
 * destinations it or one of its choices can lead to. The row text is made first and then stored as
 * the last cell of a new row, whose picture, level and colour are set by its index. The
 * destination list is computed apart from the pane, with its fall-back position, and then copied
 * into a combo where the stored destination is selected or, failing that, emptied.
 */
#include "model/PaneViewParts.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/QuestionTypeIcon.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "textlib/HtmlFragment.h"

#include <exception>

namespace {

// The low byte of a row colour is red, so 255 is full red.
constexpr int32_t kRed = 255;
constexpr int32_t kBlack = 0;
// The longest question text a row shows, in characters.
constexpr qsizetype kLongestText = 80;

} // namespace

QString Pane_QuestionRowText(IQuestion& question)
{
    const QString heading = question.Heading();
    QString shown = question.Properties()->Required() ? heading + u'*' : heading;
    QString text = AuthoredPlainText(question.Body()).simplified();
    // A longer text keeps at most 79 characters plus the ellipsis, so it stays within 80; the
    // heading and the ". " are not counted.
    if (text.size() > kLongestText)
        text = text.left(kLongestText - 1).trimmed() + QChar(0x2026);
    if (!text.isEmpty())
        shown += QLatin1String(". ") + text;
    // The row's cells are separated by tabs.
    return shown.replace(u'\t', u' ');
}

void Pane_AddQuestionRow(PaneRowList& HeadingList, IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> properties = question.Properties();
    const QString heading = question.Heading();
    HeadingList.addItem(heading + QStringLiteral("\t0\t0\t") + Pane_QuestionRowText(question));
    const int row = HeadingList.Rows() - 1;
    // The row is already in the list here, so a picture below 1 throws and leaves it there without
    // its outline level and colour.
    HeadingList.setPicture(row, QuestionTypeIcon(question.XMLType(), properties->ACQuestionType));
    HeadingList.setOutline(row, 2);
    HeadingList.setTextColor(row, IsFlaggedHeading(heading) ? kRed : kBlack);
}

PaneDestinations Pane_DestinationList(Questionnaire& questionnaire, IQuestion& question, PaneDestinationKind kind)
{
    PaneDestinations list;
    if (kind == PaneDestinationKind::Choice)
        list.entries.append(QStringLiteral("(None)"));
    const QString loopParent = question.Properties()->ACLoopParent;
    if (!loopParent.isEmpty())
        list.entries.append(loopParent);
    const QString own = question.XmlHeading();
    bool passed = false;
    for (const auto& entry : *questionnaire.Questions()) {
        IQuestion& other = *entry.item;
        // Tested before the question itself is recognised, so the list starts with the one after
        // it.
        if (passed && !other.Properties()->HideQuestion)
            list.entries.append(other.XmlHeading());
        if (other.XmlHeading() == own) {
            // The size is the position the next entry will get. With a loop parent, a question has
            // one entry so far and falls back to 1, the entry after it; a choice has two and also
            // gets 1, the loop parent.
            list.fallback
                = kind == PaneDestinationKind::Choice ? int(list.entries.size()) - 1 : int(list.entries.size());
            passed = true;
        }
    }
    list.entries.append(QStringLiteral("End"));
    return list;
}

void Pane_ShowDestination(IPaneView& pane, const QString& combo, const QString& label, Questionnaire& questionnaire,
    IQuestion& question, QString& destination, PaneDestinationKind kind)
{
    const PaneDestinations list = Pane_DestinationList(questionnaire, question, kind);
    pane.clearList(combo);
    for (const QString& entry : list.entries)
        pane.addEntry(combo, entry);
    bool shown = false;
    try {
        QString wanted = destination;
        // "End" is no question and has no scanner id, so it is looked up as it stands.
        if (appData().IsDOZedorid && destination != QLatin1String("End")) {
            const auto& next = questionnaire.scanner().ACNextQuestion;
            if (!next)
                throw AppError(91, QStringLiteral("The scanner ids of questions are not available."));
            wanted = u'Q' + next(questionnaire, question.Heading(), destination);
        }
        pane.selectText(combo, wanted);
        shown = true;
    } catch (const std::exception&) {
        // Any failure of showing the stored destination falls back, as one that is missing does.
    }
    // This runs outside the try block, so a failure to select the fall-back reaches the caller,
    // with the destination already emptied.
    if (!shown) {
        destination.clear();
        pane.selectPosition(combo, list.fallback);
    }
    const bool enabled = pane.entryCount(combo) > 0;
    pane.setEnabled(combo, enabled);
    pane.setEnabled(label, enabled);
}
