#include "appenv/App_Spelling.h"

#include "appenv/ApplicationData.h"
#include "appenv/FileCopy.h"
#include "appenv/SpellingComponent.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A numeric setting: the number at the start of its text, 0 when there is none. The settings are
// switches compared with 0 and 1, so a number beyond the range of a double is simply neither.
double numberSetting(const QString& key, const QString& defaultValue)
{
    return Rt::valUnbounded(AppCon_GetStr(key, defaultValue));
}

const QString kDefaultDictionary = QStringLiteral("English (U.S.).DCT");

// A path setting: a full path as it stands; a relative one names a file of the dictionaries
// folder (never one relative to wherever the program was started).
QString asPath(const QString& setting)
{
    if (setting.isEmpty() || QFileInfo(setting).isAbsolute())
        return setting;
    return appData().DictionaryFile(setting);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

void SetSpellCheck(SpellingComponent& spell)
{
    guarded(QStringLiteral("App____x.bas.SetSpellCheck"), [&spell] {
        ApplicationData& data = appData();
        spell.setCheckAsYouTypeMode(
            numberSetting(QStringLiteral("Spelling.Check As You Type"), QStringLiteral("1")) == 1
                ? SpellingComponent::kCheckAsYouType
                : SpellingComponent::kCheckOff);
        spell.setIgnoreUppercase(numberSetting(QStringLiteral("Spelling.Ignore Uppercase"), QStringLiteral("1")) == 1);
        spell.setIgnoreMixedCase(numberSetting(QStringLiteral("Spelling.Ignore Mixed Case"), QStringLiteral("1")) == 1);
        spell.setIgnoreNumbers(numberSetting(QStringLiteral("Spelling.Ignore Numbers"), QStringLiteral("1")) == 1);

        const QString dictionaryKey = QStringLiteral("Spelling.Dictionary");
        const QString dictionary = data.DictionaryFile(AppCon_GetStr(dictionaryKey, kDefaultDictionary));
        if (isFile(dictionary)) {
            spell.setMainDictionary(dictionary);
        } else {
            spell.setMainDictionary(QString());
            AppCon_SetVal(dictionaryKey, QString());
        }

        const QString thesaurusKey = QStringLiteral("Spelling.Thesaurus");
        const QString thesaurus
            = asPath(AppCon_GetStr(thesaurusKey, data.DictionaryFile(QStringLiteral("rogets.the"))));
        if (isFile(thesaurus)) {
            spell.setThesaurusFile(thesaurus);
        } else {
            spell.setThesaurusFile(QString());
            AppCon_SetVal(thesaurusKey, QString());
        }

        spell.setCustomDictionary(QString());
        if (numberSetting(QStringLiteral("Spelling.Main Dictionary Only"), QStringLiteral("0")) != 0)
            return;

        const QString customKey = QStringLiteral("Spelling.Custom Dictionary");
        QString custom = asPath(AppCon_GetStr(customKey, data.DictionaryFile(QStringLiteral("custom.dic"))));
        // The words the user adds are written into the list: one shipped in the installation,
        // which is read-only, is used through the user's own copy.
        const bool ownCopy = HostPaths::insideInstallation(custom);
        if (ownCopy) {
            const QString own = HostPaths::userPathFor(custom);
            if (isFile(custom) && !isFile(own) && HostPaths::makePrivateFolder(QFileInfo(own).absolutePath()))
                AppEnvFiles::copyReplacing(custom, own);
            custom = own;
        }
        if (isFile(custom)) {
            spell.setCustomDictionary(custom);
            if (ownCopy)
                AppCon_SetVal(customKey, custom);
            return;
        }
        if (!custom.isEmpty()) {
            QFile created(custom);
            if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // The user's own words stay the user's: private in the private data folder.
                HostPaths::limitToFolderAccess(created, custom);
                created.close();
            }
        }
        if (isFile(custom)) {
            spell.setCustomDictionary(custom);
            AppCon_SetVal(customKey, custom);
        } else {
            AppCon_SetVal(customKey, QString());
        }
    });
}

void SetDictionaryLanguage(SpellingComponent& spell, const QString& language)
{
    guarded(QStringLiteral("App____x.bas.SetDictionaryLanguage"), [&] {
        ApplicationData& data = appData();
        const QString languageFile = data.DictionaryFile(language + QLatin1String(".DCT"));
        const QString fallback
            = data.DictionaryFile(AppCon_GetStr(QStringLiteral("Spelling.Dictionary"), data.DefaultDictionaryFile()));
        if (isFile(languageFile))
            spell.setMainDictionary(languageFile);
        else if (isFile(fallback))
            spell.setMainDictionary(fallback);
        else
            spell.setMainDictionary(QString());
    });
}
