/*
 * Keeps a grid question's rows, the topics, and its columns, an ordered set of groups, and passes
 * work on answers to the groups. Groups come from stored XML, a parsed command or a ready list,
 * and each is given its parent and 1-based column number before it joins. A field name such as
 * Q5_A_3 leads first to a group by heading, then to a row by number. Row counts and row texts are
 * read through one accessor that picks the stored or the dependent topics. The format commands
 * address groups by position, so the groups must be in place before they are parsed.
 */
#include "matrix/QMatrix.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "host/xml/XML_Extensions.h"
#include "matrix/ChoiceTable.h"
#include "matrix/TextTable.h"
#include "model/QuestionX.h"
#include "model/QuestionXml.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

#include <algorithm>

QMatrix::QMatrix() = default;

std::shared_ptr<QMatrix> QMatrix::create()
{
    std::shared_ptr<QMatrix> matrix(new QMatrix);
    matrix->Properties();
    return matrix;
}

std::shared_ptr<TableElementList> QMatrix::TableElements()
{
    // Made on first use, so the result is never null. The matrix keeps a share of the list, which
    // is why callers may hold a plain reference to it until AddTables puts another in its place.
    if (!mTableElements)
        mTableElements = std::make_shared<TableElementList>();
    return mTableElements;
}

const std::shared_ptr<::TopicList>& QMatrix::TopicList()
{
    if (!mTopicList)
        mTopicList = std::make_shared<::TopicList>();
    return mTopicList;
}

// Must come before anything that asks the group for its parent, such as its wizard steps, which
// throw without one.
void QMatrix::adopt(ITableElement& group, int position)
{
    group.setParent(self());
    group.setTableIndex(position);
}

void QMatrix::AddTables(const std::shared_ptr<TableElementList>& Tables)
{
    // Dropped first, so a null argument leaves an empty list, made at the next read. The new list
    // is shared with the caller, not copied, and its groups are renumbered from 1 in list order.
    mTableElements.reset();
    if (!Tables)
        return;
    for (int n = 1; n <= Tables->Count(); ++n)
        adopt(*Tables->Item(n), n);
    mTableElements = Tables;
}

// Group headings are compared without regard to case, in column order, so the first of two equal
// names wins. Null means that neither a group nor the matrix has the name, and callers have to
// test for it.
std::shared_ptr<ITableElement> QMatrix::findTableElement(const QString& QuestionHeading)
{
    const QString table = Question_TableHeading(QuestionHeading);
    const TableElementList& groups = *TableElements();
    for (const auto& entry : groups)
        if (entry.item->XmlHeading().toUpper() == table.toUpper())
            return entry.item;
    // A name of the matrix itself, or of a cell without its column (Q5, Q5_3), stands for the
    // first column; the question part compares exactly, as field names are written.
    if (groups.Count() > 0 && XmlHeading() == Question_BaseHeading(table))
        return groups.Item(1);
    return nullptr;
}

std::shared_ptr<ITableElement> QMatrix::GetTableElement(const QString& QuestionHeading)
{
    return guarded(QStringLiteral("GetTableElement"), std::shared_ptr<ITableElement>(),
        [&] { return findTableElement(QuestionHeading); });
}

int QMatrix::GroupChoiceCount(const QString& FieldName)
{
    // A missing group and a text group both end in an error, not in 0, so a caller can tell them
    // from a choice group that is still empty.
    const std::shared_ptr<ITableElement> group = findTableElement(FieldName);
    if (!group)
        throw AppError(91, QLatin1String("No column group supplies the field ") + FieldName + u'.');
    auto* choices = dynamic_cast<ChoiceTable*>(group.get());
    if (!choices)
        throw AppError(438, QLatin1String("The column group of ") + FieldName + QLatin1String(" has no choices."));
    return choices->Choices()->Count();
}

QString QMatrix::FieldName(const QString& QuestionHeading)
{
    return guarded(QStringLiteral("FieldName"), QString(), [&] {
        const std::shared_ptr<ITableElement> group = findTableElement(QuestionHeading);
        if (!group)
            return QString();
        // Rebuilt from the group found, so a short name becomes a full one: with Q5_A as first
        // group, Q5_3 gives Q5_A_3.
        return group->XmlHeading() + QLatin1Char('_') + QString::number(Question_SubIndex(QuestionHeading));
    });
}

void QMatrix::AddProperties(IQuestion& OldQuestion)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        if (OldQuestion.XMLType() != XMLType() || &OldQuestion == static_cast<IQuestion*>(this))
            return;
        adoptProperties(OldQuestion);
        auto* old = dynamic_cast<QMatrix*>(&OldQuestion);
        if (!old)
            return;
        TopicList()->AddProperties(*old->TopicList());
        Rules = old->Rules;
        Border = old->Border;
        alignment = old->alignment;
        Width = old->Width;
        CellPadding = old->CellPadding;
        CellSpacing = old->CellSpacing;
        RepeatCategories = old->RepeatCategories;
        const int topics = Topics()->Count();
        // Keeps the repeat within the rows there are: a repeat after 10 with 6 topics becomes 5,
        // which still puts a head before the last row. With no topics it becomes 0, no repeat at
        // all.
        if (RepeatCategories > topics)
            RepeatCategories = int16_t(std::max(topics - 1, 0));
        IndicateOddEven = old->IndicateOddEven;
        // Old groups are matched by name only: a column that was deleted or renamed hands its
        // settings to no column, rather than to the first one.
        for (const auto& entry : *old->TableElements()) {
            const QString name = entry.item->XmlHeading();
            for (const auto& mine : *TableElements())
                if (mine.item->XmlHeading().toUpper() == name.toUpper()) {
                    mine.item->AddProperties(*entry.item);
                    break;
                }
        }
        // Must come last, after the copied properties and topic settings are in. The randomized
        // page writes the stored topics and hides no rows, so a dynamic list shown that way would
        // lose its dependent topics.
        if (IsDynamicTopicList())
            Properties()->Randomize = false;
    });
}

void QMatrix::AddFieldData(FieldCatalogue& FieldData)
{
    guarded(QStringLiteral("AddFieldData"), [&] {
        for (const auto& entry : *TableElements())
            entry.item->AddFieldData(FieldData);
    });
}

std::shared_ptr<ChoiceCollection> QMatrix::Choices()
{
    // Empty at every read: a caller that added to it keeps what it added, the next one gets a
    // fresh collection.
    if (!mNoChoices || !mNoChoices->isEmpty())
        mNoChoices = std::make_shared<ChoiceCollection>();
    return mNoChoices;
}

void QMatrix::setChoiceList(const std::shared_ptr<::ChoiceList>&)
{
    TableElementCore::notImplemented();
}

void QMatrix::ClearPreselection()
{
    const int topics = Topics()->Count();
    for (const auto& entry : *TableElements())
        entry.item->ClearPreselection(topics);
}

QStringList QMatrix::GetDestinations()
{
    return guarded(QStringLiteral("GetDestinations"), QStringList(), [&] { return ownDestination(); });
}

QString QMatrix::GetQuestionText(const QString& ColHeading_zs)
{
    return guarded(QStringLiteral("QMatrix.GetQuestionText"), QString(), [&] {
        const std::shared_ptr<ITableElement> group = findTableElement(Question_TableHeading(ColHeading_zs));
        if (!group)
            throw AppError(
                Rt::ErrObjectNotSet, QStringLiteral("No column of %1 is named %2.").arg(XmlHeading(), ColHeading_zs));
        int n = Question_SubIndex(ColHeading_zs);
        if (group->XmlType() == QLatin1String("multiple")) {
            // Cells of a multiple group run over the choices of each row in turn.
            auto* choices = dynamic_cast<ChoiceTable*>(group.get());
            const int count = choices ? choices->Choices()->Count() : 0;
            if (count == 0)
                throw AppError(
                    Rt::ErrDivisionByZero, QStringLiteral("The column %1 has no choices.").arg(group->XmlHeading()));
            // With 4 choices, cells 1 to 4 belong to row 1 and 5 to 8 to row 2; cell 6 gives (6 -
            // 1) / 4 + 1 = 2. In the other groups a row has one cell, so there n is the row
            // already.
            n = (n - 1) / count + 1;
        }
        const QString topic = Topics()->Item(n).toString();
        return DisplayText() + QLatin1String("\r\n\r\n") + AuthoredPlainText(topic);
    });
}

bool QMatrix::MatchesHeading(const QString& QuestionHeading)
{
    return guarded(QStringLiteral("MatchesHeading"), false, [&] {
        // A group with a heading of its own names its cells after it ("Q5Left_A_1"): the field
        // name cut before its first "_" is that heading, which finds the matrix too.
        for (const auto& entry : *TableElements()) {
            if (entry.item->XmlHeading() == QuestionHeading)
                return true;
            // The stored heading lives in the shared base, not in the interface, hence the cast.
            // An empty one is passed over, or an empty name would match it.
            const auto* core = dynamic_cast<const TableElementCore*>(entry.item.get());
            if (core && !core->storedHeading().isEmpty() && core->storedHeading() == QuestionHeading)
                return true;
        }
        return false;
    });
}

bool QMatrix::HeadingMatches(QStringList& exact, QStringList&)
{
    // Listed from the same two names per group as MatchesHeading compares; a failure while
    // listing leaves the matrix to be asked in order, where MatchesHeading reports it.
    QStringList names;
    // Collected apart and handed over only when complete, so a failure leaves the caller's list as
    // it was.
    try {
        for (const auto& entry : *TableElements()) {
            names.append(entry.item->XmlHeading());
            const auto* core = dynamic_cast<const TableElementCore*>(entry.item.get());
            if (core && !core->storedHeading().isEmpty())
                names.append(core->storedHeading());
        }
    } catch (const std::exception&) {
        return false;
    }
    exact.append(names);
    return true;
}

void QMatrix::ParseCommandString(const QString& CmdString_zs, const QString& Delimeter)
{
    guarded(QStringLiteral("QMatrix.ParseCommandString"), [&] {
        // The topics are replaced at once, but the new group is appended only after all its
        // choices are read, so a command that runs short adds no half-filled group.
        TopicList()->setTopics(std::make_shared<CoreCollection>());
        auto group = std::make_shared<ChoiceTable>();
        adopt(*group, 1);
        int start = 1;
        const QStringList items = ItemsFromString(CmdString_zs, Delimeter, start);
        // "^GET DROPDOWN 3, ..." names the count in its first item; the stored command of an
        // older data dictionary (TAB-separated) in its third.
        int count = 0;
        int first = 0; // 0-based position of the first choice
        if (Delimeter != QLatin1String("\t")) {
            const QStringList words = items.value(0).split(QLatin1Char(' '));
            // In "^GET DROPDOWN 3, ..." the third word is the 3: counted from 0, the choices are
            // items 1 to 3 and the topics start at item 4. An empty command gives one empty word
            // and fails this test instead of reading past the list.
            if (words.size() < 3)
                throw AppError(Rt::ErrSubscript, QStringLiteral("The command names no number of choices."));
            count = Rt::toInt16(Rt::val(words.at(2)));
            first = 1;
        } else {
            // Here item 2 holds the count and the choices start at item 3, so a count of 3 puts
            // the first topic at item 6.
            if (items.size() < 3)
                throw AppError(Rt::ErrSubscript, QStringLiteral("The command names no number of choices."));
            count = Rt::toInt16(Rt::val(items.at(2)));
            first = 3;
        }
        group->setXmlType(QStringLiteral("single"));
        group->setAppearance(QStringLiteral("radio"));
        group->setHeading(Heading());
        const bool cutValues = CmdString_zs.contains(QLatin1String("DROP-VALUE"));
        for (int i = 1; i <= count; ++i) {
            const int at = first + i - 1;
            if (at >= items.size())
                throw AppError(Rt::ErrSubscript,
                    QStringLiteral("The command has fewer than %1.").arg(CountedText(count, u"choice", u"choices")));
            QString text = items.at(at);
            text.remove(QLatin1Char('"'));
            // Labels are later inserted as HTML, where a bare angle bracket could be taken for the
            // start of a tag.
            text.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
            if (cutValues)
                text = String_RightFrom(text, QStringLiteral(". "));
            group->AddChoice(text, int16_t(i));
        }
        TableElements()->Add(group);
        for (int at = first + count; at < items.size(); ++at) {
            QString topic = items.at(at);
            TopicList()->Topics()->Add(topic.remove(QLatin1Char('"')));
        }
    });
}

void QMatrix::ParseFormatCommands(const TextDictionary& FormatCommands)
{
    guarded(QStringLiteral("QMatrix.ParseFormatCommands"), [&] {
        for (const QString& command : FormatCommands.Keys()) {
            QString value = FormatCommands.Item(command);
            value.remove(QLatin1Char('"'));
            if (command == QLatin1String("LEFTHEADING")) {
                // Asks for a group already in the list. A question heading of Q5 makes the group's
                // heading Q5Left, a name MatchesHeading accepts as well.
                const std::shared_ptr<ITableElement>& group = TableElements()->Item(1);
                group->setCategory(Rt::trimBlanks(value));
                group->setHeading(Heading() + QLatin1String("Left"));
                // Both reach the page's table tag, where they draw lines between the columns; the
                // left heading sets them for the whole table.
                Rules = QStringLiteral("cols");
                Border = 1;
            } else if (command == QLatin1String("RIGHTHEADING")) {
                const std::shared_ptr<ITableElement>& group = TableElements()->Item(2);
                group->setCategory(Rt::trimBlanks(value));
                group->setHeading(Heading() + QLatin1String("Right"));
            }
        }
    });
}

void QMatrix::ProfilePreselection(const QString& QuestionHeading, const QString& Preselection)
{
    guarded(QStringLiteral("SetPreselection"), [&] {
        const QString table = Question_TableHeading(QuestionHeading).toUpper();
        // No fallback to the first column here, unlike findTableElement: an unknown name is
        // ignored. The full field name goes along, since the heading alone does not tell the group
        // which cell is meant.
        for (const auto& entry : *TableElements())
            if (entry.item->XmlHeading().toUpper() == table)
                entry.item->SetPreselection(QuestionHeading, Preselection);
    });
}

int QMatrix::SubHeadingCount()
{
    return Topics()->Count();
}

std::shared_ptr<CoreCollection> QMatrix::Topics()
{
    if (IsDynamicTopicList())
        return DependentTopics();
    return TopicList()->Topics();
}

void QMatrix::setTopics(const std::shared_ptr<CoreCollection>& cTopics)
{
    // Null becomes an empty list. With a dynamic list the stored topics change, but Topics() goes
    // on returning the dependent ones.
    TopicList()->setTopics(cTopics ? cTopics : std::make_shared<CoreCollection>());
}

void QMatrix::GeneratePipedLabels(CoreStringBuilder& Buffer)
{
    for (const auto& entry : *TableElements())
        entry.item->GeneratePipedLabels(Buffer);
}

XmlNode QMatrix::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("QMatrix.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = QuestionXml_Node(*this, XmlDoc);
        e.setAttribute(QStringLiteral("alignment"), alignment);
        e.setAttribute(QStringLiteral("border"), QString::number(Border));
        e.setAttribute(QStringLiteral("rules"), Rules);
        e.setAttribute(QStringLiteral("topiccell"), TopicCell);
        e.setAttribute(QStringLiteral("width"), Width);
        e.setAttribute(QStringLiteral("cellpadding"), QString::number(CellPadding));
        e.setAttribute(QStringLiteral("cellspacing"), QString::number(CellSpacing));
        e.setAttribute(QStringLiteral("repeatcategories"), QString::number(RepeatCategories));
        XML_SetBoolAttribute(e, QStringLiteral("indicateoddeven"), IndicateOddEven);
        const auto append = [&](const ::XmlNode& child) {
            // A null node stops the save, so a column cannot drop out of the stored question
            // unnoticed.
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("A part of the matrix gave no element."));
            e.appendChild(child);
        };
        append(TopicList()->XmlNode(XmlDoc));
        // Written in column order, because XmlLoad numbers the groups by the order in which it
        // meets them.
        for (const auto& entry : *TableElements())
            append(entry.item->XmlNode(XmlDoc));
        return e;
    });
}

void QMatrix::XmlLoad(const ::XmlNode& QstElement)
{
    const QString procedure = QStringLiteral("QMatrix.XmlLoad");
    guarded(procedure, [&] { QuestionXml_Load(*this, QstElement); });
    // Each attribute on its own: a bad value is reported and reads as the missing attribute,
    // and costs nothing else.
    const auto read = [&](auto& field, auto fallback, auto&& get) {
        // Set before the read: when get() throws, the assignment below never happens and the
        // fallback stays.
        field = fallback;
        guarded(procedure, [&] { field = get(); });
    };
    const auto text = [&](const char* name, const QString& fallback) {
        return XML_GetStrAttribute(QstElement, QString::fromLatin1(name), fallback);
    };
    const auto number = [&](const char* name, int16_t fallback) {
        return XML_GetIntAttribute(QstElement, QString::fromLatin1(name), fallback);
    };
    read(alignment, QString(), [&] { return text("alignment", QString()); });
    read(Border, int16_t(0), [&] { return number("border", 0); });
    read(Rules, QStringLiteral("none"), [&] { return text("rules", QStringLiteral("none")); });
    read(TopicCell, QString(), [&] { return text("topiccell", QString()); });
    read(Width, QString(), [&] { return text("width", QString()); });
    read(CellPadding, int16_t(3), [&] { return number("cellpadding", 3); });
    read(CellSpacing, int16_t(0), [&] { return number("cellspacing", 0); });
    read(RepeatCategories, int16_t(0), [&] { return number("repeatcategories", 0); });
    read(IndicateOddEven, true,
        [&] { return XML_GetBoolAttribute(QstElement, QStringLiteral("indicateoddeven"), true); });
    // Counts only group elements, so a topic element between two groups uses up no number. Groups
    // are added to the list that is there, which suits a matrix with none yet.
    int column = 1;
    for (const ::XmlNode& child : QstElement.childElements()) {
        const QString name = child.name();
        if (name == QLatin1String("TopicList")) {
            TopicList()->XmlLoad(child);
        } else if (name == QLatin1String("Topic")) {
            guarded(procedure, [&] { TopicList()->Topics()->Add(XML_GetText(child, QString())); });
        } else if (name == QLatin1String("ChoiceTable") || name == QLatin1String("TextTable")) {
            std::shared_ptr<ITableElement> group;
            if (name == QLatin1String("ChoiceTable"))
                group = std::make_shared<ChoiceTable>();
            else
                group = std::make_shared<TextTable>();
            // Comes before XmlLoad, so the group has its parent and column while it reads its own
            // element.
            adopt(*group, column);
            group->XmlLoad(child);
            guarded(procedure, [&] { TableElements()->Add(group); });
            ++column;
        }
    }
}
