// Which of the 16 kinds an older document's paragraph is, and its text without its marks.
#include "styledtext/QmlConversion.h"

#include "host/Debug.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

#include <algorithm>

namespace {

struct StyleTable {
    bool built = false;
    QmlStyle styles[17];
    QList<QmlPrefix> prefixes;
    QList<QmlSuffix> suffixes;
};

StyleTable& table()
{
    static StyleTable t;
    return t;
}

// The last paragraph classified, for a paragraph classified twice in a row.
struct ClassificationCache {
    QString paragraph;
    QString text;
    int kind = 0;
};

ClassificationCache& cache()
{
    static ClassificationCache c;
    return c;
}

QStringList seriesItems(const QString& series)
{
    QStringList items = series.split(u'|');
    if (!items.isEmpty())
        items.removeLast(); // the text after the last "|" is no item
    return items;
}

// The run of markup a paragraph begins or ends with: tags, blanks and non-breaking spaces. A
// character reference that stands for a character of the text ("&lt;", "&amp;", "&#8594;") is
// text: "&lt;5 years" begins with "<5", not with a heading number.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype leadingMarkup(const QString& text)
{
    static const QString nbsp = QStringLiteral("&NBSP;");
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isBlank(c)) {
            ++i;
        } else if (c == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close < 0)
                return i;
            i = close + 1;
        } else if (QStringView(text).mid(i).startsWith(nbsp, Qt::CaseInsensitive)) {
            i += nbsp.size();
        } else {
            return i;
        }
    }
    return i;
}

// Where the run of markup that ends at `end` begins.
qsizetype markupBefore(const QString& text, qsizetype end)
{
    static const QString nbsp = QStringLiteral("&NBSP;");
    qsizetype e = end;
    while (e > 0) {
        const QChar c = text.at(e - 1);
        if (isBlank(c)) {
            --e;
        } else if (c == u'>') {
            const qsizetype open = text.lastIndexOf(u'<', e - 1);
            if (open < 0)
                break;
            e = open;
        } else if (e >= nbsp.size()
            && QStringView(text).mid(e - nbsp.size(), nbsp.size()).compare(nbsp, Qt::CaseInsensitive) == 0) {
            e -= nbsp.size();
        } else {
            break;
        }
    }
    return e;
}

qsizetype trailingMarkup(const QString& text)
{
    return text.size() - markupBefore(text, text.size());
}

QString withoutTrailingTags(const QString& text)
{
    return text.left(text.size() - trailingMarkup(text));
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && text.at(e - 1) == u' ')
        --e;
    return text.left(e);
}

// The specify refinement shared by choose-one and choose-all: trailing underscores make the
// choice carry a specify field; the text loses them (a closing font tag after them stays).
bool specifyRefinement(const QString& u, QString& t)
{
    QString v = withoutTrailingBlanks(withoutTrailingTags(u));
    if (!v.endsWith(u'_'))
        return false;
    t = withoutTrailingBlanks(withoutTrailingTags(t));
    if (!t.isEmpty())
        t = String_RTrimChr(t, QStringLiteral("_"));
    if (withoutTrailingBlanks(u).endsWith(QLatin1String("</FONT>")))
        t += QLatin1String("</FONT>");
    return true;
}

// The words after a go-to mark begin with "question" or with a heading that holds a digit.
bool namesAQuestion(const QString& rest)
{
    const QString plain = String_FromHTM(rest).trimmed();
    qsizetype end = 0;
    while (end < plain.size() && !plain.at(end).isSpace() && plain.at(end) != u'.' && plain.at(end) != u']'
        && plain.at(end) != u')')
        ++end;
    const QString first = plain.left(end);
    return first.compare(QLatin1String("question"), Qt::CaseInsensitive) == 0
        || std::any_of(first.begin(), first.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

void QSTYLE_Init()
{
    StyleTable& t = table();
    if (t.built)
        return;
    guarded(QStringLiteral("QSTYLE_Init"), [&] {
        struct Row {
            const char* name;
            bool single;
            const char* getType;
            int priority;
            const char* prefixes;
            const char* suffixes;
            const char* separators;
        };
        static const QString essay = QString(58, u'_') + u'|';
        // clang-format off
        static const Row rows[16] = {
            { "Section Heading", false, "", 200, "SECTION:|SECTION|S.|S:|SECT.|SECT:|", "SECTION:|SECTION|SECT.|SECT:|", "" },
            { "Question Heading", false, "", 300, "Q.|Q:|QUE.|QUE:|QST.|QST:|QUESTION |QUESTION:|^Q|1|2|3|4|5|6|7|8|9|", "", "" },
            { "Question Text", false, "", 100, "", "", "" },
            { "Choose One", false, "CHOICE", 1400, "M |M^t|()|( )|(  )|(   )|*|", "", " M |()|( )|(  )|(   )|*|" },
            { "Choose One & Go To", false, "CHOICE", 1300, "M |M^t|()|( )|(  )|(   )|*|", "",
              " M |()|( )|(  )|(   )|*|[GO TO|[GOTO |GO TO |GOTO|[SKIP TO|SKIP TO|[SKIPTO |SKIPTO |]|" },
            { "Choose One & Specify", false, "CHOICE", 1200, "", "", " M |()|( )|(  )|(   )|*|_|" },
            { "Choose All That Apply", false, "MULTIPLE CHOICES", 1600, "Q |Q^t|[]|[ ]|[  ]|[   ]|", "", " Q |[]|[ ]|[  ]|[   ]|" },
            { "Choose All & Specify", false, "MULTIPLE CHOICES", 1500, "", "", " Q |[]|[ ]|[  ]|[   ]|" },
            { "Scale Definition", false, "DROPDOWN", 1100, "T |T^t|\\/|/\\|", "", " T |\\/|/\\|" },
            { "Choose One Per Topic", false, "DROPDOWN", 400, "", "^tM| M|[]|[ ]|[  ]|[   ]|()|( )|(  )|(   )|", "" },
            { "Fill In The Blank", false, "MULTITEXT", 800, "", "_|", "" },
            { "Fill In The Number", true, "VALUE", 900, "#:|%:|$:|#_|%_|$_|# _|% _|$ _|", "_#|_%|_$|", "" },
            { "Essay Question", true, "QUOTE", 1000, "", "", "" },
            { "Go To Instruction", false, "", 700, "[GO TO|[GOTO |GO TO |GOTO|[SKIP TO|SKIP TO|[SKIPTO |SKIPTO |", "", "" },
            { "QML Command", false, "", 600, "^|", "", "" },
            { "Comment", false, "", 500, ";|^^|", "", "" },
        };
        // clang-format on
        for (int k = 1; k <= 16; ++k) {
            const Row& r = rows[k - 1];
            QmlStyle& s = t.styles[k];
            s.StyleName = QLatin1String(r.name);
            s.SingleOccurrence = r.single;
            s.GetType = QLatin1String(r.getType);
            s.Priority = r.priority;
            s.PrefixPatterns = CaretStr_Decode(QLatin1String(r.prefixes));
            s.SuffixPatterns = k == QmlEssay ? essay : CaretStr_Decode(QLatin1String(r.suffixes));
            s.ItemSeparators = QLatin1String(r.separators);
        }
        for (int k = 1; k <= 16; ++k) {
            for (const QString& p : seriesItems(t.styles[k].PrefixPatterns)) {
                bool number = false;
                const int value = p.toInt(&number);
                t.prefixes.append({ p, k, !(number && value != 0) });
            }
        }
        for (int k = 1; k <= 16; ++k) {
            for (const QString& p : seriesItems(t.styles[k].SuffixPatterns))
                t.suffixes.append({ p, k });
        }
        t.built = true;
    });
}

const QmlStyle& QSTYLE_Style(int kind)
{
    QSTYLE_Init();
    return table().styles[(kind >= 1 && kind <= 16) ? kind : 0];
}

const QList<QmlPrefix>& QSTYLE_PrefixList()
{
    QSTYLE_Init();
    return table().prefixes;
}

const QList<QmlSuffix>& QSTYLE_SuffixList()
{
    QSTYLE_Init();
    return table().suffixes;
}

int QSTYLE_GetCurParID_GetPreced(const QList<int>& kinds)
{
    const QString name = QStringLiteral("QSTYLE_GetCurParID_GetPreced");
    Debug_Assert(kinds.size() > 1, name);
    return guarded(name, 1, [&] {
        int best = 0;
        int index = 1;
        for (int i = 0; i < kinds.size(); ++i) {
            const int priority = QSTYLE_Style(kinds.at(i)).Priority;
            if (priority > best) {
                best = priority;
                index = i + 1;
            }
        }
        return index;
    });
}

void QSTYLE_GetCurParID_ChoOne(const QString& u, QString& t, int& k)
{
    guarded(QStringLiteral("QSTYLE_GetCurParID_ChoOne"), [&] {
        k = QmlChooseOne;
        if (specifyRefinement(u, t)) {
            k = QmlChooseOneSpecify;
            return;
        }
        // A jump counts only where it ends a choice of the row: "Yes [Go to 5]", not "I go to
        // church". The text ends before the last one.
        qsizetype lastJump = -1;
        for (const QmlChoicePiece& piece : QSTYLE_ChoicePieces(t)) {
            if (const std::optional<QmlJump> jump = QSTYLE_JumpAtEnd(t.mid(piece.start, piece.length)))
                lastJump = piece.start + jump->start;
        }
        if (lastJump < 0)
            return;
        k = QmlChooseOneGoTo;
        t = String_TrimCR(t.left(lastJump));
    });
}

QList<QmlChoicePiece> QSTYLE_ChoicePieces(const QString& row)
{
    // The choice marks of a row (the item separators of "Choose One"), found without regard to
    // case, a tab read as a blank.
    static const QStringList marks = { QStringLiteral(" M "), QStringLiteral("()"), QStringLiteral("( )"),
        QStringLiteral("(  )"), QStringLiteral("(   )"), QStringLiteral("*") };
    QList<QmlChoicePiece> pieces;
    const QString upper = row.toUpper().replace(u'\t', u' ');
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < upper.size()) {
        qsizetype matched = 0;
        for (const QString& mark : marks) {
            if (QStringView(upper).mid(i).startsWith(mark)) {
                matched = mark.size();
                break;
            }
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        pieces.append({ start, i - start });
        i += matched;
        start = i;
    }
    pieces.append({ start, row.size() - start });
    return pieces;
}

std::optional<QmlJump> QSTYLE_JumpAtEnd(const QString& text)
{
    return guarded(QStringLiteral("QSTYLE_JumpAtEnd"), std::optional<QmlJump>(), [&]() -> std::optional<QmlJump> {
        // The end of the words: trailing tags, blanks and full stops left out.
        qsizetype end = markupBefore(text, text.size());
        while (end > 0 && (text.at(end - 1) == u'.' || isBlank(text.at(end - 1))))
            end = markupBefore(text, end - 1);
        QChar closer;
        if (end > 0 && (text.at(end - 1) == u']' || text.at(end - 1) == u')' || text.at(end - 1) == u'}')) {
            closer = text.at(end - 1);
            --end;
        }
        // The last go-to word before the end, followed by a blank.
        static const QStringList words = { QStringLiteral("GO TO"), QStringLiteral("GOTO"), QStringLiteral("SKIP TO"),
            QStringLiteral("SKIPTO"), QStringLiteral("BRANCH TO"), QStringLiteral("JUMP TO") };
        const QString head = text.left(end);
        qsizetype at = -1;
        qsizetype length = 0;
        for (const QString& word : words) {
            for (qsizetype from = head.size(); from >= 0;) {
                const qsizetype found = head.lastIndexOf(word, from, Qt::CaseInsensitive);
                if (found < 0)
                    break;
                const qsizetype after = found + word.size();
                if (after < head.size() && isBlank(head.at(after))) {
                    if (found > at) {
                        at = found;
                        length = word.size();
                    }
                    break;
                }
                from = found - 1;
            }
        }
        if (at < 0)
            return std::nullopt;
        // Its opener: "[", "(" or "{" just before it (blanks between allowed), else a word of its
        // own at the start of the text or after a blank or tag.
        qsizetype before = at;
        while (before > 0 && isBlank(text.at(before - 1)))
            --before;
        QChar opener;
        if (before > 0 && (text.at(before - 1) == u'[' || text.at(before - 1) == u'(' || text.at(before - 1) == u'{'))
            opener = text.at(before - 1);
        else if (at > 0 && !isBlank(text.at(at - 1)) && text.at(at - 1) != u'>')
            return std::nullopt;
        const QChar matching = opener == u'[' ? QChar(u']') : opener == u'(' ? QChar(u')') : QChar(u'}');
        if (!closer.isNull() && (opener.isNull() || closer != matching))
            return std::nullopt;
        // The target: one word, "question" and one word, or a bracketed heading. Without the
        // square bracket the heading must hold a digit unless "question" names it: "go to
        // church" is running text, "Go to 12", "(skip to Q5)" and "go to question Income" are
        // jumps.
        const QString target = text.mid(at + length, end - at - length).trimmed();
        QStringList plain = String_FromHTM(target).simplified().split(u' ', Qt::SkipEmptyParts);
        const bool named
            = plain.size() == 2 && plain.first().compare(QLatin1String("question"), Qt::CaseInsensitive) == 0;
        if (named)
            plain.removeFirst();
        if (plain.size() != 1)
            return std::nullopt;
        const bool digit = std::any_of(plain.first().begin(), plain.first().end(), [](QChar c) { return c.isDigit(); });
        if (opener != u'[' && !named && !digit)
            return std::nullopt;
        return QmlJump { opener.isNull() ? at : before - 1, target };
    });
}

void QSTYLE_GetCurParID_ChoAll(const QString& u, QString& t, int& k)
{
    guarded(QStringLiteral("QSTYLE_GetCurParID_ChoAll"), [&] {
        k = QmlChooseAll;
        if (specifyRefinement(u, t))
            k = QmlChooseAllSpecify;
    });
}

void QSTYLE_GetCurParID(const QString& p, QString& t, int& k)
{
    QSTYLE_Init();
    ClassificationCache& c = cache();
    if (c.kind != 0 && p == c.paragraph) {
        t = c.text;
        k = c.kind;
        return;
    }
    guarded(QStringLiteral("QSTYLE_GetCurParID"), [&] {
        t = String_LTrimCR(p);
        QString u = t.toUpper();
        k = QmlQuestionText;
        if (t.isEmpty())
            return;
        if (t.trimmed().remove(u' ').toUpper() == QLatin1String("Q.M")) {
            k = QmlQuestionHeading;
            t = QStringLiteral("M");
            return;
        }
        const qsizetype start = leadingMarkup(u); // 0-based start of the text
        QList<int> kinds;
        QStringList texts;
        for (const QmlPrefix& e : table().prefixes) {
            qsizetype markLength = -1;
            if (QStringView(u).mid(start, e.Pattern.size()) == e.Pattern) {
                markLength = e.Pattern.size();
            } else if (e.Pattern.endsWith(u' ')) {
                // The mark runs straight into a tag.
                const QString intoTag = e.Pattern.left(e.Pattern.size() - 1) + u'<';
                if (QStringView(u).mid(start, intoTag.size()) == intoTag)
                    markLength = e.Pattern.size() - 1;
            }
            if (markLength < 0)
                continue;
            // A go-to instruction names a question: "Go to 12", "Skip to question Income", "[Go
            // to Q5]"; "Go to the next page when you are done" is a sentence.
            if (e.Kind == QmlGoTo && !e.Pattern.startsWith(u'[') && !namesAQuestion(u.mid(start + markLength)))
                continue;
            if (e.Remove) {
                t = t.left(start) + t.mid(start + markLength);
                if (!t.isEmpty())
                    t = String_TrimCR(t);
            }
            int kind = e.Kind;
            if (e.Kind == QmlChooseOne) {
                QSTYLE_GetCurParID_ChoOne(u, t, kind);
                if (kind == QmlChooseOneSpecify) {
                    k = kind;
                    return;
                }
            } else if (e.Kind == QmlChooseAll) {
                QSTYLE_GetCurParID_ChoAll(u, t, kind);
                if (kind == QmlChooseAllSpecify) {
                    k = kind;
                    return;
                }
            }
            kinds.append(kind);
            texts.append(t);
        }
        if (!t.isEmpty()) {
            t = String_TrimCR(t);
            t = withoutTrailingTags(t);
        }
        u = t.toUpper();
        const QString blankU = u' ' + u;
        const QList<QmlSuffix>& suffixes = table().suffixes;
        for (qsizetype i = suffixes.size() - 1; i >= 0; --i) {
            const QmlSuffix& e = suffixes.at(i);
            const QString trimmed = e.Pattern.trimmed();
            const bool matches = blankU.endsWith(e.Pattern) || (!trimmed.isEmpty() && u.endsWith(u'>' + trimmed));
            if (!matches)
                continue;
            if (e.Kind == QmlChooseOnePerTopic) {
                if (!t.isEmpty())
                    t = String_TrimCR(QString(t).replace(u'\t', u' '));
                if (!t.isEmpty())
                    t = String_RTrimStr(t, QStringLiteral(" m"));
            } else {
                if (!t.isEmpty())
                    t = String_LeftBut(t, int(e.Pattern.size()));
                if (!t.isEmpty())
                    t = String_RTrimChr(t, QStringLiteral("_"));
                if (!t.isEmpty())
                    t = String_TrimCR(t);
            }
            kinds.append(e.Kind);
            texts.append(t);
        }
        if (kinds.isEmpty()) {
            k = QmlQuestionText;
            t = p;
        } else if (kinds.size() == 1) {
            k = kinds.first();
            t = texts.first();
        } else {
            const int i = QSTYLE_GetCurParID_GetPreced(kinds);
            k = kinds.at(i - 1);
            t = texts.at(i - 1);
        }
    });
    c.paragraph = p;
    c.kind = k;
    c.text = t;
}
