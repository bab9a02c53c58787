// A wait clock for tests that stands still until the test moves it: advance() sets the time
// forward and wakes, through the event loop, every alarm whose time has come. A test so makes a
// deadline or a time-out pass in an instant, and nothing it checks depends on how fast the
// machine is.
#pragma once

#include "host/WaitClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <list>
#include <memory>

class ManualWaitClock final : public WaitClock {
public:
    qint64 nowMs() const override { return mNow; }

    std::unique_ptr<WaitAlarm> alarmAt(qint64 at, std::function<void()> wake) override
    {
        auto entry = std::make_shared<Entry>(Entry { at, std::move(wake) });
        mEntries.push_back(entry);
        if (at <= mNow)
            ring(entry);
        return std::make_unique<Alarm>(entry);
    }

    // Moves the clock forward (never back) and rings what has come due.
    void advance(qint64 ms)
    {
        mNow += std::max<qint64>(ms, 0);
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            const std::shared_ptr<Entry> entry = it->lock();
            if (!entry) {
                it = mEntries.erase(it);
                continue;
            }
            if (entry->at <= mNow)
                ring(entry);
            ++it;
        }
    }
    void advanceSeconds(int seconds) { advance(qint64(seconds) * 1000); }

    // Alarms armed and not yet rung or disarmed.
    int pendingAlarms() const
    {
        int n = 0;
        for (const auto& weak : mEntries)
            if (const auto entry = weak.lock(); entry && entry->wake)
                ++n;
        return n;
    }

private:
    struct Entry {
        qint64 at;
        std::function<void()> wake;
    };
    struct Alarm final : WaitAlarm {
        explicit Alarm(std::shared_ptr<Entry> e)
            : entry(std::move(e))
        {
        }
        std::shared_ptr<Entry> entry; // the clock holds it weakly: gone with the alarm
    };

    static void ring(const std::shared_ptr<Entry>& entry)
    {
        if (!entry->wake)
            return;
        std::weak_ptr<Entry> weak = entry;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (const auto e = weak.lock(); e && e->wake)
                    std::exchange(e->wake, nullptr)();
            },
            Qt::QueuedConnection);
    }

    qint64 mNow = 1000000;
    std::list<std::weak_ptr<Entry>> mEntries;
};
