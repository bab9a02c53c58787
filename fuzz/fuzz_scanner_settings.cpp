// A questionnaire's scanner settings read from a ScannerProperties element, written again and read
// back: the second reading gives the same element.
#include "FuzzSupport.h"
#include "handheld/ACScannerProperties.h"
#include "host/xml/XmlDocument.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (!document.loadBytes(fuzz::bytesOf(data, size)) || document.documentElement().isNull())
        return 0;
    // Both readings share a clock stopped at one moment and a number source that returns its lower
    // bound, so a value drawn from either comes out the same in both and cannot make the
    // comparison below fail.
    const ACScannerProperties::Sources fixed { [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); },
        [](int, int lower) { return lower; } };
    ACScannerProperties first(fixed);
    first.XmlLoad(document.documentElement());
    XmlDocument written;
    const XmlNode element = first.XmlNode(written, true);
    if (element.isNull())
        return 0;
    // The element has to be in the document before the second reading, which starts from
    // documentElement().
    written.appendChild(element);
    ACScannerProperties second(fixed);
    second.XmlLoad(written.documentElement());
    XmlDocument again;
    const XmlNode elementAgain = second.XmlNode(again, true);
    fuzz::require(!elementAgain.isNull(), "the settings read back are written again");
    again.appendChild(elementAgain);
    // The input itself is not compared, only the two writings, so what the first reading drops or
    // changes does not count as a difference.
    fuzz::require(again.xml() == written.xml(), "the settings read back are the same");
    return 0;
}
