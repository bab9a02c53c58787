#pragma once
// A spelling component for tests: it keeps what the settings asked of it, one line a call
// ("check 2", "uppercase 1", "mixed 1", "numbers 1", "main <path>", "custom <path>",
// "thesaurus <path>"), and refuses a custom dictionary when told to.
#include "appenv/SpellingComponent.h"
#include "host/AppError.h"

#include <QStringList>

class RecordingSpelling final : public SpellingComponent {
public:
    QStringList calls;
    bool refuseCustom = false;

    void setCheckAsYouTypeMode(int mode) override { calls << QStringLiteral("check %1").arg(mode); }
    void setIgnoreUppercase(bool on) override { calls << QStringLiteral("uppercase %1").arg(on); }
    void setIgnoreMixedCase(bool on) override { calls << QStringLiteral("mixed %1").arg(on); }
    void setIgnoreNumbers(bool on) override { calls << QStringLiteral("numbers %1").arg(on); }
    void setMainDictionary(const QString& path) override { calls << QStringLiteral("main ") + path; }
    void setCustomDictionary(const QString& path) override
    {
        calls << QStringLiteral("custom ") + path;
        if (refuseCustom && !path.isEmpty())
            throw AppError(5, QStringLiteral("not a word list"));
    }
    void setThesaurusFile(const QString& path) override { calls << QStringLiteral("thesaurus ") + path; }

    // The main dictionaries set, in order.
    QStringList mainDictionaries() const
    {
        QStringList paths;
        for (const QString& call : calls)
            if (call.startsWith(QLatin1String("main ")))
                paths << call.mid(5);
        return paths;
    }
};
