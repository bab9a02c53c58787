// The self-inverse character transform of the program's private scrambled files, shared with
// the publishing wizard: every Windows-1252 code c from 32 to 255 becomes 287 - c, codes below
// 32 stay. It depends on nothing but the code page and the error channel.
#pragma once

#include <QString>

QString String_Endecode(const QString& text);
