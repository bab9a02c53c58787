// The question library's one start-up call: it registers the four single-question classes with
// the questionnaire by type name, so the model folder links none of them. The lower-case names
// are the XML types of the questionnaire file, the upper-case ones the types of the older
// command format:
//   QChooseOne   single, CHOICE, CHOICE-VALUE
//   QChooseMany  multiple, CHOICES, MULTIPLE
//   QFillIn      text, VALUE, MULTITEXT
//   QEssay       textarea, QUOTE
#pragma once

void registerQuestionClasses();
