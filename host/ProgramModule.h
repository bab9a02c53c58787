// A module of the program's own: a library in the program's folder (or at a path a test names)
// that the program loads when something first needs it, so that starting the program loads
// neither it nor the libraries it links. It is loaded once and stays loaded (the objects it made
// and the libraries it links live on after this object); its entries are plain C functions found
// by name. When it cannot be loaded, or lacks an entry, problem() says so in the user's words.
//
// The system libraries loaded on first use, and the thesaurus module whose functions are taken as
// a table from several threads, go through LibraryOnFirstUse instead: this class serves the
// modules the windows use on the program's main thread and whose failures the user is told.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QLibrary;

class ProgramModule {
public:
    // `fileName`: the module's file in the program's folder ("libquorvexcharts.so"); `what` begins
    // the problem's sentence ("The charts"); `path`: a test's file instead, empty for the
    // program's folder.
    ProgramModule(QString fileName, QString what, QString path = QString());
    // The file stays loaded: only the loader's object goes.
    ~ProgramModule();
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The module's file.
    QString path() const;
    // Loads the module at the first call; true while it is loaded. A file that could not be
    // loaded is not tried again.
    bool load();
    // The entry of the name, the module loaded first; nullptr when the module cannot be loaded or
    // lacks the entry, with problem() saying which.
    QFunctionPointer entry(const char* name);
    template <typename Entry> Entry entry(const char* name) { return reinterpret_cast<Entry>(entry(name)); }
    // Keeps a failure found once the module was loaded (such as an entry that gave nothing),
    // worded as the others: `reason` ends the sentence ("it made no engine.").
    void fail(const QString& reason);
    // Why the module cannot serve, in a user's words: "<what> could not be loaded (<path>):
    // <reason>"; "" before the first use and while it serves.
    QString problem() const;

private:
    const QString mFileName;
    const QString mWhat;
    const QString mPath;
    std::unique_ptr<QLibrary> mLibrary;
    QString mProblem;
};
