/*
 * Wraps a MyThes thesaurus in plain C functions that pass the object around as an untyped handle.
 * A caller opens a handle, looks words up, gives each result back with the count it received, and
 * closes the handle last. Results are the library's own memory seen through ThesaurusEntry, which
 * the layout checks make possible.
 */
#include "host/ThesaurusModuleApi.h"

#include <cstddef>
#include <cstdio> // before mythes.hxx, which uses FILE without including it
#include <type_traits>

#include <mythes.hxx>

// The entries hand mythes' own meanings over as they are.
static_assert(std::is_standard_layout_v<mentry> && sizeof(ThesaurusEntry) == sizeof(mentry)
    && offsetof(ThesaurusEntry, definition) == offsetof(mentry, defn)
    && offsetof(ThesaurusEntry, count) == offsetof(mentry, count)
    && offsetof(ThesaurusEntry, synonyms) == offsetof(mentry, psyns));

// C linkage keeps the names unmangled so they can be found by name, and default visibility exports
// them even from a build that hides symbols.
#define QUORVEX_THESAURUS_ENTRY extern "C" __attribute__((visibility("default")))

QUORVEX_THESAURUS_ENTRY void* quorvex_thesaurus_open(const char* indexPath, const char* dataPath)
{
    return new MyThes(indexPath, dataPath);
}

QUORVEX_THESAURUS_ENTRY void quorvex_thesaurus_close(void* thesaurus)
{
    delete static_cast<MyThes*>(thesaurus);
}

QUORVEX_THESAURUS_ENTRY const char* quorvex_thesaurus_encoding(void* thesaurus)
{
    return static_cast<MyThes*>(thesaurus)->get_th_encoding();
}

QUORVEX_THESAURUS_ENTRY int quorvex_thesaurus_lookup(
    void* thesaurus, const char* word, int length, ThesaurusEntry** meanings)
{
    return static_cast<MyThes*>(thesaurus)->Lookup(word, length, reinterpret_cast<mentry**>(meanings));
}

QUORVEX_THESAURUS_ENTRY void quorvex_thesaurus_free(void* thesaurus, ThesaurusEntry** meanings, int count)
{
    static_cast<MyThes*>(thesaurus)->CleanUpAfterLookup(reinterpret_cast<mentry**>(meanings), count);
}
