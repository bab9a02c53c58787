// A survey: a questionnaire and the store that holds its responses. Given a data location it
// decides what the location is, opens the right store and loads the questionnaire from it:
//
//   * a location holding "|" is a connection descriptor (data source, user, password, schema);
//   * otherwise a location holding "/" or "\", with the extension MDB in any case, or naming an
//     existing file is a response database file;
//   * anything else is a descriptor made of a data source's name alone.
//
// A file opens as the one-row-per-answer store when it holds VlmRespondentData, else as the
// wide store. A file without a stored questionnaire (VlmQuestions) was written by an earlier
// version: the user is offered its conversion ("Data Conversion"), which the legacy converter
// carries out. A descriptor opens the store that the SQL store factory makes.
//
// The survey owns its questionnaire and its store, and closes the store when it goes only when
// its own Initialize opened it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "datastores/SqlLogin.h"
#include "datastores/SqlStoreFactory.h"

class IDataConnection;
class JetDataConnection;
class Prompter;
class Questionnaire;
struct QuestionnaireOpening;

class VlmSurvey {
public:
    // `prompter` is asked whether an earlier version's database is converted and told the
    // conversion's outcome. The questionnaire of a survey on a database server, and the file of
    // a survey whose questionnaire has none, are chosen in the recent-files dialog of `opening`.
    // The program's SQL stores ask for a login and a survey through `sqlAsk` (SqlLogin.h).
    // sqlStoreMaker makes the store of a connection descriptor (empty: the program's, MakeSqlStore).
    VlmSurvey(Prompter& prompter, std::shared_ptr<const QuestionnaireOpening> opening, SqlAsk sqlAsk = {},
        SqlStoreMaker sqlStoreMaker = {});
    ~VlmSurvey();
    VlmSurvey(const VlmSurvey&) = delete;
    VlmSurvey& operator=(const VlmSurvey&) = delete;

    // What the survey opens questionnaires with (and makes them with: its services).
    const QuestionnaireOpening& opening() const { return *mOpening; }
    const std::shared_ptr<Questionnaire>& GetQuestionnaire() const { return mQuestionnaire; }
    void SetQuestionnaire(std::shared_ptr<Questionnaire> questionnaire) { mQuestionnaire = std::move(questionnaire); }
    const std::shared_ptr<IDataConnection>& DataConnection() const { return mDataConnection; }
    void SetDataConnection(std::shared_ptr<IDataConnection> store) { mDataConnection = std::move(store); }

    // Opens the store of the location and loads its questionnaire; true on success. Failures
    // are reported as "Survey.Initialize" (the stores tell the user their own).
    bool Initialize(const QString& DataLocation);
    // The questionnaire file of the survey: the questionnaire's own path; else the database's
    // path with the extension "que" when that file exists; else the file the user picks in the
    // recent-files dialog ("Specify The Questionnaire"; empty after Cancel). The answer is kept
    // in the questionnaire. Reported as "Survey.QueFilePath" (then empty).
    QString QueFilepath();

    // What a data location is.
    enum class LocationKind { File, Descriptor };
    static LocationKind KindOfLocation(const QString& DataLocation);

    // Converts the wide database of an earlier version in the survey's place: backs the old file
    // up, puts a database of the current layout at its path and sets the survey's questionnaire
    // and store. Without one installed, ConvertLegacyDatabase (LegacyConversion.h) does it; tests
    // install their own.
    using LegacyConverter = std::function<bool(VlmSurvey& survey, JetDataConnection& oldStore)>;
    static LegacyConverter setLegacyConverter(LegacyConverter converter);

private:
    bool OpenJetConnection(const QString& path);
    bool OpenSqlConnection(const QString& DataLocation);
    bool ConvertLegacyMdb(IDataConnection& oldStore);

    Prompter& mPrompter;
    std::shared_ptr<const QuestionnaireOpening> mOpening;
    std::shared_ptr<Questionnaire> mQuestionnaire;
    std::shared_ptr<IDataConnection> mDataConnection;
    SqlAsk mSqlAsk;
    SqlStoreMaker mSqlStoreMaker;
    bool mOpened = false;
};
