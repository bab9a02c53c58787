/*
 * Carries typed values from the editor's controls into the environment objects that the manager
 * holds. The state behind it all is mShown, the environment on display: select and accept both
 * pass the typed values through StoreEnvironment into it before going further, and deleteShown and
 * discard clear it. Adding, deleting and choosing the default go straight to the manager, but only
 * accept saves to the file.
 */
#include "webgen/EnvironmentEditing.h"

#include "appenv/ApplicationBranding.h"
#include "host/Prompter.h"

#include <QLatin1String>

namespace {

// The maker's name as the response options spell it.
const QLatin1String kMakerName("Velmora");

} // namespace

bool containsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Prompter and manager are kept by reference and must outlive the editor. mShown starts empty, so
// the first select has nothing to store.
EnvironmentEditing::EnvironmentEditing(Prompter& prompts, WebEnvironmentManager& manager, const QString& name)
    : mPrompts(prompts)
    , mManager(manager)
    , mName(name)
{
}

QString EnvironmentEditing::caption() const
{
    return mName.isEmpty() ? baseCaption() : baseCaption() + QLatin1String(" [") + mName + u']';
}

bool EnvironmentEditing::databaseSettingsVisible()
{
    return !appBranding().IsBranded();
}

QString EnvironmentEditing::responseOptionCaption(int option)
{
    // clang-format off
    static const char* const captions[] = {
        "Use Velmora server to forward response to your inbox  (single page surveys only)",
        "Use the Velmora Survey Processor",
        "Use Frontpage Extensions on your server (single page surveys only)",
        "Use MAILTO tag (single page surveys only)",
    };
    // clang-format on
    if (option < 0 || option > 3)
        return QString();
    QString caption = QLatin1String(captions[option]);
    // Only options 0 and 1 name the maker, so the others keep their text. With the short name "X",
    // option 1 reads "Use the X Survey Processor".
    if (option <= ResponseSurveyProcessor && appBranding().IsBranded())
        caption.replace(kMakerName, appBranding().CompanyNameShort, Qt::CaseSensitive);
    return caption;
}

QStringList EnvironmentEditing::names() const
{
    QStringList list;
    for (const auto& entry : mManager.Environments())
        list.append(entry.item->Name);
    return list;
}

QString EnvironmentEditing::initialSelection() const
{
    // The given name is not looked up here; if the manager lacks it, select simply shows none and
    // returns empty fields.
    if (!mName.isEmpty())
        return mName;
    const QStringList list = names();
    return list.isEmpty() ? QString() : list.first();
}

bool EnvironmentEditing::editingEnabled() const
{
    // The comparison ignores letter case, so the built-in environment stays read-only however its
    // name is capitalised.
    return mShown && mShown->Name.compare(WebEnvironmentManager::EasyEnvironmentName(), Qt::CaseInsensitive) != 0;
}

EnvironmentFields EnvironmentEditing::fieldsOf(const WebEnvironment& environment)
{
    // The values are matched by position to the members of EnvironmentFields. Three of them are
    // strings in a row, so changing the order in the struct would still compile but would swap
    // them silently.
    return EnvironmentFields { environment.ResponseHandling, environment.PerlPath(), environment.PublishLocation,
        environment.ConfigId };
}

std::optional<EnvironmentFields> EnvironmentEditing::select(const QString& name, const EnvironmentFields& typed)
{
    // Must run before mShown changes, because StoreEnvironment writes into whatever mShown points
    // to; afterwards the typed values would land in the newly chosen environment.
    if (mShown && !StoreEnvironment(typed))
        return std::nullopt;
    mShown = mManager.NamedEnvironment(name);
    return mShown ? fieldsOf(*mShown) : EnvironmentFields {};
}

bool EnvironmentEditing::StoreEnvironment(const EnvironmentFields& typed)
{
    if (!mShown)
        return true;
    // Every check comes before the first assignment, so a refused set of values leaves the
    // environment wholly unchanged.
    const bool processor = typed.ResponseHandling == ResponseSurveyProcessor;
    if (processor && typed.PerlPath.isEmpty()) {
        inform(QStringLiteral("Please specify a path to the Survey Processor."));
        return false;
    }
    if (processor && typed.PublishLocation.isEmpty()) {
        inform(QStringLiteral("Please specify a path to where the survey will be located."));
        return false;
    }
    // Unlike the two checks above, this one applies to every response handling, because the ID is
    // stored below whichever option is selected.
    if (containsLineBreak(typed.ConfigId)) {
        inform(QStringLiteral("The Database Configuration ID cannot contain a line break."));
        return false;
    }
    mShown->ConfigId = typed.ConfigId;
    mShown->setPerlPath(typed.PerlPath);
    mShown->PublishLocation = typed.PublishLocation;
    if (typed.ResponseHandling >= 0)
        mShown->ResponseHandling = typed.ResponseHandling;
    return true;
}

bool EnvironmentEditing::addEnvironment(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (mManager.Exists(name)) {
        inform(QLatin1String("A Web Environment with the name: ") + name + QLatin1String(" already exists."));
        return false;
    }
    auto added = std::make_shared<WebEnvironment>();
    added->Name = name;
    mManager.AddEnvironment(added);
    return true;
}

bool EnvironmentEditing::deleteShown()
{
    if (!mShown)
        return false;
    // Tested before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (mShown->Default) {
        inform(QStringLiteral("Can not delete the default profile."));
        return false;
    }
    const PromptAnswer answer
        = mPrompts.message(PromptMessage { QStringLiteral("Are you sure you wish to delete this Web Environment?"),
            caption(), PromptIcon::None, PromptButtons::YesNo });
    if (answer != PromptAnswer::Yes)
        return false;
    // mShown is released only after the removal: it supplies the name and keeps the object holding
    // that name alive during the call.
    mManager.RemoveEnvironment(mShown->Name);
    mShown.reset();
    return true;
}

void EnvironmentEditing::setDefault(const QString& name)
{
    if (mManager.Exists(name))
        mManager.SetDefaultNamedEnvironment(name);
}

bool EnvironmentEditing::accept(const EnvironmentFields& typed)
{
    // The typed values have to be in the environment before XmlSave, or the file would miss the
    // last edits.
    if (!StoreEnvironment(typed))
        return false;
    if (mManager.XmlSave())
        return true;
    // Nothing is rolled back and mShown stays set, so pressing OK again stores the values and
    // tries the save once more.
    mPrompts.message(PromptMessage { QLatin1String("The Web Environments could not be saved to ") + mManager.filePath()
            + QLatin1String(".\r\nYour changes are kept while this window stays open; Cancel discards them."),
        caption(), PromptIcon::Warning, PromptButtons::Ok });
    return false;
}

void EnvironmentEditing::discard()
{
    mManager.ReInit(mPrompts);
    // The shown object dates from before the reload; holding on to it would let a later store
    // write into an environment the manager may no longer use.
    mShown.reset();
}

void EnvironmentEditing::inform(const QString& text) const
{
    mPrompts.message(PromptMessage { text, caption(), PromptIcon::Information, PromptButtons::Ok });
}
