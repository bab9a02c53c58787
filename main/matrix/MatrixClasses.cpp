/*
 * Ties three type names to one QMatrix factory.
 */
#include "matrix/MatrixClasses.h"

#include "matrix/QMatrix.h"
#include "model/QuestionRegistry.h"

void registerMatrixClasses()
{
    // The lambda captures nothing, so create() isn't told which name matched.
    for (const char* name : { "matrix", "DROPDOWN", "DROP-VALUE" })
        QuestionRegistry::registerType(
            QString::fromLatin1(name), [] { return std::shared_ptr<QuestionBase>(QMatrix::create()); });
}
