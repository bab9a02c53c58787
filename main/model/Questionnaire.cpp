/*
 * Holds a questionnaire's elements and settings, creates most of them at first access, and finds
 * the question behind a response field name. AddQuestion settles a unique heading before a
 * question enters the question list and the page order. Lookups scan the questions unless a
 * QuestionLookupScope has placed a QuestionFinder in mLookup, which answers the same calls from
 * tables filled once, so questions and headings must not change while such a scope is open. A
 * QuestionnaireReading is a similar scope for reading a file and remembers the last number used
 * for each replacement heading.
 */
#include "model/Questionnaire.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Runtime.h"
#include "model/IFillInQuestion.h"
#include "model/IMatrixQuestion.h"
#include "model/ITableElement.h"
#include "model/PageBreak.h"
#include "model/QuestionBase.h"
#include "model/QuestionFinder.h"
#include "model/QuestionProperties.h"
#include "model/QuestionRegistry.h"
#include "model/QuestionX.h"
#include "model/QuestionnaireReading.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// A heading is kept when it has 1 to 23 characters and no other question has it.
constexpr int kHeadingLimit = 24;

// The result refers to the member itself, not to a copy of the pointer. A caller that needs the
// object beyond a replacement of the member, as in AddProperties, has to copy the pointer.
template <class T> const std::shared_ptr<T>& created(std::shared_ptr<T>& member)
{
    if (!member)
        member = std::make_shared<T>();
    return member;
}

} // namespace

namespace {

// The open readings, innermost first.
thread_local QuestionnaireReading* tReading = nullptr;

} // namespace

// Puts this reading at the head of the thread's chain, and the destructor puts the former head
// back. Readings therefore have to end on the same thread and in the reverse order of their start,
// as local variables do.
QuestionnaireReading::QuestionnaireReading(const Questionnaire& questionnaire)
    : mQuestionnaire(&questionnaire)
    , mOuter(tReading)
{
    tReading = this;
}

QuestionnaireReading::~QuestionnaireReading()
{
    tReading = mOuter;
}

int* QuestionnaireReading::lastNumber(const Questionnaire& questionnaire, const QString& word)
{
    QuestionnaireReading* outermost = nullptr;
    // Runs on after a match, so the last one found is the outermost. Nested readings of the same
    // questionnaire thus share one count instead of starting again at 1.
    for (QuestionnaireReading* r = tReading; r; r = r->mOuter)
        if (r->mQuestionnaire == &questionnaire)
            outermost = r;
    // The pointer leads into the reading's own table and is meant for immediate use. A word asked
    // for the first time gets a new entry, and null means that no reading of this questionnaire is
    // open on this thread.
    return outermost ? &outermost->mLastNumbers[word] : nullptr;
}

Questionnaire::Questionnaire(QuestionnaireServices services)
    : mServices(std::move(services))
{
    // Checked once here, because Properties() dereferences webEnvironments without a test of its
    // own.
    if (!mServices.scanner || !mServices.webEnvironments)
        throw AppError(91, QStringLiteral("The questionnaire is made without its services"));
}
Questionnaire::~Questionnaire() = default;

const std::shared_ptr<PageElementList>& Questionnaire::PageElements()
{
    return created(mPageElements);
}

const std::shared_ptr<BranchList>& Questionnaire::Branches()
{
    return created(mBranches);
}

const std::shared_ptr<TriggerList>& Questionnaire::Triggers()
{
    return created(mTriggers);
}

const std::shared_ptr<WebLabels>& Questionnaire::Labels()
{
    return created(mLabels);
}

const std::shared_ptr<WebProperties>& Questionnaire::Properties()
{
    // Not made through created(), since WebProperties needs the web environments for its
    // construction.
    if (!mProperties)
        mProperties = std::make_shared<WebProperties>(*mServices.webEnvironments);
    return mProperties;
}

const std::shared_ptr<ImageList>& Questionnaire::Images()
{
    return created(mImages);
}

const std::shared_ptr<QuestionList>& Questionnaire::Questions()
{
    return created(mQuestions);
}

void Questionnaire::AddQuestion(const std::shared_ptr<QuestionBase>& question)
{
    const QString heading = question->Heading();
    // Chosen from the original heading, before the loop replaces it: 24 characters or more, then
    // not empty, then empty. For a heading that is acceptable the word goes unused.
    const QString prefix = heading.size() >= kHeadingLimit ? QStringLiteral("HeadingTooLong")
        : !heading.isEmpty()                               ? QStringLiteral("DuplicateHeading")
                                                           : QStringLiteral("Untitled");
    const std::shared_ptr<QuestionList>& questions = Questions();
    // While a file is read the numbers are tried from the last one handed out for the word, not
    // from 1 again: a file of many questions with one heading would otherwise try every earlier
    // number for each.
    int fromOne = 0;
    int* last = QuestionnaireReading::lastNumber(*this, prefix);
    int& counter = last ? *last : fromOne;
    // An acceptable heading skips the loop. With "5" already present a second "5" becomes
    // DuplicateHeading1, or DuplicateHeading2 if that is taken as well, because each made heading
    // is tested like the original.
    while (question->Heading().isEmpty() || question->Heading().size() >= kHeadingLimit
        || questions->ExistsKey(question->Heading())) {
        ++counter;
        question->setHeading(prefix + QString::number(counter));
    }
    // weak_from_this().lock() gives null when no shared_ptr owns the questionnaire, where
    // shared_from_this() would throw.
    question->setParent(weak_from_this().lock());
    // The heading has to be final by now, as it becomes the key in the list. The page elements
    // receive the same object, which gives the question its place among text blocks, breaks and
    // sections.
    questions->Add(question, question->Heading());
    PageElements()->Add(question);
}

void Questionnaire::AddTextBlock()
{
    PageElements()->Add(std::make_shared<TextBlock>());
}

void Questionnaire::AddPageBreak()
{
    PageElements()->Add(std::make_shared<PageBreak>());
}

void Questionnaire::AddSection(const QString& body)
{
    // Raised before it is used, so the first section gets the id "1".
    ++mSectionCount;
    auto section = std::make_shared<SectionHeading>();
    section->Body = body;
    section->id = QString::number(mSectionCount);
    PageElements()->Add(section);
}

void Questionnaire::AddProperties(Questionnaire& older)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        // The same objects, not copies: a change through either questionnaire is a change to
        // both, and the settings outlive the older questionnaire when the caller drops it.
        mProperties = older.Properties();
        mLabels = older.Labels();
        mBranches = older.Branches();
        mTriggers = older.Triggers();
        mScannerProperties = older.mScannerProperties;
        mScannerElement = older.mScannerElement;
        mValidationMessages = older.mValidationMessages;
        Header = older.Header;
        Footer = older.Footer;
        QueFilepath = older.QueFilepath;
        IsDirty = older.IsDirty;

        // Questions and images are not shared like the settings above: each one of this
        // questionnaire takes over the properties of its counterpart in the older one. Those
        // without a counterpart keep their own, and older ones that match nothing are passed over.
        for (const std::shared_ptr<IQuestion>& question : Questions()->items()) {
            if (const std::shared_ptr<IQuestion> old = older.GetQuestion(question->Heading()))
                question->AddProperties(*old);
        }
        for (const std::shared_ptr<ISurveyImage>& image : Images()->items()) {
            // The false makes this a pure search, so the older questionnaire does not gain images
            // it never had.
            if (const std::shared_ptr<ISurveyImage> old = older.GetImage(image->ImagePath(), false))
                image->AddProperties(*old);
        }
    });
}

namespace {

// QString::compare without regard to case, with a quick answer for the usual headings: a page's
// field lookups go through the questions once per field, and most headings differ in length or
// in an ASCII character. Case folding keeps a text's length; a character outside ASCII may fold
// to an ASCII one (the Kelvin sign to "k"), so such a pair goes to the full comparison.
bool equalIgnoringCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t c = x[i];
        char16_t d = y[i];
        if (c >= 0x80 || d >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (d >= u'A' && d <= u'Z')
            d += u'a' - u'A';
        if (c != d)
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<IQuestion> Questionnaire::GetQuestion(const QString& name)
{
    if (mLookup)
        return mLookup->GetQuestion(name);
    // The lookup works on the question part of the name only, so Q5_2 and Q5_A_3 both look for Q5.
    const QString base = Question_BaseHeading(name);
    const std::shared_ptr<QuestionList>& questions = Questions();
    // A match by key wins even over an earlier question that would fit in one of the ways below.
    // QuestionFinder::findBase keeps the same precedence and has to change together with this
    // method.
    if (std::shared_ptr<IQuestion> q = questions->find(base))
        return q;
    for (const auto& entry : *questions) {
        IQuestion& q = *entry.item;
        if (q.Heading() == base)
            return entry.item;
        // The first question in list order that fits in any of the three ways is taken; an exact
        // heading further down does not beat a looser match before it.
        if (equalIgnoringCase(q.XmlHeading(), base) || q.MatchesHeading(base))
            return entry.item;
    }
    return nullptr;
}

std::shared_ptr<IQuestion> Questionnaire::GetQuestionFromText(const QString& text)
{
    return guarded(QStringLiteral("Questionnaire.GetQuestionFromText"), std::shared_ptr<IQuestion>(), [&] {
        // An empty text is contained in every body, so it gives the first question.
        for (const auto& entry : *Questions())
            if (entry.item->Body().contains(text))
                return entry.item;
        return std::shared_ptr<IQuestion>();
    });
}

namespace {

// The XML type of the field's answer, the question being GetQuestion's answer for it.
QString fieldXmlType(const std::shared_ptr<IQuestion>& question, const QString& field)
{
    // An unknown question gives the empty text quietly, whereas a field that its question cannot
    // resolve throws. Both callers run this inside guarded, so they return the empty text then
    // too.
    if (!question)
        return QString();
    const QString type = question->XMLType();
    if (type == QLatin1String("matrix")) {
        auto* matrix = dynamic_cast<IMatrixQuestion*>(question.get());
        if (!matrix)
            throw AppError(13, QStringLiteral("The matrix question has no column groups."));
        // A matrix has no single answer type; the column group that supplies the field decides.
        const std::shared_ptr<ITableElement> group = matrix->GetTableElement(field);
        if (!group)
            throw AppError(91, QStringLiteral("No column group supplies the field ") + field + u'.');
        return group->XmlType();
    }
    if (type == QLatin1String("text")) {
        auto* fillIn = dynamic_cast<IFillInQuestion*>(question.get());
        if (!fillIn)
            throw AppError(13, QStringLiteral("The fill-in question has no text fields."));
        // Q7_3 gives the tail "3" and so the third text field. A name without "_" is tested whole,
        // so plain Q7 is not numeric and throws.
        const qsizetype underscore = field.indexOf(u'_');
        const QString tail = underscore < 0 ? field : field.mid(underscore + 1);
        if (!Rt::isNumeric(tail))
            throw AppError(13);
        const int32_t n = Rt::toInt32(Rt::val(tail));
        // Text fields count from 1. A number below that is an error, while one above the field
        // count gives the empty text.
        if (n < 1)
            throw AppError(9);
        return n <= fillIn->FieldCount() ? fillIn->FieldXmlType(n) : QString();
    }
    return type;
}

// The text with each unit folded the way QString::compare folds without regard to case (a low
// surrogate as part of its pair), so two texts compare equal exactly when their forms are equal.
QString foldedAsCompared(const QString& text)
{
    // Left uninitialised because the loop writes each unit exactly once, folding unit by unit
    // without changing the length.
    QString out(text.size(), Qt::Uninitialized);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = s[i];
        // Only at the low half are both units of the pair known. last has to hold the source unit,
        // not the folded one, for the pair to be put together correctly.
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
            d[i] = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, c)));
        else if (c < 0x80)
            d[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        else
            d[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
        last = c;
    }
    return out;
}

} // namespace

QString Questionnaire::GetXmlTypeFromHeading(const QString& field)
{
    if (mLookup)
        return mLookup->GetXmlTypeFromHeading(field);
    return guarded(QStringLiteral("Questionnaire.GetXmlTypeFromHeading"), QString(),
        [&] { return fieldXmlType(GetQuestion(field), field); });
}

namespace {

// Keeps the position of the first question that gives the key.
void insertFirst(QHash<QString, qsizetype>& table, const QString& key, qsizetype position)
{
    // QHash::insert replaces an existing value, so without this test the last question with a key
    // would win, while the scan in GetQuestion takes the first.
    if (!table.contains(key))
        table.insert(key, position);
}

} // namespace

int Questionnaire::XmlHeadingPosition(const QString& xmlHeading)
{
    if (mLookup)
        return mLookup->XmlHeadingPosition(xmlHeading);
    // Counts from 1, leaving 0 for "not found". The comparison is exact, unlike the one in
    // GetQuestion, which ignores case for XML headings.
    int position = 0;
    for (const auto& entry : *Questions()) {
        ++position;
        if (entry.item->XmlHeading() == xmlHeading)
            return position;
    }
    return 0;
}

std::vector<int> Questionnaire::BranchesForPage(int pageNumber)
{
    if (mLookup)
        return mLookup->BranchesForPage(*this, pageNumber);
    // Without a finder the page number is not considered and every rule is returned: three
    // branches give 1, 2, 3. The lower limit of 0 keeps a negative count from turning into a huge
    // size.
    std::vector<int> all(size_t(std::max(0, Branches()->Count())));
    std::iota(all.begin(), all.end(), 1);
    return all;
}

// Fills the tables in one pass over the questions, storing positions from 0. They are not updated
// afterwards, so a heading changed later would still be found under its old text.
QuestionFinder::QuestionFinder(Questionnaire& questionnaire)
    : mQuestions(questionnaire.Questions())
    , mItems(mQuestions->items())
{
    mHeadings.reserve(mItems.size());
    mXmlHeadings.reserve(mItems.size());
    mExactXmlHeadings.reserve(mItems.size());
    QStringList exact;
    QStringList prefixes;
    for (qsizetype i = 0; i < mItems.size(); ++i) {
        IQuestion& question = *mItems.at(i);
        insertFirst(mHeadings, question.Heading(), i);
        const QString xml = question.XmlHeading();
        // Two tables for one heading: the folded form serves GetQuestion, which ignores case, and
        // the exact form serves XmlHeadingPosition, which does not.
        insertFirst(mXmlHeadings, foldedAsCompared(xml), i);
        insertFirst(mExactXmlHeadings, xml, i);
        exact.clear();
        prefixes.clear();
        // False means that the question cannot list the names it accepts, so it has to be asked
        // each time. The positions enter mAsked in ascending order, which the early stop in
        // findBase relies on.
        if (!question.HeadingMatches(exact, prefixes)) {
            mAsked.push_back(i);
            continue;
        }
        for (const QString& name : std::as_const(exact))
            insertFirst(mAccepted, name, i);
        // Grouped by length, so that findBase needs one lookup for each different length and not
        // one for each prefix.
        for (const QString& prefix : std::as_const(prefixes))
            insertFirst(mAcceptedPrefixes[prefix.size()], foldedAsCompared(prefix), i);
    }
}

std::shared_ptr<IQuestion> QuestionFinder::GetQuestion(const QString& name) const
{
    const QString base = Question_BaseHeading(name);
    // Keyed by the question part, so Q5_1 and Q5_2 share one entry. A null answer is remembered
    // too, and an unknown name is searched for only once.
    if (const auto known = mAnswers.constFind(base); known != mAnswers.constEnd())
        return *known;
    std::shared_ptr<IQuestion> answer = findBase(base);
    mAnswers.insert(base, answer);
    return answer;
}

std::shared_ptr<IQuestion> QuestionFinder::findBase(const QString& base) const
{
    if (std::shared_ptr<IQuestion> q = mQuestions->find(base))
        return q;
    // GetQuestion's answer is the first question that fits in any of its ways: the least of the
    // first positions each table gives. The questions that cannot list what MatchesHeading
    // accepts are asked in order, those before that position only.
    qsizetype first = mItems.size();
    const auto consider = [&first](const QHash<QString, qsizetype>& table, const QString& key) {
        if (const auto at = table.constFind(key); at != table.constEnd())
            first = std::min(first, *at);
    };
    // first starts at the number of questions, meaning none, and consider only ever lowers it, so
    // the tables may be asked in any order.
    consider(mHeadings, base);
    const QString folded = foldedAsCompared(base);
    consider(mXmlHeadings, folded);
    consider(mAccepted, base);
    // A stored prefix of 6 units is compared with the first 6 units of the folded name. Longer
    // prefixes cannot fit and are skipped.
    for (auto byLength = mAcceptedPrefixes.cbegin(); byLength != mAcceptedPrefixes.cend(); ++byLength)
        if (byLength.key() <= folded.size())
            consider(byLength.value(), folded.left(byLength.key()));
    // If the tables gave position 2 and the questions to ask are 0, 1 and 3, then 0 and 1 are
    // asked and the loop stops at 3, which could not improve the answer.
    for (const qsizetype i : mAsked) {
        if (i >= first)
            break;
        if (mItems.at(i)->MatchesHeading(base)) {
            first = i;
            break;
        }
    }
    return first < mItems.size() ? mItems.at(first) : nullptr;
}

int QuestionFinder::XmlHeadingPosition(const QString& xmlHeading) const
{
    // The table counts from 0 and the answer from 1, as in Questionnaire::XmlHeadingPosition.
    const auto at = mExactXmlHeadings.constFind(xmlHeading);
    return at == mExactXmlHeadings.constEnd() ? 0 : int(*at) + 1;
}

std::vector<int> QuestionFinder::BranchesForPage(Questionnaire& questionnaire, int pageNumber) const
{
    // The rules are sorted by page at the first call and reused afterwards, so a branch added
    // later under the same finder is not seen.
    if (!mBranchPagesTaken) {
        mBranchPagesTaken = true;
        const std::shared_ptr<BranchList>& branches = questionnaire.Branches();
        for (int i = 1; i <= branches->Count(); ++i) {
            // A rule with page 0 is returned for every page. Rule numbers count from 1 and enter
            // each list in ascending order.
            const int page = branches->Item(i)->CheckPage(questionnaire);
            if (page == 0)
                mBranchesEverywhere.push_back(i);
            else
                mBranchPages[page].push_back(i);
        }
    }
    const std::vector<int> onPage = mBranchPages.value(pageNumber);
    std::vector<int> rules;
    rules.reserve(onPage.size() + mBranchesEverywhere.size());
    // std::merge needs both lists in ascending order and keeps the rules in their own order: 2, 5
    // on the page and 1, 4 everywhere give 1, 2, 4, 5.
    std::merge(onPage.begin(), onPage.end(), mBranchesEverywhere.begin(), mBranchesEverywhere.end(),
        std::back_inserter(rules));
    return rules;
}

QuestionLookupScope::QuestionLookupScope(Questionnaire& questionnaire)
    : mQuestionnaire(questionnaire)
{
    // Scopes may be nested. Only the one that finds no finder builds it and drops it again, so an
    // inner scope leaves the outer one's tables in place.
    if (!questionnaire.mLookup) {
        questionnaire.mLookup = std::make_shared<const QuestionFinder>(questionnaire);
        mOwner = true;
    }
}

QuestionLookupScope::~QuestionLookupScope()
{
    if (mOwner)
        mQuestionnaire.mLookup.reset();
}

// Uses the same fieldXmlType and the same error name as the questionnaire's own method; only the
// way the question is found differs.
QString QuestionFinder::GetXmlTypeFromHeading(const QString& field) const
{
    return guarded(QStringLiteral("Questionnaire.GetXmlTypeFromHeading"), QString(),
        [&] { return fieldXmlType(GetQuestion(field), field); });
}

std::shared_ptr<QuestionBase> Questionnaire::QuestionFactory(const QString& typeName)
{
    const QuestionRegistry::QuestionMaker make = QuestionRegistry::maker(typeName);
    // An unregistered type name is reported and gives null, as does a maker that returns nothing,
    // so the caller has to test the result.
    if (!make) {
        Debug_Assert(false, QStringLiteral("Questionnaire.QuestionFactory"));
        return nullptr;
    }
    std::shared_ptr<QuestionBase> question = make();
    if (!question)
        return nullptr;
    // Links both levels: the question to this questionnaire, and the properties to the question.
    // Without the second link setRequired would not reach the text fields of a fill-in question,
    // and the pane would not recognise a matrix.
    question->setParent(weak_from_this().lock());
    if (const std::shared_ptr<QuestionProperties> properties = question->Properties())
        properties->setParent(question);
    return question;
}

// An exact match on the names that IsDisplayedQuestion reserves, except time_submitted, and
// without its test of name endings.
bool Questionnaire::IgnoredQuestion(const QString& heading)
{
    // clang-format off
    static const char* const reserved[] = {
        "ZZZZZZOK", "HTTP_USER_AGENT", "REMOTE_ADDR", "REMOTE_HOST", "REMOTE_NAME", "REMOTE_USER",
        "EMAIL_DATE_RECEIVED", "EMAIL_ADDRESS_RECEIVED_FROM", "TEXT_EMAIL_RESPONSE",
        "TEXT_EMAIL_VALIDATION_ERRORS",
    };
    // clang-format on
    for (const char* name : reserved)
        if (heading == QLatin1String(name))
            return true;
    return false;
}

std::shared_ptr<FieldCatalogue> Questionnaire::FieldData()
{
    return guarded(QStringLiteral("FieldData"), std::shared_ptr<FieldCatalogue>(), [&] {
        auto catalogue = std::make_shared<FieldCatalogue>();
        // The fields come in question order. An error in one question makes the whole result null,
        // not a shortened catalogue, and SetColumnHeadings turns that null into an error of its
        // own.
        for (const auto& entry : *Questions())
            entry.item->AddFieldData(*catalogue);
        return catalogue;
    });
}

void Questionnaire::SetColumnHeadings(GridStore& flexGrid)
{
    guarded(QStringLiteral("Questionnaire.SetColumnHeadings"), [&] {
        const std::shared_ptr<FieldCatalogue> fields = FieldData();
        if (!fields)
            throw AppError(
                Rt::ErrObjectNotSet, QStringLiteral("The questionnaire's response fields cannot be listed."));
        // Field n goes to column n + 1, so three fields need five columns and fill 2 to 4, leaving
        // 0 and 1 free. At least one row is needed because the names go into row 0.
        flexGrid.resize(std::max(flexGrid.rows(), 1), fields->Count() + 2);
        for (int n = 1; n <= fields->Count(); ++n) {
            const QString name = fields->key(n);
            flexGrid.setText(0, n + 1, name);
            flexGrid.column(n + 1).key = name;
        }
    });
}

bool Questionnaire::IsValidDestination(const QString& heading)
{
    // Resolved like a field name, so a destination with or without the leading "Q" can match. A
    // hidden question, or one without properties, is refused.
    const std::shared_ptr<IQuestion> question = GetQuestion(heading);
    if (!question)
        return false;
    const std::shared_ptr<QuestionProperties> properties = question->Properties();
    return properties && !properties->HideQuestion;
}

std::shared_ptr<ISurveyImage> Questionnaire::GetImage(const QString& path, bool create)
{
    const std::shared_ptr<ImageList>& images = Images();
    for (const auto& entry : *images)
        if (entry.item->ImagePath() == path)
            return entry.item;
    // Without create the call only searches and leaves the list as it is.
    if (!create)
        return nullptr;
    const QuestionRegistry::ImageMaker make = QuestionRegistry::imageMaker();
    if (!make) {
        Debug_Assert(false, QStringLiteral("Questionnaire.GetImage"));
        return nullptr;
    }
    std::shared_ptr<ISurveyImage> image = make(path);
    // Added only when the maker delivered an image, so a failed attempt leaves no null entry, and
    // the next call for a path that succeeded finds the same object.
    if (image)
        images->Add(image);
    return image;
}
