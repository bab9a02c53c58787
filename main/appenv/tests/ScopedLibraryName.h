// Another name for a library loaded on first use while the object lives (a missing one, to see
// the work fail as where the library is not installed); the name is put back when it goes.
#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace AppEnvTest {

class ScopedLibraryName {
public:
    template <typename Library>
    ScopedLibraryName(Library& library, const QString& name)
        : ScopedLibraryName(
            [&library] { return library.name(); }, [&library](const QString& value) { library.setName(value); }, name)
    {
    }
    ScopedLibraryName(std::function<QString()> get, std::function<void(const QString&)> set, const QString& name)
        : mSet(std::move(set))
        , mPrevious(get())
    {
        mSet(name);
    }
    ~ScopedLibraryName() { mSet(mPrevious); }
    ScopedLibraryName(const ScopedLibraryName&) = delete;
    ScopedLibraryName& operator=(const ScopedLibraryName&) = delete;

private:
    std::function<void(const QString&)> mSet;
    QString mPrevious;
};

} // namespace AppEnvTest
