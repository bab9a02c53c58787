// A stand-in for the survey processor on 127.0.0.1 for the browser tests: it serves the survey
// folder under /surveys/ and receives each page's form at /cgi-bin/vlm.pl, as the processor does:
// it records the posted fields and answers with the page the form names in VlmNextPage, its
// "%field%" placeholders filled with the answers posted before, or after the last page redirects
// to the thank-you page.
#pragma once

#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <memory>

namespace WebGenTest {

using Fields = QList<QPair<QString, QString>>;

// A form body (application/x-www-form-urlencoded) of a Windows-1252 page as name and value pairs,
// in order.
inline Fields parseForm(const QByteArray& body)
{
    Fields fields;
    for (QByteArray pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.append({ Win1252::decode(QByteArray::fromPercentEncoding(name)),
            Win1252::decode(QByteArray::fromPercentEncoding(value)) });
    }
    return fields;
}

// A text as a double-quoted attribute value, line ends kept.
inline QString attributeText(QString text)
{
    text.replace(u'&', QLatin1String("&amp;"));
    text.replace(u'"', QLatin1String("&quot;"));
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    text.replace(u'\r', QLatin1String("&#13;"));
    text.replace(u'\n', QLatin1String("&#10;"));
    return text;
}

// The survey processor on 127.0.0.1: GET of a file of the survey folder under /surveys/, POST of
// a page's form to /cgi-bin/vlm.pl. Anything else is answered 404 and kept in `unexpected`.
class SurveyProcessorStandIn {
public:
    struct Post {
        Fields fields;
        QString answeredWith; // the file served in reply, or the redirect's address
    };

    explicit SurveyProcessorStandIn(const QString& folder)
        : mFolder(folder)
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, &mServer, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection())
                accept(socket);
        });
    }
    bool listen() { return mServer.listen(QHostAddress::LocalHost, 0); }
    // Serves another survey folder from now on.
    void serve(const QString& folder) { mFolder = folder; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    QString surveyFolder() const { return origin() + QLatin1String("/surveys/"); }
    QString scriptAddress() const { return origin() + QLatin1String("/cgi-bin/vlm.pl"); }

    QList<Post> posts;
    QStringList unexpected;
    // A new respondent: the stand-in keeps no sessions, so the answers of the one before go.
    void newRespondent() { posts.clear(); }
    // Called after each answered request.
    std::function<void()> answered;

private:
    void accept(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
            qsizetype length = 0;
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer->size() < headerEnd + 4 + length)
                return;
            const QByteArray body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            respond(*socket, request.value(0), QString::fromLatin1(request.value(1)), body);
            if (answered)
                answered();
        });
    }

    void respond(QTcpSocket& socket, const QByteArray& method, const QString& target, const QByteArray& body)
    {
        const QString path = QUrl(target).path();
        if (method == "GET" && path.startsWith(QLatin1String("/surveys/"))) {
            const QString name = path.mid(9);
            const QString file = mFolder + u'/' + name;
            if (!name.contains(u'/') && QFileInfo(file).isFile())
                return reply(socket, "200 OK", contentType(name), TestEnv::readBytes(file));
        } else if (method == "POST" && path == QLatin1String("/cgi-bin/vlm.pl")) {
            posts.append({ parseForm(body), QString() });
            Post& post = posts.last();
            const QString next = value(post.fields, QStringLiteral("VlmNextPage"));
            if (next.isEmpty()) {
                const QString thanks = value(post.fields, QStringLiteral("VlmThankYouPage"));
                if (thanks.startsWith(QLatin1String("Location:"))) {
                    post.answeredWith = thanks.mid(9);
                    return reply(socket, "303 See Other", "text/plain", {}, post.answeredWith.toLatin1());
                }
            } else if (const QString nextPath = QUrl(origin()).resolved(QUrl(next)).path();
                       nextPath.startsWith(QLatin1String("/surveys/"))) {
                const QString name = nextPath.mid(9);
                const QString file = mFolder + u'/' + name;
                if (!name.contains(u'/') && QFileInfo(file).isFile()) {
                    post.answeredWith = name;
                    return reply(socket, "200 OK", contentType(name), filled(TestEnv::readBytes(file)));
                }
            }
        }
        unexpected.append(QString::fromLatin1(method) + u' ' + target);
        reply(socket, "404 Not Found", "text/plain", "not here");
    }

    static QString value(const Fields& fields, const QString& name)
    {
        for (const auto& field : fields)
            if (field.first == name)
                return field.second;
        return QString();
    }

    static QByteArray contentType(const QString& name)
    {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix == QLatin1String("htm"))
            return "text/html; charset=windows-1252";
        if (suffix == QLatin1String("css"))
            return "text/css";
        if (suffix == QLatin1String("js"))
            return "text/javascript";
        if (suffix == QLatin1String("gif"))
            return "image/gif";
        return "application/octet-stream";
    }

    // The page with every "%field%" of a field of the survey replaced: the answer last posted for
    // it, empty for a field never posted. The fields of the survey are those named in the pages'
    // field lists (VlmPageDataNNN, "name|type;...") of the posts.
    QByteArray filled(const QByteArray& page) const
    {
        QHash<QString, QString> answers;
        for (const Post& post : posts) {
            for (const auto& field : post.fields) {
                if (field.first.startsWith(QLatin1String("VlmPageData"))) {
                    for (const QString& entry : field.second.split(u';', Qt::SkipEmptyParts))
                        answers.insert(entry.section(u'|', 0, 0), QString());
                }
            }
        }
        for (const Post& post : posts)
            for (const auto& field : post.fields)
                if (answers.contains(field.first))
                    answers[field.first] = field.second;
        static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z][A-Za-z0-9_]*)%"));
        const QString text = Win1252::decode(page);
        QString out;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (!answers.contains(match.captured(1)))
                continue;
            out += text.mid(from, match.capturedStart() - from) + attributeText(answers.value(match.captured(1)));
            from = match.capturedEnd();
        }
        out += text.mid(from);
        return Win1252::encode(out);
    }

    static void reply(QTcpSocket& socket, const QByteArray& status, const QByteArray& type, const QByteArray& body,
        const QByteArray& location = {})
    {
        QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\n";
        if (!location.isEmpty())
            head += "Location: " + location + "\r\n";
        socket.write(head + "Connection: close\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    QString mFolder;
    QTcpServer mServer;
};

} // namespace WebGenTest
