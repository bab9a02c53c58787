// The headers that nearly every source of the suite includes, parsed once per build: Qt Core's
// most used classes and the standard library's. Only Qt Core: a header of Qt Gui or Widgets
// would need their definitions in every target that takes this one (see QuorvexTargets.cmake).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
