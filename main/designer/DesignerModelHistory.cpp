#include "designer/DesignerModelHistory.h"

#include "host/Debug.h"
#include "host/KeyedList.h"
#include "host/xml/XmlNode.h"
#include "model/Branch.h"
#include "model/IQuestion.h"
#include "model/ISurveyImage.h"
#include "model/Questionnaire.h"
#include "model/Trigger.h"
#include "richtext/RichText.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace {

// Between the parts of an element's description: characters no XML text can hold.
constexpr char16_t kPart = 0x1E;
constexpr char16_t kEnd = 0x1F;

// An element as its settings show it: its name, its attributes in the order of their names and
// its child elements, without any text. The texts are the Normal view's, which every parse reads.
void describe(const XmlNode& element, QString& out)
{
    out += element.name();
    QStringList names = element.attributeNames();
    names.sort();
    for (const QString& name : std::as_const(names)) {
        out += kPart;
        out += name;
        out += u'=';
        out += element.attribute(name).value_or(QString());
    }
    for (const XmlNode& child : element.childElements()) {
        out += kPart;
        describe(child, out);
    }
    out += kEnd;
}

QString description(const XmlNode& element)
{
    QString out;
    describe(element, out);
    return out;
}

// What a questionnaire's settings look like, element by element of its saved form: the
// questions by XML heading and the images by file (their settings, without their texts), the
// rules and triggers whole, in their order.
struct Settings {
    QHash<QString, QString> questions;
    QHash<QString, QString> images;
    QStringList branches;
    QStringList triggers;

    bool operator==(const Settings& other) const
    {
        return questions == other.questions && images == other.images && branches == other.branches
            && triggers == other.triggers;
    }
};

QString questionKey(const QString& xmlHeading)
{
    return xmlHeading.toCaseFolded();
}

Settings settingsOf(const XmlDocument& document)
{
    Settings settings;
    for (const XmlNode& child : document.documentElement().childElements()) {
        const QString name = child.name();
        if (name == QLatin1String("Question"))
            settings.questions.insert(
                questionKey(child.attribute(QStringLiteral("name")).value_or(QString())), description(child));
        else if (name == QLatin1String("Image"))
            settings.images.insert(child.attribute(QStringLiteral("src")).value_or(QString()), description(child));
        else if (name == QLatin1String("Branch"))
            settings.branches << child.xml();
        else if (name == QLatin1String("Trigger"))
            settings.triggers << child.xml();
    }
    return settings;
}

QByteArray compressed(const XmlDocument& document)
{
    return qCompress(document.toBytes());
}

std::optional<XmlDocument> uncompressed(const QByteArray& bytes)
{
    XmlDocument document;
    if (!document.loadBytes(qUncompress(bytes)))
        return std::nullopt;
    return document;
}

// The rules of `into` (read from `intoRules`, in their order) as the user left them since `was`:
// those deleted since go, those made since (the objects of `now`, read from `nowRules`) are added.
template <typename T>
void keepRuleChanges(KeyedList<T>& into, const QStringList& intoRules, const QStringList& was, KeyedList<T>& now,
    const QStringList& nowRules)
{
    if (into.Count() != intoRules.size() || now.Count() != nowRules.size())
        return;
    QStringList deleted = was;
    QStringList made;
    for (const QString& rule : nowRules) {
        if (!deleted.removeOne(rule))
            made << rule;
    }
    for (int n = into.Count(); n >= 1; --n) {
        if (deleted.removeOne(intoRules.at(n - 1)))
            into.Remove(n);
    }
    for (int n = 1; n <= now.Count(); ++n) {
        if (made.removeOne(nowRules.at(n - 1)))
            into.Add(now.Item(n));
    }
}

} // namespace

DesignerModelHistory::DesignerModelHistory(RichText& normal, Hooks hooks)
    : mNormal(normal)
    , mHooks(std::move(hooks))
{
    mEdits = QObject::connect(normal.document(), &QTextDocument::undoCommandAdded, [this] { follow(true); });
    mTextChanges = QObject::connect(&normal, &RichText::textChanged, [this] { follow(false); });
    follow(false);
}

DesignerModelHistory::~DesignerModelHistory()
{
    QObject::disconnect(mEdits);
    QObject::disconnect(mTextChanges);
}

void DesignerModelHistory::start()
{
    follow(false);
    restart(mState, mRedo);
    mFollowedAt = mState;
}

std::vector<int> DesignerModelHistory::sharingWindow(int except) const
{
    std::vector<int> states;
    for (int i = 0; i < int(mKept.size()); ++i) {
        if (!mKept.at(size_t(i)) && i != except)
            states.push_back(i);
    }
    return states;
}

// --- Following the undo history ---------------------------------------------------------------

void DesignerModelHistory::follow(bool edited)
{
    if (mMoving)
        return;
    const QTextDocument& document = *mNormal.document();
    const int generation = mNormal.UndoGeneration();
    const int now = document.availableUndoSteps();
    // The control's own count: the document's count of steps to redo can read 0 after an Undo.
    const int redo = mNormal.RedoCount();
    if (generation != mGeneration) {
        mGeneration = generation;
        restart(now, redo);
    } else if (now < mState && redo == 0) {
        // Nothing to redo after going back: the history was emptied, not undone.
        restart(now, redo);
    } else if (edited || (now == mState && redo < mRedo) || (now > mState && mRedo == 0)) {
        edit(now, redo);
    } else if (now == mState) {
        // A change added to the last step (typing goes on): that state's text is another now.
        if (mFollowedAt == now)
            mFollowedAt = -1;
        mRedo = redo;
    } else {
        mState = now;
        mRedo = redo;
        if (int(mKept.size()) <= now)
            mKept.resize(size_t(now) + 1);
        move(now);
    }
}

void DesignerModelHistory::restart(int state, int redo)
{
    mKept.assign(size_t(state) + 1, nullptr);
    mState = state;
    mRedo = redo;
    mFollowedAt = -1;
}

void DesignerModelHistory::edit(int now, int redo)
{
    // The edit was made in the state shown: the states that followed it are gone, and a
    // questionnaire read from one of them follows no text any more.
    const int at = mState;
    if (int(mKept.size()) > at + 1)
        mKept.resize(size_t(at) + 1);
    QHash<const Kept*, KeptPtr> orphaned;
    for (KeptPtr& kept : mKept) {
        if (!kept || kept->followedAt <= at)
            continue;
        KeptPtr& replacement = orphaned[kept.get()];
        if (!replacement) {
            auto copy = std::make_shared<Kept>(*kept);
            copy->followedAt = -1;
            replacement = std::move(copy);
        }
        kept = replacement;
    }
    if (mFollowedAt > at || (mFollowedAt == at && now == at))
        mFollowedAt = -1;
    // The new states share the window's questionnaire.
    mKept.resize(size_t(std::max(now, at)) + 1);
    mState = now;
    mRedo = redo;
}

void DesignerModelHistory::move(int to)
{
    const KeptPtr target = mKept.at(size_t(to));
    Questionnaire* window = mHooks.questionnaire ? mHooks.questionnaire() : nullptr;
    // The same questionnaire goes with both states: the next parse reads the text into it.
    if (!target || !window || !mHooks.prompts)
        return;
    // The window's taking the questionnaire is no change of the text to follow.
    const QScopedValueRollback<bool> moving(mMoving, true);
    guarded(QStringLiteral("DesignerModelHistory.move"), [&] {
        const std::vector<int> leaving = sharingWindow(to);
        const std::optional<XmlDocument> left = window->XmlSaveDocument();
        const std::optional<XmlDocument> kept = uncompressed(target->questionnaire);
        const std::optional<XmlDocument> successor = uncompressed(target->successor);
        if (!left || !kept || !successor)
            return;
        auto restored = std::make_shared<Questionnaire>(window->services());
        if (!restored->XmlLoadDocument(*mHooks.prompts, *kept, false))
            return;

        // What the user changed since the questionnaire was left behind stays as it is now.
        const Settings was = settingsOf(*successor);
        const Settings current = settingsOf(*left);
        const Settings keptSettings = settingsOf(*kept);
        for (const auto& entry : *window->Questions()) {
            IQuestion& question = *entry.item;
            const QString key = questionKey(question.XmlHeading());
            if (was.questions.value(key) == current.questions.value(key))
                continue;
            if (const std::shared_ptr<IQuestion> back = restored->GetQuestion(question.XmlHeading()))
                back->AddProperties(question);
        }
        for (const auto& entry : *window->Images()) {
            ISurveyImage& image = *entry.item;
            const QString path = image.ImagePath();
            if (was.images.value(path) == current.images.value(path))
                continue;
            if (const std::shared_ptr<ISurveyImage> back = restored->GetImage(path, false))
                back->AddProperties(image);
        }
        keepRuleChanges(
            *restored->Branches(), keptSettings.branches, was.branches, *window->Branches(), current.branches);
        keepRuleChanges(
            *restored->Triggers(), keptSettings.triggers, was.triggers, *window->Triggers(), current.triggers);

        // The survey's own settings are the window's: the text's steps never change them.
        restored->setProperties(window->Properties());
        restored->setLabels(window->Labels());
        restored->setValidationMessages(window->ValidationMessages());
        if (window->ScannerProperties())
            restored->setScannerProperties(window->ScannerProperties());
        if (window->InputTypes()) {
            restored->setInputTypes(window->InputTypes());
            // The fill-in fields bind to the input types now held.
            for (const auto& entry : *restored->Questions()) {
                if (entry.item->XMLType() == QLatin1String("text"))
                    entry.item->AddProperties(*entry.item);
            }
        }
        restored->Header = window->Header;
        restored->Footer = window->Footer;
        restored->QueFilepath = window->QueFilepath;
        restored->IsDirty = true;

        // The states that shared the window's questionnaire keep it as it was; those that kept
        // this one share the window's from now on.
        auto leftBehind = std::make_shared<Kept>();
        leftBehind->questionnaire = compressed(*left);
        leftBehind->followedAt = mFollowedAt;
        for (KeptPtr& state : mKept) {
            if (state == target)
                state = nullptr;
        }
        mFollowedAt = target->followedAt;
        mHooks.restore(restored, mFollowedAt == to);
        if (const std::optional<XmlDocument> taken = restored->XmlSaveDocument())
            leftBehind->successor = compressed(*taken);
        const KeptPtr shared = std::move(leftBehind);
        for (const int state : leaving)
            mKept[size_t(state)] = shared;
    });
}

// --- Parses -------------------------------------------------------------------------------------

DesignerModelHistory::Parse DesignerModelHistory::beforeParse(Questionnaire* current)
{
    follow(false);
    Parse parse;
    parse.followedAt = mFollowedAt;
    // Only states that share the questionnaire need it kept.
    if (current && !sharingWindow(mState).empty())
        parse.before = current->XmlSaveDocument();
    return parse;
}

void DesignerModelHistory::afterParse(Parse parse, Questionnaire& parsed)
{
    follow(false);
    if (parse.before) {
        // Kept only when the parse left settings behind: otherwise the new questionnaire holds
        // every setting the old one did, and the states before share it.
        const std::optional<XmlDocument> after = parsed.XmlSaveDocument();
        if (after && !(settingsOf(*parse.before) == settingsOf(*after))) {
            auto kept = std::make_shared<Kept>();
            kept->questionnaire = compressed(*parse.before);
            kept->successor = compressed(*after);
            kept->followedAt = parse.followedAt;
            const KeptPtr shared = std::move(kept);
            for (const int state : sharingWindow(mState))
                mKept[size_t(state)] = shared;
        }
    }
    mFollowedAt = mState;
}
