/*
 * Keeps the settings, anchors and choices of a matrix column group, saves them to and loads them
 * from the questionnaire file, and turns them into fields, cell marks and a grid value list. The
 * kind in mXmlType, "single" or "multiple", decides how cells are counted and what a mark means.
 * Two preselection states live side by side: the Preselected flag on the choices, and mCells,
 * which holds one number per cell. ClearPreselection(int) must size mCells before
 * SetPreselection(QString, QString) can fill it. Work that may fail runs inside guarded, which
 * reports the failure under the operation's name and lets the caller go on.
 */
#include "matrix/ChoiceTable.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"

// Hands out a reference to the member itself, so a later setChoiceList shows through it; copy the
// pointer to hold on to one collection.
const std::shared_ptr<AnchorList>& ChoiceTable::Anchors()
{
    if (!mAnchors)
        mAnchors = std::make_shared<AnchorList>();
    return mAnchors;
}

const std::shared_ptr<ChoiceCollection>& ChoiceTable::Choices()
{
    if (!mChoices)
        mChoices = std::make_shared<ChoiceCollection>();
    return mChoices;
}

void ChoiceTable::setXmlType(const QString& value)
{
    mXmlType = value;
    if (value == QLatin1String("multiple"))
        mAppearance = QStringLiteral("checkbox");
}

void ChoiceTable::setChoiceList(const std::shared_ptr<::ChoiceList>& list)
{
    // A null list leaves the group's present collections in place.
    if (!list)
        return;
    // From here on AddChoice or SetPreselection on this group changes the source list as well,
    // since both hold the same collection.
    mChoices = list->Choices();
    mAnchors = list->Anchors();
}

void ChoiceTable::AddChoice(const QString& ChoiceText, int16_t ChoiceIndex)
{
    auto choice = std::make_shared<ChoiceResponse>();
    choice->Label = ChoiceText;
    choice->Index = ChoiceIndex;
    addKeepingAll(*Choices(), choice, ChoiceText);
}

int16_t ChoiceTable::GetPreselection()
{
    int16_t last = 0;
    const ChoiceCollection& choices = *Choices();
    // Positions count from 1, and the loop does not stop at a hit: with choices 2 and 4
    // preselected the result is 4.
    for (int i = 1; i <= choices.Count(); ++i)
        if (choices.Item(i)->Preselected)
            last = int16_t(i);
    return last;
}

void ChoiceTable::SetPreselection(int16_t Index)
{
    // Only a "single" group is cleared first; in a "multiple" group the marks add up. The flags
    // changed here are those of the choices, and mCells stays as it is.
    if (mXmlType == QLatin1String("single"))
        ClearPreselection();
    Choices()->Item(Index)->Preselected = true;
}

void ChoiceTable::ClearPreselection()
{
    for (const auto& entry : *Choices())
        entry.item->Preselected = false;
}

// A "multiple" group has the appearance "checkbox", which ends in the illegal case, so this is
// meant for "single" groups.
QString ChoiceTable::GetDescriptiveAppearance()
{
    if (mAppearance == QLatin1String("radio"))
        return QStringLiteral("Radio Buttons");
    if (mAppearance == QLatin1String("combobox"))
        return QStringLiteral("Dropdown Boxes");
    Debug_IllegalCase(mAppearance, QStringLiteral("GetDescriptiveAppearance"));
    return QString();
}

void ChoiceTable::SetDescriptiveAppearance(const QString& DescriptiveText)
{
    if (DescriptiveText == QLatin1String("Radio Buttons"))
        mAppearance = QStringLiteral("radio");
    else if (DescriptiveText == QLatin1String("Dropdown Boxes"))
        mAppearance = QStringLiteral("combobox");
    else
        Debug_IllegalCase(DescriptiveText, QStringLiteral("SetDescriptiveAppearance"));
}

int16_t ChoiceTable::GetChoiceIndex(const QString& ChoiceLabel)
{
    return guarded(QStringLiteral("GetChoiceIndex"), int16_t(0), [&] {
        for (const auto& entry : *Choices())
            if (entry.item->Label == ChoiceLabel)
                return entry.item->Index;
        // The cast gives both returns of the lambda the same type, which the deduction of its
        // return type needs.
        return int16_t(0);
    });
}

std::shared_ptr<ChoiceResponse> ChoiceTable::GetChoiceFromValue(int16_t ChoiceValue)
{
    return guarded(QStringLiteral("GetChoiceFromValue"), std::shared_ptr<ChoiceResponse>(),
        [&] { return ChoiceList::ChoiceWithValue(*Choices(), ChoiceValue); });
}

// Unlike GetChoiceFromValue this never falls back to a position: with the codes 5, 3 and 1 the
// value 2 gives false here, while the other finds the second choice.
bool ChoiceTable::ChoiceValueExists(int16_t Value)
{
    for (const auto& entry : *Choices())
        if (entry.item->DbValue() == Value)
            return true;
    return false;
}

void ChoiceTable::AddFieldData(FieldCatalogue& FieldData)
{
    guarded(QStringLiteral("ChoiceTable.AddFieldData"), [&] {
        const int rows = topicCount();
        if (mXmlType == QLatin1String("single")) {
            // The catalogue receives a shared pointer to this group, so the group must itself be
            // owned by one; otherwise the lock gives null and no field is added.
            std::shared_ptr<TableElementCore> self = weak_from_this().lock();
            if (!self)
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The column group is not shared."));
            const std::shared_ptr<IDataView> view = std::static_pointer_cast<ChoiceTable>(self);
            for (int r = 1; r <= rows; ++r)
                FieldData.Add(view, cellFieldName(r));
        } else if (mXmlType == QLatin1String("multiple")) {
            const QList<std::shared_ptr<ChoiceResponse>> choices = Choices()->items();
            int m = 1;
            // Rows outside and choices inside keep m in step with the cell numbering: with 3
            // choices, row 2 starts at cell 4.
            for (int r = 1; r <= rows; ++r)
                for (const std::shared_ptr<ChoiceResponse>& choice : choices)
                    FieldData.Add(choice, cellFieldName(m++));
        } else {
            Debug_IllegalCase(0, QStringLiteral("ChoiceTable.AddFieldData"));
        }
    });
}

// The raw pointer is valid only while the caller's holder lives. It is null when the group has no
// matrix or the matrix has no questionnaire.
Questionnaire* ChoiceTable::questionnaire(std::shared_ptr<Questionnaire>& holder) const
{
    const std::shared_ptr<IQuestion> matrix = Parent();
    holder = matrix ? matrix->Parent() : nullptr;
    return holder.get();
}

void ChoiceTable::AddProperties(ITableElement& OldElement)
{
    guarded(QStringLiteral("ChoiceTable.AddProperties"), [&] {
        if (&OldElement == static_cast<ITableElement*>(this) || OldElement.XmlType() != mXmlType)
            return;
        auto* old = dynamic_cast<ChoiceTable*>(&OldElement);
        if (!old)
            return;
        mAppearance = old->Appearance();
        mLayout = int16_t(old->Layout());
        mWidth = int16_t(old->Width());
        mWrap = old->Wrap();
        ShowChoices = old->ShowChoices;
        const ChoiceCollection& mine = *Choices();
        const ChoiceCollection& theirs = *old->Choices();
        // The group's own settings are already taken over at this point; a different number of
        // choices only skips the settings of the choices.
        if (mine.Count() != theirs.Count())
            return;
        std::shared_ptr<Questionnaire> holder;
        Questionnaire* doc = questionnaire(holder);
        // Choices are paired by place alone: "Often" takes the settings of "OFTEN" at the same
        // position, but two choices that swapped places take nothing.
        for (int i = 1; i <= mine.Count(); ++i)
            if (mine.Item(i)->DisplayText().toUpper() == theirs.Item(i)->DisplayText().toUpper())
                mine.Item(i)->AddProperties(*theirs.Item(i), doc);
    });
}

void ChoiceTable::ClearPreselection(int TopicCount)
{
    guarded(QStringLiteral("ChoiceTable.ClearPreselection"), [&] {
        // 5 topics and 4 choices give 5 cells in a "single" group and 20 otherwise. The product is
        // formed in qsizetype, and a negative count ends as an empty array.
        const qsizetype cells
            = mXmlType == QLatin1String("single") ? TopicCount : qsizetype(TopicCount) * Choices()->Count();
        mCells = QList<int16_t>(std::max<qsizetype>(cells, 0), int16_t(0));
    });
}

void ChoiceTable::SetPreselection(const QString& QuestionHeading, const QString& Preselection)
{
    guarded(QStringLiteral("ChoiceTable.SetPreselection"), [&] {
        const int n = Question_SubIndex(QuestionHeading);
        if (!mCells || n < 1 || n > mCells->size())
            throw AppError(Rt::ErrSubscript, QStringLiteral("The choice column has no cell %1.").arg(n));
        if (mXmlType == QLatin1String("single")) {
            // Starting from 0 means that a value naming no choice also wipes an earlier mark in
            // the cell.
            int16_t position = 0;
            if (Rt::isNumeric(Preselection)) {
                // A value beyond the range of numbers is outside 16 bits too: no choice.
                const double value = Rt::roundHalfEven(Rt::valUnbounded(Preselection));
                // The range is tested before the cast because converting a double outside 16 bits
                // is undefined; 40000 thus stays at position 0. The cell stores the position and
                // not the code: with the codes 5, 3 and 1 the answer "3" stores 2.
                if (value >= Rt::kInt16Min && value <= Rt::kInt16Max)
                    if (const std::shared_ptr<ChoiceResponse> choice = GetChoiceFromValue(int16_t(value)))
                        position = int16_t(Choices()->IndexOf(choice.get()));
            }
            (*mCells)[n - 1] = position;
        } else if (!Preselection.isEmpty()) {
            (*mCells)[n - 1] = 1;
        }
    });
}

QString ChoiceTable::XmlHeading()
{
    const QString procedure = QStringLiteral("ChoiceTable.XmlHeading");
    return guarded(procedure, QString(), [&] { return xmlHeadingOrThrow(procedure); });
}

XmlNode ChoiceTable::XmlNode(XmlDocument& XmlDoc)
{
    // Inside the class the plain name XmlNode means this method, so the type needs the leading
    // colons.
    return guarded(QStringLiteral("ChoiceTable.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("ChoiceTable"), mCategory);
        e.setAttribute(QStringLiteral("heading"), mOwnHeading);
        e.setAttribute(QStringLiteral("xmltype"), mXmlType);
        e.setAttribute(QStringLiteral("appearance"), mAppearance);
        XML_SetBoolAttribute(e, QStringLiteral("showlabels"), ShowChoices);
        e.setAttribute(QStringLiteral("layout"), QString::number(mLayout));
        e.setAttribute(QStringLiteral("width"), QString::number(mWidth));
        XML_SetBoolAttribute(e, QStringLiteral("wrap"), mWrap);
        // One child without an element fails the whole group, so the caller gets a null node and
        // not a group with a choice missing.
        const auto append = [&](const ::XmlNode& child) {
            if (child.isNull())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("A choice or anchor gave no element."));
            e.appendChild(child);
        };
        for (const auto& entry : *Anchors())
            append(entry.item->XmlNode(XmlDoc));
        for (const auto& entry : *Choices())
            append(entry.item->XmlNode(XmlDoc));
        return e;
    });
}

void ChoiceTable::XmlLoad(const ::XmlNode& XmlElement)
{
    const QString procedure = QStringLiteral("ChoiceTable.XmlLoad");
    guarded(procedure, [&] {
        mCategory = XML_GetText(XmlElement, QString());
        mOwnHeading = XML_GetStrAttribute(XmlElement, QStringLiteral("heading"), QString());
        // The kind is read without the rule of setXmlType: the appearance is the one stored.
        mXmlType = XML_GetStrAttribute(XmlElement, QStringLiteral("xmltype"), QStringLiteral("single"));
        mAppearance = XML_GetStrAttribute(XmlElement, QStringLiteral("appearance"), QStringLiteral("radio"));
    });
    // Each of these settings has its own guard, so a bad layout still lets width and wrap be read.
    guarded(procedure, [&] { ShowChoices = XML_GetBoolAttribute(XmlElement, QStringLiteral("showlabels"), true); });
    guarded(procedure, [&] { mLayout = XML_GetIntAttribute(XmlElement, QStringLiteral("layout"), 0); });
    guarded(procedure, [&] { mWidth = XML_GetIntAttribute(XmlElement, QStringLiteral("width"), 0); });
    guarded(procedure, [&] { mWrap = XML_GetBoolAttribute(XmlElement, QStringLiteral("wrap"), true); });
    // Anchors and choices are appended to what the group already holds, so loading expects a fresh
    // group.
    for (const ::XmlNode& element : XmlElement.childElements(QStringLiteral("Anchor"))) {
        auto anchor = std::make_shared<ChoiceAnchor>();
        guarded(procedure, [&] { anchor->XmlLoad(element); });
        addKeepingAll(*Anchors(), anchor, anchor->Label);
    }
    std::shared_ptr<Questionnaire> holder;
    // The choices get a questionnaire only if the group was attached to its matrix before loading.
    Questionnaire* doc = questionnaire(holder);
    int16_t position = 0;
    for (const ::XmlNode& element : XmlElement.childElements(QStringLiteral("Choice"))) {
        // Counted before the guarded load, so a choice that fails to load still uses up its
        // position and the later ones keep theirs.
        ++position;
        auto choice = std::make_shared<ChoiceResponse>();
        guarded(procedure, [&] { choice->XmlLoad(element, position, doc); });
        // Loaded choices are keyed by their Index as text, whereas AddChoice keys by label; a
        // lookup by key depends on how the choice came in.
        addKeepingAll(*Choices(), choice, QString::number(choice->Index));
    }
}

bool ChoiceTable::NeedsAnchorRow()
{
    return Anchors()->Count() > 0 && mAppearance != QLatin1String("combobox");
}

bool ChoiceTable::NeedsChoiceRow()
{
    return mAppearance != QLatin1String("combobox") && ShowChoices;
}

QString ChoiceTable::ColComboList(bool ViewAsText)
{
    // Choices coded 1 "Yes" and 2 "No" give "[Not Asked]|#0;[Not Answered]|#1;Yes|#2;No|" as text
    // and " |#0;0|#1;1|#2;2|" as values. The first entry carries no number, which keeps not asked
    // apart from the 0 of not answered.
    QString list = ViewAsText ? QStringLiteral("[Not Asked]|#0;[Not Answered]|") : QStringLiteral(" |#0;0|");
    for (const auto& entry : *Choices()) {
        const QString value = QString::number(entry.item->DbValue());
        list += QLatin1Char('#') + value + QLatin1Char(';') + (ViewAsText ? entry.item->DisplayText() : value)
            + QLatin1Char('|');
    }
    return list;
}
