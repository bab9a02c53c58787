// The matrix library's one start-up call: it registers the matrix question with the
// questionnaire by type name, so the model folder links none of it. "matrix" is the XML type of
// the questionnaire file; "DROPDOWN" and "DROP-VALUE" are the types of the older command format.
#pragma once

void registerMatrixClasses();
