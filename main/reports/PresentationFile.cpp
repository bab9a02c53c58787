/*
 * Turns a presentation into the bytes of its file and back. Reading checks the header, then lets
 * Reader walk the fields in the order PresentationFile_Encode writes them: path and data source, a
 * slot for every possible slide, four 16-bit numbers, a template code for every possible slide,
 * and a length-prefixed block for each slide in use. The two functions mirror each other, so a
 * change to the order or width of a field must be made in both. The caller receives content or
 * bytes only when the whole run succeeded.
 */
#include "reports/PresentationFile.h"

#include "host/CountedText.h"
#include "host/Win1252.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kHeaderWidth = 23;
// The largest length a 16-bit unsigned prefix can hold, counted in encoded bytes and not in
// characters.
constexpr qsizetype kMaxString = 0xFFFF;
const QString kNoAnswers = QStringLiteral("No answers");

// A cursor over the file's bytes whose first failure sticks: later reads give 0 or empty without
// moving, so a caller can read several fields in a row and ask failed() afterwards. It holds a
// reference, so the byte array must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : mBytes(bytes)
    {
    }

    qsizetype left() const { return mBytes.size() - mPos; }
    bool failed() const { return !mProblem.isEmpty(); }
    const QString& problem() const { return mProblem; }
    // Keeps the first problem, as later ones merely follow from it. failed() is derived from this
    // text, so the problem passed in must not be empty.
    void fail(const QString& problem)
    {
        if (mProblem.isEmpty())
            mProblem = problem;
    }

    int16_t int16(const char* what)
    {
        if (failed() || left() < 2) {
            fail(QStringLiteral("The file ends inside ") + QLatin1String(what) + u'.');
            return 0;
        }
        const int16_t v = qFromLittleEndian<int16_t>(mBytes.constData() + mPos);
        mPos += 2;
        return v;
    }
    int32_t int32(const char* what)
    {
        if (failed() || left() < 4) {
            fail(QStringLiteral("The file ends inside ") + QLatin1String(what) + u'.');
            return 0;
        }
        const int32_t v = qFromLittleEndian<int32_t>(mBytes.constData() + mPos);
        mPos += 4;
        return v;
    }
    // The 64-bit length takes both the unsigned 16-bit and the signed 32-bit prefixes unchanged.
    // The check against left() has to come before the copy, because mid() would quietly return
    // fewer bytes.
    QByteArray bytes(qint64 n, const char* what)
    {
        if (failed())
            return {};
        if (n < 0) {
            fail(QStringLiteral("The length of ") + QLatin1String(what) + QStringLiteral(" is negative."));
            return {};
        }
        if (n > left()) {
            fail(QStringLiteral("The length of ") + QLatin1String(what)
                + QStringLiteral(" is more than the bytes left in the file."));
            return {};
        }
        const QByteArray out = mBytes.mid(mPos, qsizetype(n));
        mPos += qsizetype(n);
        return out;
    }
    QString string(const char* what)
    {
        if (failed() || left() < 2) {
            fail(QStringLiteral("The file ends inside ") + QLatin1String(what) + u'.');
            return {};
        }
        // Read as unsigned, so the bytes FF FF mean 65,535 and not -1.
        const uint16_t n = qFromLittleEndian<uint16_t>(mBytes.constData() + mPos);
        mPos += 2;
        return Win1252::decode(bytes(n, what));
    }

private:
    const QByteArray& mBytes;
    qsizetype mPos = kHeaderWidth;
    QString mProblem;
};

void putInt16(QByteArray& out, int16_t v)
{
    char b[2];
    qToLittleEndian<int16_t>(v, b);
    out.append(b, 2);
}

void putInt32(QByteArray& out, int32_t v)
{
    char b[4];
    qToLittleEndian<int32_t>(v, b);
    out.append(b, 4);
}

// Checks the size before appending anything, so a refused string leaves the output as it was.
// Exactly 65,535 bytes still fit.
bool putString(QByteArray& out, const QByteArray& bytes)
{
    if (bytes.size() > kMaxString)
        return false;
    char b[2];
    qToLittleEndian<uint16_t>(uint16_t(bytes.size()), b);
    out.append(b, 2);
    out.append(bytes);
    return true;
}

// A template code in Windows-1252, a character outside it as a character reference.
QByteArray encodeCode(const QString& code)
{
    QByteArray out;
    out.reserve(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (Win1252::isEncodable(c)) {
            out.append(char(Win1252::charCode(c)));
            continue;
        }
        char32_t point = c.unicode();
        // A surrogate pair becomes one reference: D83D DE00 gives code point 128512, written as 9
        // bytes. The extra step of i keeps the low half from being written again.
        if (c.isHighSurrogate() && i + 1 < code.size() && code.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, code.at(i + 1));
            ++i;
        }
        out.append("&#");
        out.append(QByteArray::number(uint(point)));
        out.append(';');
    }
    return out;
}

// The text with characters outside Windows-1252 as "?", and whether any was.
QByteArray encodeText(const QString& text, bool& replaced)
{
    replaced = false;
    for (QChar c : text) {
        if (!Win1252::isEncodable(c)) {
            replaced = true;
            break;
        }
    }
    return Win1252::encode(text);
}

// The code with the value of every lookup (from its tag to its "</lookup>") as "No answers".
QString withoutLookupValues(const QString& code)
{
    StrList tokens;
    XML_Parse(code, tokens);
    QString out;
    out.reserve(code.size());
    bool inLookup = false;
    for (int32_t i = 1; i <= tokens.count(); ++i) {
        const QString& token = tokens.at(i);
        // Eight characters are enough for both tests. The opening tag needs seven plus a space or
        // closing bracket after them, so a longer name such as "lookups" does not match.
        const QString lower = token.left(8).toLower();
        if (inLookup) {
            if (lower.startsWith(QLatin1String("</lookup"))) {
                out += kNoAnswers;
                out += token;
                inLookup = false;
            }
            continue;
        }
        out += token;
        if (lower.startsWith(QLatin1String("<lookup"))
            && (lower.size() == 7 || lower.at(7) == u' ' || lower.at(7) == u'>'))
            inLookup = true;
    }
    // The code ended inside a lookup, whose value was already dropped, so the replacement goes in
    // here.
    if (inLookup)
        out += kNoAnswers;
    return out;
}

} // namespace

PresentationFileRead PresentationFile_Read(QIODevice& in, PresentationFileContent& out)
{
    return PresentationFile_Read(in.readAll(), out);
}

PresentationFileRead PresentationFile_Read(const QByteArray& bytes, PresentationFileContent& out)
{
    PresentationFileRead result;
    // A file shorter than the header gives fewer bytes here and so cannot equal the full current
    // header.
    const QByteArray header = bytes.left(kHeaderWidth);
    if (header == QByteArray(kPresentationHeaderPrevious)) {
        result.status = PresentationFileStatus::EarlierVersion;
        return result;
    }
    if (header != QByteArray(kPresentationHeader)) {
        result.status = PresentationFileStatus::NotAPresentation;
        return result;
    }

    Reader r(bytes);
    PresentationFileContent read;
    PresentationState& state = read.state;
    state.Path = r.string("the path");
    state.DataSource = r.string("the data source");
    // The slide count comes only after the slots, so all of them are read, used or not.
    for (int n = 1; n <= PresentationState::kMaxSlides && !r.failed(); ++n) {
        SlideSlot& slot = state.slide(n);
        slot.Title = r.string("a slide's title");
        slot.Kind = SlideKind(r.int16("a slide's kind"));
        slot.StoredContentFile = r.string("a slide's content-file name");
    }
    state.CurrentSlide = r.int16("the current slide");
    state.SlideCount = r.int16("the slide count");
    state.LoadedSlide = r.int16("the loaded slide");
    state.DisplayMode = r.int16("the display mode");
    // These checks come before the count drives the loops below. With 3 slides, a current slide of
    // 0 to 3 passes and 4 is refused; 0 means no current slide.
    if (!r.failed()) {
        if (state.SlideCount < 0 || state.SlideCount > PresentationState::kMaxSlides)
            r.fail(QStringLiteral("It holds %1 slides; a presentation holds 0 to 999.").arg(state.SlideCount));
        else if (state.CurrentSlide < 0 || state.CurrentSlide > state.SlideCount)
            r.fail(QStringLiteral("Its current slide %1 is not one of its %2.")
                       .arg(state.CurrentSlide)
                       .arg(CountedText(state.SlideCount, u"slide", u"slides")));
        else if (state.DisplayMode != PresentationDisplay::Slide && state.DisplayMode != PresentationDisplay::Titles)
            r.fail(QStringLiteral("Its display mode %1 is not known.").arg(state.DisplayMode));
        // The kind was cast from the file unchecked, so it is tested here, but only for slots
        // within the slide count.
        for (int n = 1; n <= state.SlideCount && !r.failed(); ++n) {
            const int16_t kind = int16_t(state.slide(n).Kind);
            if (kind < 0 || kind > 2)
                r.fail(QStringLiteral("Slide %1 is of the unknown kind %2.").arg(n).arg(kind));
        }
    }
    for (int n = 1; n <= PresentationState::kMaxSlides && !r.failed(); ++n)
        read.codes[n] = r.string("a template code");
    for (int n = 1; n <= state.SlideCount && !r.failed(); ++n) {
        const int32_t length = r.int32("a slide's length");
        read.blocks.push_back(r.bytes(length, "a slide"));
    }
    if (r.failed()) {
        result.status = PresentationFileStatus::Damaged;
        result.problem = r.problem();
        return result;
    }
    // Reached only after every field was read, so a damaged file leaves the caller's content
    // untouched.
    out = std::move(read);
    result.status = PresentationFileStatus::Read;
    return result;
}

PresentationFileEncoded PresentationFile_Encode(const PresentationFileContent& content)
{
    PresentationFileEncoded result;
    const PresentationState& state = content.state;
    // There must be one block per slide, since the reader takes as many blocks as the count says.
    // The negative test runs first, which keeps the cast to size_t meaningful.
    if (state.SlideCount < 0 || state.SlideCount > PresentationState::kMaxSlides
        || content.blocks.size() != size_t(state.SlideCount)) {
        result.problem = QStringLiteral("The presentation's slides are not in order (%1, %2).")
                             .arg(CountedText(state.SlideCount, u"slide", u"slides"),
                                 CountedText(qint64(content.blocks.size()), u"content", u"contents"));
        return result;
    }
    // Gives back the result with its problem set. The bytes collected so far stay in the local
    // array, as result.bytes is filled only at the end.
    const auto tooLong = [&](const QString& what) {
        result.problem = what + QStringLiteral(" is longer than a presentation file can hold (65,535 bytes).");
        return result;
    };

    QByteArray out;
    out.append(kPresentationHeader, kHeaderWidth);
    bool replaced = false;
    if (!putString(out, encodeText(state.Path, replaced)))
        return tooLong(QStringLiteral("The presentation's path"));
    if (!putString(out, encodeText(state.DataSource, replaced)))
        return tooLong(QStringLiteral("The presentation's data source"));
    // encodeText sets the flag afresh on each call, so it has to be picked up before the next text
    // is encoded.
    result.dataSourceReplaced = replaced;
    for (int n = 1; n <= PresentationState::kMaxSlides; ++n) {
        const SlideSlot& slot = state.slide(n);
        if (!putString(out, encodeText(slot.Title, replaced)))
            return tooLong(QStringLiteral("The title of slide %1").arg(n));
        if (replaced)
            result.titlesReplaced.append(n);
        putInt16(out, int16_t(slot.Kind));
        // The name the file was read with takes precedence; ContentFile is used only when there is
        // none.
        const QString& name = slot.StoredContentFile.isEmpty() ? slot.ContentFile : slot.StoredContentFile;
        if (!putString(out, encodeText(name, replaced)))
            return tooLong(QStringLiteral("The content-file name of slide %1").arg(n));
    }
    putInt16(out, state.CurrentSlide);
    putInt16(out, state.SlideCount);
    putInt16(out, state.LoadedSlide);
    putInt16(out, state.DisplayMode);
    for (int n = 1; n <= PresentationState::kMaxSlides; ++n) {
        QByteArray code = encodeCode(content.codes[n]);
        // Size is measured after encoding, because character references can make a code longer
        // than its text. The lookup answers are given up only when the full code does not fit, and
        // the slide's number is then noted for the caller.
        if (code.size() > kMaxString) {
            code = encodeCode(withoutLookupValues(content.codes[n]));
            if (code.size() > kMaxString)
                return tooLong(QStringLiteral("The template code of slide %1, even without its answers,").arg(n));
            result.codesShortened.append(n);
        }
        putString(out, code);
    }
    for (const QByteArray& block : content.blocks) {
        // The length prefix is a signed 32-bit number, so a larger block would come back with a
        // wrong or negative length.
        if (block.size() > std::numeric_limits<int32_t>::max()) {
            result.problem = QStringLiteral("A slide is larger than a presentation file can hold.");
            return result;
        }
        putInt32(out, int32_t(block.size()));
        out.append(block);
    }
    result.bytes = std::move(out);
    result.ok = true;
    return result;
}
