#include "textlib/String_Endecode.h"

#include "host/Debug.h"
#include "host/Win1252.h"

QString String_Endecode(const QString& text)
{
    QString s = text;
    return guarded(QStringLiteral("String_Endecode"), s, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_Endecode"));
        // 32 <-> 255, 33 <-> 254 ... 143 <-> 144. The five codes the code page leaves undefined
        // (0x81, 0x8D, 0x8F, 0x90, 0x9D) are C1 characters in our table, so they swap like the rest
        // and a scrambled line always comes back.
        for (QChar& c : s) {
            const int code = Win1252::charCode(c);
            if (code >= 32)
                c = Win1252::fromCode(287 - code);
        }
        return s;
    });
}
