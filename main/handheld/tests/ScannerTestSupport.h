// The scanner tests' fixture: the questionnaire-file fixture with the scanner services of the
// program installed over a fixed clock and a scripted random source (what was installed before is
// put back), a scripted progress window, and the list files of tests/data/lists.
#pragma once

#include "model/tests/FileTestSupport.h"

#include "handheld/ACScannerProperties.h"
#include "handheld/ScannerPublishing.h"
#include "host/ScriptedProgress.h"
#include "model/ScannerServices.h"

#include <QDateTime>
#include <QList>
#include <memory>

namespace ScannerTest {

inline QString listFixture(const QString& name)
{
    return FileTest::fixturePath(QStringLiteral("lists/") + name);
}

// A clock that always reads the time, and random digits taken in turn from the list (the last
// repeated once it runs out).
struct FixedSources {
    QDateTime time = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0));
    std::shared_ptr<QList<int>> digits = std::make_shared<QList<int>>(QList<int> { 5, 7, 3, 9, 1, 2 });

    ACScannerProperties::Sources sources() const
    {
        return ACScannerProperties::Sources {
            .clock = [time = time] { return time; },
            .random =
                [digits = digits, next = std::make_shared<int>(0)](int upper, int lower) {
                    const int digit = digits->at(qMin(*next, int(digits->size()) - 1));
                    ++*next;
                    EXPECT_TRUE(digit >= lower && digit <= upper);
                    return digit;
                },
        };
    }
};

class ScannerFixture : public FileTest::FileFixture {
protected:
    void SetUp() override
    {
        FileTest::FileFixture::SetUp();
        madeWithScanner(ScannerPublishingServices(mSources.sources()));
        appData().IsDOZedorid = true;
        mProgress = std::make_unique<ScriptedProgress>();
    }
    void TearDown() override
    {
        mProgress.reset();
        FileTest::FileFixture::TearDown();
    }

    // New settings over the fixed clock and random digits.
    std::shared_ptr<ACScannerProperties> settings() const
    {
        return std::make_shared<ACScannerProperties>(mSources.sources());
    }
    ScriptedProgress& progress() { return *mProgress; }

    FixedSources mSources;

private:
    std::unique_ptr<ScriptedProgress> mProgress;
};

} // namespace ScannerTest
