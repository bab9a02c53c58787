// The stores of data sources on a database server, made by the survey object when a data location
// is a connection descriptor. The stores themselves live above this folder's first files: each
// installs its maker here when it is built into the program (the wide SQL store, and the
// one-row-per-answer SQL store of the scanner client). Without a maker no such store is made and
// the user is told that databases on a server cannot be opened by this program yet.
#pragma once

#include "model/IDataConnection.h"

#include <functional>
#include <memory>

// Makes the store for a descriptor: the scanner client's one-row-per-answer store or the wide one,
// as the maker decides; null when it makes none.
using SqlStoreMaker = std::function<std::unique_ptr<IDataConnection>()>;

// Installs the maker (an empty one removes it); returns the one installed before.
SqlStoreMaker setSqlStoreMaker(SqlStoreMaker maker);
// A new, unopened store for a connection descriptor; null when no maker is installed (the user
// is told so) or the maker made none.
std::unique_ptr<IDataConnection> MakeSqlStore();
