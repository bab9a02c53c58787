// The names the model's interfaces are written in. Classes that later folders build (the
// questionnaire, answer parts, stores, windows) are only declared here, so this folder includes
// no header of theirs and no widget header.
#pragma once

#include "host/KeyedList.h"

#include <memory>

class ACScannerProperties; // the survey settings of the scanner variant
class ChoiceList;
class ChoiceResponse;
class Glossary;
class IDataConnection;
class IDataView;
class InputTypeManager; // the questionnaire's named input types of text fields
class IPage;
class IQuestion;
class Questionnaire;
class QuestionProperties;
class RichText; // the rich-text control of the designer's views
class TextResponse;
class Trigger; // an e-mail trigger

// The choices of a choice list or a choice column group, keyed by their label or index.
using ChoiceCollection = KeyedList<ChoiceResponse>;

// The field catalogue: every response field name (compared without regard to case) with the
// object that supplies its type code and value list, in the order the questions add them. A
// field name that is present already is refused (AppError 457).
using FieldCatalogue = KeyedList<IDataView>;
