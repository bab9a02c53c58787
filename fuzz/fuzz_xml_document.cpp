// XML documents: loaded from bytes and, when accepted, written and loaded again. What was written
// must load back as the same tree (node kinds, names, values and attributes in order), and
// writing that tree again must give the same bytes.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "host/xml/XmlDocument.h"

#include <utility>
#include <vector>

namespace {

// Compares the two trees node by node with a stack of its own: documents nest up to 1000 levels.
bool sameTree(const XmlNode& a, const XmlNode& b)
{
    std::vector<std::pair<XmlNode, XmlNode>> pending { { a, b } };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x.type() != y.type())
            return false;
        if (x.type() != XmlNodeType::Document) {
            if (x.name() != y.name() || x.value() != y.value())
                return false;
            const QStringList names = x.attributeNames();
            if (names != y.attributeNames())
                return false;
            for (const QString& name : names)
                if (x.attribute(name) != y.attribute(name))
                    return false;
        }
        XmlNode cx = x.firstChild();
        XmlNode cy = y.firstChild();
        while (!cx.isNull() && !cy.isNull()) {
            pending.emplace_back(cx, cy);
            cx = cx.nextSibling();
            cy = cy.nextSibling();
        }
        if (!cx.isNull() || !cy.isNull())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (!document.loadBytes(fuzz::bytesOf(data, size)))
        return 0;
    QByteArray written;
    try {
        written = document.toBytes();
    } catch (const AppError&) {
        // a document that cannot be written in its declared encoding is refused when written
        return 0;
    }
    XmlDocument again;
    fuzz::require(again.loadBytes(written), "a written document loads again");
    fuzz::require(sameTree(document.node(), again.node()), "a written document loads back as the same tree");
    fuzz::requireSameBytes(written, again.toBytes(), "a document loaded from its writing writes the same bytes");
    return 0;
}
