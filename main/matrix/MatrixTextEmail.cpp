// The plain-text e-mail survey of the matrix question: the matrix's text, then one block per
// column group named "Q. " and the group's name (such as "Q. 5_A"), by which a reply's piece
// finds its group again; each group reads the boxes of its piece row by row.
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "model/FieldDictionary.h"
#include "questions/PlainTextSurvey.h"

namespace {

// The topic texts of the group's matrix, as plain text, in their stored order.
QStringList plainTopics(const std::shared_ptr<IQuestion>& matrix)
{
    QStringList topics;
    if (!matrix)
        return topics;
    const auto stored = matrix->Topics();
    for (int i = 1; i <= stored->Count(); ++i)
        topics.append(PlainTextSurvey::plainText(stored->Item(i).toString()));
    return topics;
}

} // namespace

void QMatrix::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    const QString text = DisplayText();
    Buffer.AppendLine(text);
    if (!text.isEmpty())
        Buffer.AppendLine();
    const auto groups = TableElements();
    for (int g = 1; g <= groups->Count(); ++g) {
        groups->Item(g)->GenerateText(Buffer, Instructions, IsProfileReport);
        Buffer.AppendLine();
    }
}

void QMatrix::ParseTextEmail(const QString& text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("QMatrix.ParseTextEmail"), [&] {
        const qsizetype bar = text.indexOf(u'|');
        const QString name = bar < 0 ? text : text.left(bar);
        if (const std::shared_ptr<ITableElement> group = GetTableElement(u'Q' + name))
            group->ParseTextEmail(text, CurrentRecord);
    });
}

void TextTable::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    PlainTextSurvey::writeHead(Buffer, XmlHeading().mid(1), PlainTextSurvey::plainText(Category()), Instructions,
        QStringLiteral("FillinPerTopic"), IsProfileReport);
    // A group not yet given its field boxes its cells as a new field would.
    const int size = TextField ? TextField->Size : TextResponse().Size;
    const QStringList topics = plainTopics(Parent());
    for (int i = 1; i <= topics.size(); ++i) {
        // Rows the preselection does not cover (none set, or topics added since) show blanks.
        QString shown;
        if (IsProfileReport && mCells && i <= mCells->size())
            shown = mCells->at(i - 1);
        Buffer.AppendLine(PlainTextSurvey::indent() + topics.at(i - 1));
        Buffer.AppendLine(PlainTextSurvey::indent() + PlainTextSurvey::textBox(shown, size));
    }
}

void TextTable::ParseTextEmail(const QString& Text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("TextTable.ParseTextEmail"), [&] {
        const QString stem = XmlHeading() + u'_';
        const QList<PlainTextSurvey::Box> boxes = PlainTextSurvey::bracketBoxes(Text);
        // Boxes beyond the last row give cells that do not exist; the store ignores them.
        for (int k = 1; k <= boxes.size(); ++k)
            PlainTextSurvey::addFirst(
                CurrentRecord, stem + QString::number(k), PlainTextSurvey::storedText(boxes.at(k - 1)));
    });
}

void ChoiceTable::GenerateText(CoreStringBuilder& Buffer, const TextDictionary& Instructions, bool IsProfileReport)
{
    const bool multiple = XmlType() == QLatin1String("multiple");
    PlainTextSurvey::writeHead(Buffer, XmlHeading().mid(1), PlainTextSurvey::plainText(Category()), Instructions,
        multiple ? QStringLiteral("ChooseManyPerTopic") : QStringLiteral("ChooseOnePerTopic"), IsProfileReport);
    const auto choices = Choices();
    const int c = choices->Count();
    const QStringList topics = plainTopics(Parent());
    for (int i = 1; i <= topics.size(); ++i) {
        // With cell preselections the choices show the row's answers (the flags stay as set for
        // the last row written).
        if (mCells && !mCells->isEmpty()) {
            for (int j = 1; j <= c; ++j) {
                const int cell = multiple ? (i - 1) * c + j : i;
                const int16_t entry = cell <= mCells->size() ? mCells->at(cell - 1) : 0;
                choices->Item(j)->Preselected = multiple ? entry != 0 : entry == j;
            }
        }
        QString line = PlainTextSurvey::indent();
        for (int j = 1; j <= c; ++j) {
            const std::shared_ptr<ChoiceResponse> choice = choices->Item(j);
            line += multiple ? u'[' : u'(';
            line += IsProfileReport && choice->Preselected ? QStringLiteral("X ") : QStringLiteral("  ");
            line += multiple ? QStringLiteral("]  ") : QStringLiteral(")  ");
            line += choice->DisplayText() + QStringLiteral("  ");
        }
        Buffer.AppendLine(PlainTextSurvey::indent() + topics.at(i - 1));
        Buffer.AppendLine(line);
    }
}

void ChoiceTable::ParseTextEmail(const QString& Text, FieldDictionary& CurrentRecord)
{
    guarded(QStringLiteral("ChoiceTable.ParseTextEmail"), [&] {
        const auto choices = Choices();
        const int c = choices->Count();
        if (c == 0)
            return; // no box can stand for a choice
        const bool single = XmlType() == QLatin1String("single");
        const QString stem = XmlHeading() + u'_';
        int k = 1; // the choice within the row
        int b = 1; // the row
        for (const PlainTextSurvey::Box& box : PlainTextSurvey::choiceBoxes(Text)) {
            if (PlainTextSurvey::isRemark(box))
                continue;
            if (PlainTextSurvey::isMarked(box)) {
                // A single group keeps the marked choice's answer code, as a web reply does.
                if (single)
                    PlainTextSurvey::addFirst(
                        CurrentRecord, stem + QString::number(b), QString::number(choices->Item(k)->DbValue()));
                else
                    PlainTextSurvey::addFirst(
                        CurrentRecord, stem + QString::number(c * (b - 1) + k), QStringLiteral("1"));
            }
            if (k == c) {
                k = 1;
                ++b;
            } else {
                ++k;
            }
        }
    });
}
