// The rules of the web environment editor, apart from its window: which environments it offers,
// which one it shows, the check before an environment takes the typed values, adding, deleting,
// the default, and what OK and Cancel do to the manager and its file. The window moves the
// values between its controls and EnvironmentFields and asks these rules what to do; every
// message goes through the prompter.
//
// The editor edits the manager's environment objects in place: added and deleted environments
// and the default change the manager at once, the typed values when another environment is
// chosen or OK is pressed. OK writes the environment file; Cancel reads it again, which throws
// every change of the editor away.
#pragma once

#include "websettings/WebEnvironment.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Prompter;

// The values of the editing controls.
struct EnvironmentFields {
    // The selected response option (a WebResponseHandling code); -1 when none is selected.
    int32_t ResponseHandling = -1;
    QString PerlPath;
    QString PublishLocation;
    QString ConfigId;

    bool operator==(const EnvironmentFields&) const = default;
};

class EnvironmentEditing {
public:
    // `name` is the one environment to offer (the survey properties' choice); empty offers all.
    // Every message goes to `prompts`.
    EnvironmentEditing(Prompter& prompts, WebEnvironmentManager& manager, const QString& name);

    static QString baseCaption() { return QStringLiteral("Web Environment Editor"); }
    // "Web Environment Editor", or "Web Environment Editor [name]" for one environment.
    QString caption() const;
    // The chooser, its label, "&Add" and "&Delete" are there only when every environment is
    // offered.
    bool chooserVisible() const { return mName.isEmpty(); }
    // A partner's build keeps no database configuration: the frame is hidden.
    static bool databaseSettingsVisible();
    // The caption of the response option (0 to 3); in a partner's build the maker's name in
    // options 0 and 1 becomes the partner's short company name.
    static QString responseOptionCaption(int option);

    // The chooser's entries: every environment's name in the manager's order.
    QStringList names() const;
    // The entry selected when the editor opens: the given name, else the first; empty when the
    // manager has no environment.
    QString initialSelection() const;

    // The environment the controls show, or none.
    const WebEnvironmentPtr& shown() const { return mShown; }
    QString shownName() const { return mShown ? mShown->Name : QString(); }
    // Whether the controls may edit what is shown: there is an environment and it is not the
    // built-in easy one (which is shown read-only and cannot be deleted).
    bool editingEnabled() const;
    // The survey processor's path and the database configuration apply only to response
    // handling 1.
    static bool processorSettingsEnabled(int32_t responseHandling)
    {
        return responseHandling == ResponseSurveyProcessor;
    }
    // The values of an environment as the controls show them: PerlPath as the environment
    // returns it (the brand's script for handling 0).
    static EnvironmentFields fieldsOf(const WebEnvironment& environment);

    // The selection rule: the environment shown so far first takes the typed values; when they
    // fail the check (its message has been shown) nothing changes and the result is none, and
    // the chooser goes back to shownName(). Otherwise the named environment (none when the
    // manager has no such name) becomes the one shown and the result is its values (empty
    // values for none).
    std::optional<EnvironmentFields> select(const QString& name, const EnvironmentFields& typed);

    // Checks the typed values and, when they pass, writes them into the shown environment
    // (none shown: true, nothing written). Refused, each with a message titled with the
    // caption: handling 1 without a survey processor path, handling 1 without a survey location,
    // and a line break in the configuration ID (it becomes a line of the server's configuration
    // file, where a line break would start a key of its own). Texts are stored as typed. With no
    // option selected the environment keeps its response handling.
    bool StoreEnvironment(const EnvironmentFields& typed);

    // Adds a new environment of the name with initial values. An empty name does nothing; a name
    // the manager has already (letter case ignored) is refused with a message. True when added:
    // the window then appends the name and selects it (the selection rule runs).
    bool addEnvironment(const QString& name);
    // Deletes the shown environment after the user's Yes. The default one is refused with a
    // message. True when deleted: nothing is shown then, and the window selects its first entry
    // (the selection rule runs without storing the deleted one's values).
    bool deleteShown();
    // Makes the named environment the manager's default; nothing is checked or saved yet.
    void setDefault(const QString& name);

    // OK: the shown environment takes the typed values (stays open when they fail the check),
    // then the whole set is written to the environment file. A file that cannot be written is
    // told to the user and the editor stays open with the changes, so that they are not lost
    // unnoticed. True when the editor may close.
    bool accept(const EnvironmentFields& typed);
    // Cancel and the close box: the manager reads its file again, dropping every change.
    void discard();

    const WebEnvironmentManager& manager() const { return mManager; }

private:
    void inform(const QString& text) const;

    Prompter& mPrompts;
    WebEnvironmentManager& mManager;
    QString mName;
    WebEnvironmentPtr mShown;
};

// Whether the text holds a carriage return or a line feed.
bool containsLineBreak(const QString& text);
