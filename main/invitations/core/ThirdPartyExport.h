// Mailing an invitation through another mail program, without a window: the wizard that asks
// which mailing is meant and in which format the respondents are exported, and the choices it
// offers.
#pragma once

#include <QString>

namespace ThirdPartyExport {

// The formats of the respondent file, as the wizard numbers them from 0.
enum Format { CommaSeparated = 0, TabSeparated = 1, Workbook = 2, StatusOnly = 3 };

// The example page of the explanation for a master-panel list.
inline constexpr const char* kExamplePage = "http://www.example.com/mysurvey.htm";

// The wizard script, one entry per line: the kind of mailing, the message to copy (left out
// when `message` is empty; its line feeds become paragraph breaks), the survey address (for a
// master-panel list, example addresses in the placeholder notations of other mail programs), the
// format of the file and the closing page.
QString wizardScript(const QString& message, bool masterPanel, const QString& surveyAddress);

// The file extension of a format ("" for StatusOnly) and the separator of a text format.
QString extension(int format);
QString separator(int format);

} // namespace ThirdPartyExport
