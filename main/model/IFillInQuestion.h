// What the questionnaire and the question properties need of a fill-in question beyond IQuestion:
// its text fields' types and their required flags. The fill-in class implements it beside
// IQuestion; callers find it with dynamic_cast on the question.
#pragma once

#include "host/xml/XmlNode.h"

#include <QString>

class IFillInQuestion {
public:
    virtual ~IFillInQuestion();

    // The number of text fields.
    virtual int FieldCount() = 0;
    // The XML type of the n-th text field (from 1): "text", "email", "float" ...
    virtual QString FieldXmlType(int n) = 0;
    // Sets the required flag of every text field.
    virtual void setFieldsRequired(bool IsRequired) = 0;

    // Older file sets: the validation of the text fields from the TOPIC children of an older
    // QUESTION element.
    virtual void SetLegacyValidation(const XmlNode& QstElement) { }

    // Handheld form: whether the question is written as a bar-code loop in the scanner handheld
    // variant (its fields then stand one place after the question's first key, behind the
    // instructions block of its text).
    virtual bool IsRUVLoopQuestion() { return false; }

    // Web page: whether the question shows a running total of its fields (IncludeTotal).
    virtual bool ShowsTotal() { return false; }
};
