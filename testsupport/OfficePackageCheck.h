// Checks an Office Open XML file (.xlsx, .pptx, .docx) for the faults that make an office
// program offer to repair it: a part listed in [Content_Types].xml that is missing, a part
// without a content type, a relationship whose target is missing, an XML part that is not
// well-formed.
#pragma once

#include <QString>
#include <QStringList>

namespace TestEnv {

// One line per fault found; empty when the package is sound.
QStringList officePackageFaults(const QString& path);

} // namespace TestEnv
