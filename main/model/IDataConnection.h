// The part of a response store that the question classes write test records through. The stores
// (SQL, embedded and the one-row-per-answer store) implement it with the rest of their members.
#pragma once

#include <QString>

class IDataConnection {
public:
    virtual ~IDataConnection() = default;

    // Sets the field QstHeading of the record whose key is Key to NewValue; the empty text
    // stores no value (null). True on success; a failure is reported by the store itself and
    // gives false.
    virtual bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) = 0;
};
