/*
 * Opens a survey from its data location and keeps the questionnaire and the store together.
 * Initialize sorts the location into file or descriptor and hands it to one of two openers. Each
 * opener works on local objects and moves them into the members only once the questionnaire is
 * loaded, so an attempt that fails before that leaves the survey's earlier pair in place. A file
 * without a stored questionnaire takes a third way, where the converter sets the members through
 * the survey's public setters. QueFilepath later uses whichever pair is set.
 */
#include "datastores/VlmSurvey.h"

#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/LegacyConversion.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlStoreFactory.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IDataConnection.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"

#include <QFileInfo>

namespace {

// One converter serves all surveys of the process. The static is made at the first call and starts
// empty, which ConvertLegacyMdb takes as the built-in conversion.
VlmSurvey::LegacyConverter& legacyConverter()
{
    static VlmSurvey::LegacyConverter converter;
    return converter;
}

// The extension after the last dot of the file name; empty when it has none.
QString extensionOf(const QString& path)
{
    // A dot counts only after the last slash of either kind: "dir.v2/survey" has its dot at 3 and
    // its slash at 6, so the result is empty. With neither present both are -1 and the result is
    // empty too.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot + 1) : QString();
}

} // namespace

VlmSurvey::VlmSurvey(
    Prompter& prompter, std::shared_ptr<const QuestionnaireOpening> opening, SqlAsk sqlAsk, SqlStoreMaker sqlStoreMaker)
    : mPrompter(prompter)
    , mOpening(std::move(opening))
    , mSqlAsk(std::move(sqlAsk))
    , mSqlStoreMaker(std::move(sqlStoreMaker))
{
}

VlmSurvey::~VlmSurvey()
{
    // A store handed in through SetDataConnection alone is left open, because its giver may still
    // be using it.
    if (mOpened && mDataConnection)
        mDataConnection->CloseConnection();
}

VlmSurvey::LegacyConverter VlmSurvey::setLegacyConverter(LegacyConverter converter)
{
    // The converter installed before is handed back, so a test can put it in place again when it
    // ends.
    LegacyConverter before = std::move(legacyConverter());
    legacyConverter() = std::move(converter);
    return before;
}

VlmSurvey::LocationKind VlmSurvey::KindOfLocation(const QString& DataLocation)
{
    // A descriptor may hold a domain login ("Sales|CORP\anna|pw"): the bar decides first.
    if (DataLocation.contains(u'|'))
        return LocationKind::Descriptor;
    // Existence is not checked here: a path to a missing file is still a file, and the failure
    // then comes from the file store instead of a login attempt.
    if (DataLocation.contains(u'/') || DataLocation.contains(u'\\'))
        return LocationKind::File;
    if (extensionOf(DataLocation).compare(QLatin1String("MDB"), Qt::CaseInsensitive) == 0)
        return LocationKind::File;
    // This catches a bare name with another extension, looked up in the working directory. An
    // empty location skips the lookup and ends as a descriptor.
    if (!DataLocation.isEmpty() && QFileInfo(DataLocation).isFile())
        return LocationKind::File;
    return LocationKind::Descriptor;
}

bool VlmSurvey::Initialize(const QString& DataLocation)
{
    return guarded(QStringLiteral("Survey.Initialize"), false, [&] {
        const bool opened = KindOfLocation(DataLocation) == LocationKind::File ? OpenJetConnection(DataLocation)
                                                                               : OpenSqlConnection(DataLocation);
        // The flag is set only after success, since it makes the destructor close the store.
        if (opened)
            mOpened = true;
        return opened;
    });
}

bool VlmSurvey::OpenSqlConnection(const QString& DataLocation)
{
    // A maker that gives no store ends the opening quietly with false.
    std::shared_ptr<IDataConnection> store = MakeSqlStore(mPrompter, mSqlAsk, mSqlStoreMaker);
    if (!store || !store->OpenConnection(DataLocation))
        return false;
    auto questionnaire = std::make_shared<Questionnaire>(mOpening->services);
    bool loaded = false;
    // The store's type decides where the questionnaire comes from. The wide store has the user
    // choose one and then takes its table name from it; any other store, a test's own included,
    // reads the questionnaire itself.
    if (auto* wide = dynamic_cast<SQLDataConnection*>(store.get())) {
        // The questionnaire the user chooses is read once, into the survey's own object.
        loaded = SelectQuestionnaire(mPrompter, *mOpening, questionnaire) && questionnaire
            && wide->SetTableName(*questionnaire);
    } else {
        loaded = store->GetQuestionnaire(*questionnaire);
    }
    // The survey does not hold this store yet, so its destructor would not close it; it is closed
    // here.
    if (!loaded) {
        store->CloseConnection();
        return false;
    }
    mQuestionnaire = std::move(questionnaire);
    mDataConnection = std::move(store);
    return true;
}

bool VlmSurvey::OpenJetConnection(const QString& path)
{
    return guarded(QStringLiteral("Survey.OpenJetConnection"), false, [&] {
        std::shared_ptr<IDataConnection> store;
        // The file is opened as a one-row-per-answer store first, merely to look for the table
        // that tells the two layouts apart.
        auto deep = std::make_shared<DeepJetConnection>(mPrompter, mOpening->services);
        if (!deep->OpenConnection(path))
            return false;
        if (deep->DoesTableExist(QStringLiteral("VlmRespondentData"))) {
            store = deep;
        } else {
            // The probing store lets go of the file before the wide store opens the same path.
            deep->CloseConnection();
            auto wide = std::make_shared<JetDataConnection>(mPrompter);
            if (!wide->OpenConnection(path))
                return false;
            store = wide;
        }
        if (store->DoesTableExist(QStringLiteral("VlmQuestions"))) {
            auto questionnaire = std::make_shared<Questionnaire>(mOpening->services);
            if (!store->GetQuestionnaire(*questionnaire)) {
                store->CloseConnection();
                return false;
            }
            mQuestionnaire = std::move(questionnaire);
            mDataConnection = std::move(store);
            return true;
        }
        // From here on the file has no stored questionnaire, so the only way to a usable survey is
        // the conversion.
        const PromptAnswer answer
            = mPrompter.message({ QStringLiteral("This appears to be a Quorvex database from a previous version.\r\n"
                                                 "Do you want to convert the old file to the current version?\r\n\r\n"
                                                 "If you click OK your old file will be backed up.\r\n"
                                                 "A new file will be created in its place in the new Quorvex format."),
                QStringLiteral("Data Conversion"), PromptIcon::Information, PromptButtons::OkCancel });
        // Cancel skips the converter altogether, so the old file is not converted.
        const bool converted = answer != PromptAnswer::Cancel && ConvertLegacyMdb(*store);
        // A successful converter normally leaves a new store in the survey, and the old one is
        // then closed. If the survey holds this very store after a success, it stays open for
        // further use.
        if (!converted || mDataConnection != store)
            store->CloseConnection();
        return converted;
    });
}

bool VlmSurvey::ConvertLegacyMdb(IDataConnection& oldStore)
{
    return guarded(QStringLiteral("Survey.ConvertLegacyMdb"), false, [&] {
        // A one-row-per-answer file without a questionnaire also gets this far. The error thrown
        // for it is caught by the surrounding guard, so the caller sees false.
        auto* wide = dynamic_cast<JetDataConnection*>(&oldStore);
        if (!wide)
            throw AppError(13,
                QStringLiteral("Only a response database with one column per field can be converted; this one "
                               "keeps one row per answer and has no questionnaire."));
        // Calling an empty std::function would throw, so the built-in conversion is chosen before
        // the call.
        if (!legacyConverter())
            return ConvertLegacyDatabase(*this, *wide, mPrompter);
        return legacyConverter()(*this, *wide);
    });
}

QString VlmSurvey::QueFilepath()
{
    return guarded(QStringLiteral("Survey.QueFilePath"), QString(), [&] {
        if (mQuestionnaire && !mQuestionnaire->QueFilepath.isEmpty())
            return mQuestionnaire->QueFilepath;
        QString candidate;
        const QString source = mDataConnection ? mDataConnection->DataSource() : QString();
        const QString extension = extensionOf(source);
        // For "C:/data/Panel.MDB" the base keeps its dot, "C:/data/Panel.", and Panel.QUE is tried
        // before Panel.que. An extension in mixed case such as "Mdb" starts with the lower-case
        // name. The order matters where file names are case-sensitive.
        if (extension.compare(QLatin1String("MDB"), Qt::CaseInsensitive) == 0) {
            // The questionnaire's extension in the case of the database's, then the other case.
            const QString base = source.left(source.size() - extension.size());
            const QStringList cases
                = extension == QLatin1String("MDB") ? QStringList { "QUE", "que" } : QStringList { "que", "QUE" };
            for (const QString& que : cases) {
                if (QFileInfo(base + que).isFile()) {
                    candidate = base + que;
                    break;
                }
            }
        }
        // A source without the MDB extension, such as a data source's name, comes straight here.
        if (candidate.isEmpty())
            candidate = mOpening->chooseRecent(
                QStringLiteral("Questionnaire"), QStringLiteral("que"), QStringLiteral("Specify The Questionnaire"));
        // After Cancel an empty path is stored, which the test at the top does not accept as an
        // answer, so the next call searches and asks again. Without a questionnaire nothing is
        // remembered.
        if (mQuestionnaire)
            mQuestionnaire->QueFilepath = candidate;
        return candidate;
    });
}
