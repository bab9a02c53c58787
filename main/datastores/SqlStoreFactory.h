// The stores of data sources on a database server, made by the survey object when a data location
// is a connection descriptor. The stores themselves live above this folder's first files: each
// Without a maker of the caller's the scanner client gets the one-row-per-answer SQL store
// (DeepSqlConnection) and every other program the wide one (SQLDataConnection); tests hand a
// maker of their own to the survey object.
#pragma once

#include "model/IDataConnection.h"

#include <functional>
#include <memory>

class Prompter;
struct SqlAsk;

// Makes the store for a descriptor: the scanner client's one-row-per-answer store or the wide one,
// as the maker decides; null when it makes none.
using SqlStoreMaker = std::function<std::unique_ptr<IDataConnection>()>;

// A new, unopened store for a connection descriptor, made by the maker when it is given; null
// when that maker made none. The program's stores ask and tell through `prompts` and ask for a
// login and a survey through `ask`.
std::unique_ptr<IDataConnection> MakeSqlStore(Prompter& prompts, const SqlAsk& ask, const SqlStoreMaker& maker = {});
