// The name a response store reports its failures under: its class name, a point and the
// operation ("DeepJetConnection.AddRecord"), in the diagnostics and in the "Database Error" box.
// Every store holds one made with its own class name, so a store made by sharing code with
// another still reports as itself.
#pragma once

#include "datastores/DatabaseX.h"
#include "host/Debug.h"

#include <QString>
#include <utility>

class Prompter;

class StoreReports {
public:
    explicit StoreReports(QString className)
        : mPrefix(std::move(className) + QLatin1Char('.'))
    {
    }

    // The operation's procedure name: the class name, a point and `name`.
    QString procedure(const char* name) const { return mPrefix + QLatin1String(name); }

    // Runs `work`; a failure is logged under the operation's name and gives `neutral`.
    template <typename R, typename F> R logged(const char* name, R neutral, F&& work) const
    {
        return guarded(procedure(name), std::move(neutral), std::forward<F>(work));
    }

    // Runs `work`; a failure shows the "Database Error" box with the context and gives false.
    template <typename F> bool reported(Prompter& prompts, const QString& context, const char* name, F&& work) const
    {
        return db_Reported(prompts, context, procedure(name), std::forward<F>(work));
    }

private:
    QString mPrefix;
};
