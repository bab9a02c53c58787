// The piping placeholders the designer writes into the Normal view: a panelist's data
// ("%MPT_" + panel field + "%"), an earlier answer ("%" + response field + "%", or the label of
// the chosen choice with "LBL" in the name) and the choices ticked ("%" + question field + "%")
// or not ticked ("%!" + question field + "%") in a choose-many question.
#pragma once

#include <QString>
#include <QStringList>

// The panel fields every panel has, before the panel's own custom fields.
QStringList DesignerStandardPanelFields();

// The placeholder of a panel field.
QString DesignerPanelPlaceholder(const QString& panelField);

// The placeholder that pipes the answer in the response field of the XML type ("single",
// "multiple", "text", ...) and field type ("N" for a number). The numeric field of a choice
// pipes the chosen choice's label: Q4 gives "%Q4LBL%", Q3_2 "%Q3LBL_2%"; a name of two
// underscores keeps the label after the whole name when the choice is choose-one and puts it
// before the last underscore when choose-many. A choice field of more than two underscores has
// no label form: the result is empty. Every other field is piped as it is ("%Q5_1%").
QString DesignerPipedAnswerPlaceholder(const QString& field, const QString& xmlType, const QString& fieldType);

// The placeholder of the choices of a choose-many question (its XML heading) that the respondent
// selected, or did not select.
QString DesignerPipedChoicesPlaceholder(const QString& xmlHeading, bool selected);
