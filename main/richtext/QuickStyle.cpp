#include "richtext/QuickStyle.h"

QuickStyle::QuickStyle(QString name, QString prefix, QString symbol, QString placeholder, QString suffix,
    bool insertable, bool continuesOnEnter, QString pattern, bool global)
    : Name(std::move(name))
    , Prefix(std::move(prefix))
    , Symbol(std::move(symbol))
    , Placeholder(std::move(placeholder))
    , Suffix(std::move(suffix))
    , Insertable(insertable)
    , ContinuesOnEnter(continuesOnEnter)
    , Pattern(std::move(pattern))
    , Global(global)
{
}

void QuickStyle::compile()
{
    if (Pattern.isEmpty()) {
        mAnchored = QRegularExpression();
        mSearch = QRegularExpression();
        return;
    }
    // The stored patterns begin with an empty alternative, "(|[ \t]+)": the engine tries it
    // first and backtracks into the blanks when the mark does not follow at once, so a line
    // with or without an indent matches with the indent in group 1.
    // Qt compiles an expression at its first use, not here: the program sets the table up at
    // start-up, and compiling its expressions was a noticeable part of the time before the main
    // window appeared.
    mAnchored = QRegularExpression(QLatin1Char('^') + Pattern);
    mSearch = QRegularExpression(Pattern);
}

bool QuickStyle::isValid() const
{
    return Pattern.isEmpty() || (mAnchored.isValid() && mSearch.isValid());
}

bool QuickStyle::test(const QString& text) const
{
    if (Pattern.isEmpty() || !mAnchored.isValid())
        return false;
    return mAnchored.match(text).hasMatch();
}

QList<QRegularExpressionMatch> QuickStyle::matches(const QString& text) const
{
    QList<QRegularExpressionMatch> found;
    if (Pattern.isEmpty() || !mSearch.isValid())
        return found;
    if (!Global) {
        QRegularExpressionMatch match = mSearch.match(text);
        if (match.hasMatch())
            found.append(std::move(match));
        return found;
    }
    QRegularExpressionMatchIterator it = mSearch.globalMatch(text);
    while (it.hasNext())
        found.append(it.next());
    return found;
}
