// The XML layer's own operations on a document shaped like a questionnaire file (1000 elements
// of eight attributes, with text): building it through setAttribute, writing its bytes, parsing
// them back, and reading attributes. Each is compared with BM_BarePugixmlParseSerialise's share
// of the same work.
#include "BenchSize.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"

#include <benchmark/benchmark.h>

namespace {

const int kElements = benchSize(1000);

// Every benchmark here takes its input from this one builder, so building, writing, parsing and
// reading are measured on identical content. Root and questions are created through doc, and the
// finished tree is attached to it last.
XmlDocument builtDocument()
{
    XmlDocument doc = XML_NewDocument(QString());
    XmlNode root = doc.createElement(QStringLiteral("Questionnaire"));
    for (int n = 0; n < kElements; ++n) {
        // The ampersand has to be escaped when written and restored when parsed, so both
        // directions do more than copy plain text.
        XmlNode e = XML_NewTextElement(doc, QStringLiteral("Question"), QStringLiteral("Caf\u00e9 question & text"));
        e.setAttribute(QStringLiteral("name"), QLatin1String("Q") + QString::number(n));
        e.setAttribute(QStringLiteral("type"), QStringLiteral("single"));
        // Cycles through 0 to 6, so question 13 gets "6".
        e.setAttribute(QStringLiteral("rows"), QString::number(n % 7));
        e.setAttribute(QStringLiteral("cols"), QStringLiteral("50"));
        XML_SetBoolAttribute(e, QStringLiteral("required"), n % 2);
        XML_SetBoolAttribute(e, QStringLiteral("hidden"), false);
        // Quotes and "<" cannot stand raw in a double-quoted XML attribute, so this value
        // exercises attribute escaping.
        e.setAttribute(QStringLiteral("caption"), QStringLiteral("A \"quoted\" caption <b>"));
        e.setAttribute(QStringLiteral("fieldcode"), QStringLiteral("N"));
        root.appendChild(e);
    }
    doc.appendChild(root);
    return doc;
}

void BM_XmlBuildWithSetAttribute(benchmark::State& state)
{
    for (auto _ : state) {
        XmlDocument doc = builtDocument();
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_XmlBuildWithSetAttribute)->Unit(benchmark::kMicrosecond);

void BM_XmlToBytes(benchmark::State& state)
{
    // Built before the loop, so only the serialising is timed.
    const XmlDocument doc = builtDocument();
    for (auto _ : state) {
        const QByteArray bytes = doc.toBytes();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_XmlToBytes)->Unit(benchmark::kMicrosecond);

void BM_XmlLoadBytes(benchmark::State& state)
{
    const QByteArray bytes = builtDocument().toBytes();
    for (auto _ : state) {
        // A fresh document for each pass keeps parsed content from piling up; its construction and
        // destruction count in the time.
        XmlDocument doc;
        if (!doc.loadBytes(bytes)) {
            // SkipWithError does not leave the loop by itself, so the return must follow it.
            state.SkipWithError("the document did not parse");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_XmlLoadBytes)->Unit(benchmark::kMicrosecond);

void BM_XmlReadAttributes(benchmark::State& state)
{
    const XmlDocument doc = builtDocument();
    for (auto _ : state) {
        // Adding up what is read keeps the compiler from dropping the lookups. Question 13 adds 6
        // for rows, 1 for required and 3 for the length of "Q13".
        int sum = 0;
        for (XmlNode e = doc.documentElement().firstChild(); e; e = e.nextSibling()) {
            sum += XML_GetIntAttribute(e, QStringLiteral("rows"), 0);
            sum += XML_GetBoolAttribute(e, QStringLiteral("required"), false);
            sum += int(XML_GetStrAttribute(e, QStringLiteral("name"), QString()).size());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_XmlReadAttributes)->Unit(benchmark::kMicrosecond);

} // namespace
