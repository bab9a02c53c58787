// A shared library that only some work needs, loaded with the functions the program calls on
// their first use and kept loaded until the program ends, so that starting the program never
// maps or relocates it.
#pragma once

#include <QLibrary>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Why a library's functions could not be had.
struct LibraryFailure {
    QString fileName; // the library's file, "libodbc.so.2"
    QString function; // the function it lacks; empty when the library itself could not be loaded
    QString reason; // the loader's words
};

// Takes the functions of a loaded library by name; the first one missing is kept.
class LibraryResolver {
public:
    explicit LibraryResolver(QLibrary& library)
        : mLibrary(library)
    {
    }
    // `function` is a typed pointer of the table, declared from the library's own header.
    template <typename F> void take(F& function, const char* name) { function = reinterpret_cast<F>(address(name)); }
    // The first function missing, or null when every one was found.
    const char* missing() const { return mMissing; }

private:
    QFunctionPointer address(const char* name);
    QLibrary& mLibrary;
    const char* mMissing = nullptr;
};

// The file a library's name and major version name ("odbc", 2: "libodbc.so.2"). A version below 0
// says the name is already the file's path (a module of the program's own, in its folder).
QString libraryFileName(const QString& name, int version);

// Loads `library` (its file `fileName`) and has `fill` take the functions through it; false with
// `failure` filled when the library or one of the functions is missing.
bool loadLibraryFunctions(QLibrary& library, const QString& fileName, const std::function<void(LibraryResolver&)>& fill,
    LibraryFailure& failure);

// Throws the AppError (Rt::ErrCannotCreateObject) telling `failure`; `what` says what the library is.
[[noreturn]] void throwLibraryFailure(const LibraryFailure& failure, const QString& what);

// The table of the functions: `Table` is a struct of typed function pointers, `fill` takes each
// of them through the resolver. A library or function that is missing fails that use; the next
// use tries again. Safe to use from several threads.
template <typename Table> class LibraryOnFirstUse {
public:
    using Fill = void (*)(Table&, LibraryResolver&);
    LibraryOnFirstUse(QString name, int version, QString what, Fill fill)
        : mName(std::move(name))
        , mVersion(version)
        , mWhat(std::move(what))
        , mFill(fill)
    {
    }

    // The table, or null with `failure` telling why.
    const Table* tryFunctions(LibraryFailure& failure)
    {
        if (const Table* table = mCurrent.load(std::memory_order_acquire))
            return table;
        const std::lock_guard lock(mMutex);
        if (const Table* table = mCurrent.load(std::memory_order_relaxed))
            return table;
        QLibrary library(mName, mVersion);
        auto table = std::make_unique<Table>();
        if (!loadLibraryFunctions(
                library, libraryFileName(mName, mVersion), [&](LibraryResolver& from) { mFill(*table, from); },
                failure))
            return nullptr;
        // The library stays loaded when `library` goes; a table once given out stays valid.
        mTables.push_back(std::move(table));
        mCurrent.store(mTables.back().get(), std::memory_order_release);
        return mTables.back().get();
    }

    // The table; a missing library or function throws an AppError naming it.
    const Table& functions()
    {
        LibraryFailure failure;
        if (const Table* table = tryFunctions(failure))
            return *table;
        throwLibraryFailure(failure, mWhat);
    }

    // The library loaded, by its name and major version (or, with a version below 0, by its file's
    // path); a test names a missing library through
    // it and puts the name back after the test. The next use loads the named library.
    QString name() const
    {
        const std::lock_guard lock(mMutex);
        return mName;
    }
    std::pair<QString, int> library() const
    {
        const std::lock_guard lock(mMutex);
        return { mName, mVersion };
    }
    void setName(const QString& name) { setLibrary(name, library().second); }
    void setLibrary(const QString& name, int version)
    {
        const std::lock_guard lock(mMutex);
        mName = name;
        mVersion = version;
        mCurrent.store(nullptr, std::memory_order_release);
    }

private:
    QString mName;
    int mVersion;
    const QString mWhat;
    const Fill mFill;
    mutable std::mutex mMutex;
    std::atomic<const Table*> mCurrent { nullptr };
    std::vector<std::unique_ptr<Table>> mTables;
};
