// A browser page for the tests: it records its console messages of level warning or error and
// its alerts (answering each alert at once), loads synchronously and runs scripts synchronously.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace WebGenTest {

class RecordingPage : public QWebEnginePage {
public:
    explicit RecordingPage(QWebEngineProfile* profile)
        : QWebEnginePage(profile)
    {
        // No request for a site icon, which no survey folder holds.
        settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    }
    QStringList errors;
    QStringList alerts;

    bool loadFile(const QString& path) { return loadUrl(QUrl::fromLocalFile(path)); }
    bool loadUrl(const QUrl& url)
    {
        bool ok = false;
        QEventLoop loop;
        auto c = connect(this, &QWebEnginePage::loadFinished, &loop, [&](bool done) {
            ok = done;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        load(url);
        loop.exec();
        disconnect(c);
        return ok;
    }
    QVariant run(const QString& script)
    {
        QVariant result;
        bool done = false;
        QEventLoop loop;
        runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
        return result;
    }

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override
    {
        if (level != InfoMessageLevel)
            errors.append(source + u':' + QString::number(line) + QLatin1String(": ") + message);
    }
    void javaScriptAlert(const QUrl&, const QString& message) override { alerts.append(message); }
};

} // namespace WebGenTest
