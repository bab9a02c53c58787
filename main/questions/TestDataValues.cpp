/*
 * Supplies sample sentences and names and picks one entry from a list, either in turn by a running
 * number or at random. Random picks draw from the application's shared generator.
 */
#include "questions/TestDataValues.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/CoreRandom.h"
#include "host/Runtime.h"

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const QStringList& TestDataValues::sentences()
{
    static const QStringList list {
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("Flygande bäckasiner söka hwila på mjuka tuvor."),
        QStringLiteral("The fast Hindu bat happily ate golden thistle and kiwi."),
        QStringLiteral("Cantami o Diva del pelide Achille l'ira funesta."),
        QStringLiteral("El veloz murciélago hindú comía feliz cardillo y kiwi."),
        QStringLiteral("Servez à ce monsieur une bière et des kiwis."),
        QStringLiteral("Sing to me, oh Goddess of poetry, about the death-bringing rage of Achilles, son of Peleus."),
        QStringLiteral("Franz jagt im komplett verwahrlosten Taxi quer durch Bayern."),
        QStringLiteral("En god stil må først og fremst være klar. Den må være passende. Aristoteles."),
        QStringLiteral("Viekas kettu punaturkki laiskan koiran takaa kurkki."),
    };
    return list;
}

const QStringList& TestDataValues::names()
{
    static const QStringList list { QStringLiteral("Aphrodite"), QStringLiteral("Ares"), QStringLiteral("Artemis"),
        QStringLiteral("Athene"), QStringLiteral("Demeter"), QStringLiteral("Erinyes"), QStringLiteral("Eris"),
        QStringLiteral("Eros"), QStringLiteral("Fates"), QStringLiteral("Graces"), QStringLiteral("Hades"),
        QStringLiteral("Hephaistos"), QStringLiteral("Hera"), QStringLiteral("Herakles"), QStringLiteral("Hermes"),
        QStringLiteral("Hestia"), QStringLiteral("Hours"), QStringLiteral("Kronos"), QStringLiteral("Odysseus"),
        QStringLiteral("Pan"), QStringLiteral("Persephone"), QStringLiteral("Poseidon"), QStringLiteral("Zeus") };
    return list;
}

// Expects n to count from 1 when the values are dealt out evenly; a random pick ignores it.
QString TestDataValues::pick(const QStringList& values, int n, bool EqualDistribution)
{
    const int count = int(values.size());
    // A choose-one question without choices and without the two options has no value at all:
    // cycling through it would divide by zero, drawing from it would name an entry that does
    // not exist.
    if (count == 0)
        throw AppError(Rt::ErrDivisionByZero, QStringLiteral("There are no answer values to choose from."));
    if (EqualDistribution) {
        // With three values, n = 1, 2, 3 gives the first, second and third, and n = 4 the first
        // again. A remainder of 0 means the last entry, hence index count - 1.
        const int rest = n % count;
        return values.at(rest == 0 ? count - 1 : rest - 1);
    }
    // The draw is a number from 1 to count, so one is taken off for the index.
    return values.at(random().Next(count, 1) - 1);
}

// Drawing here advances the same sequence that other users of the application's generator see.
CoreRandom& TestDataValues::random()
{
    return appData().random();
}
