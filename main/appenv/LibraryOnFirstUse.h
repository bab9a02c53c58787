// A shared library that only some work needs, loaded with the functions the program calls on
// their first use and kept loaded until the program ends, so that starting the program never
// maps or relocates it.
#pragma once

#include <QLibrary>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Takes the functions of a loaded library by name. A missing one throws an AppError naming the
// function and the library.
class LibraryResolver {
public:
    LibraryResolver(QLibrary& library, QString fileName)
        : mLibrary(library)
        , mFileName(std::move(fileName))
    {
    }
    // `function` is a typed pointer of the table, declared from the library's own header.
    template <typename F> void take(F& function, const char* name) { function = reinterpret_cast<F>(address(name)); }

private:
    QFunctionPointer address(const char* name) const;
    QLibrary& mLibrary;
    const QString mFileName;
};

// The file a library's name and major version name ("odbc", 2: "libodbc.so.2").
QString libraryFileName(const QString& name, int version);

// Loads `library`, or throws an AppError naming its file: `what` says what the library is.
void loadLibraryOrFail(QLibrary& library, const QString& fileName, const QString& what);

// The table of the functions: `Table` is a struct of typed function pointers, `fill` takes each
// of them through the resolver. A library or function that is missing fails that use with an
// AppError naming it; the next use tries again. Safe to use from several threads.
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

    const Table& functions()
    {
        if (const Table* table = mCurrent.load(std::memory_order_acquire))
            return *table;
        const std::lock_guard lock(mMutex);
        if (const Table* table = mCurrent.load(std::memory_order_relaxed))
            return *table;
        QLibrary library(mName, mVersion);
        const QString fileName = libraryFileName(mName, mVersion);
        loadLibraryOrFail(library, fileName, mWhat);
        auto table = std::make_unique<Table>();
        LibraryResolver resolver(library, fileName);
        mFill(*table, resolver);
        // The library stays loaded when `library` goes; a table once given out stays valid.
        mTables.push_back(std::move(table));
        mCurrent.store(mTables.back().get(), std::memory_order_release);
        return *mTables.back();
    }

    // The name the library is loaded by; a test names a missing library through it and puts
    // the name back after the test. The next use loads the named library.
    QString name() const
    {
        const std::lock_guard lock(mMutex);
        return mName;
    }
    void setName(const QString& name)
    {
        const std::lock_guard lock(mMutex);
        mName = name;
        mCurrent.store(nullptr, std::memory_order_release);
    }

private:
    QString mName;
    const int mVersion;
    const QString mWhat;
    const Fill mFill;
    mutable std::mutex mMutex;
    std::atomic<const Table*> mCurrent { nullptr };
    std::vector<std::unique_ptr<Table>> mTables;
};
