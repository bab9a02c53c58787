// The stores of data sources on a database server, made by the survey object when a data location
// is a connection descriptor. The stores themselves live above this folder's first files: each
// Without an installed maker the scanner client gets the one-row-per-answer SQL store
// (DeepSqlConnection) and every other program the wide one (SQLDataConnection); tests install a
// maker of their own.
#pragma once

#include "model/IDataConnection.h"

#include <functional>
#include <memory>

// Makes the store for a descriptor: the scanner client's one-row-per-answer store or the wide one,
// as the maker decides; null when it makes none.
using SqlStoreMaker = std::function<std::unique_ptr<IDataConnection>()>;

// Installs the maker (an empty one removes it); returns the one installed before.
SqlStoreMaker setSqlStoreMaker(SqlStoreMaker maker);
// A new, unopened store for a connection descriptor; null when the installed maker made none.
std::unique_ptr<IDataConnection> MakeSqlStore();
