// The thesaurus module, libquorvexthesaurus.so, as both the spelling checker and the module see
// it. The module carries the only code that links mythes (whose interface is a C++ class), so
// that the program loads mythes only when a word is first looked up. The entries are plain C
// functions found by name (the program never links the module); what crosses is plain C.
#pragma once

extern "C" {

// One meaning of a word: its definition and its synonyms, in the thesaurus's own encoding.
struct ThesaurusEntry {
    char* definition;
    int count;
    char** synonyms;
};

// The thesaurus of the index and data files; the index is read whole here.
void* quorvex_thesaurus_open(const char* indexPath, const char* dataPath);
void quorvex_thesaurus_close(void* thesaurus);
// The encoding its files declare ("UTF-8", "ISO8859-1"), or null.
const char* quorvex_thesaurus_encoding(void* thesaurus);
// The count of the word's meanings, in `*meanings`, which the caller hands back to
// quorvex_thesaurus_free with the count.
int quorvex_thesaurus_lookup(void* thesaurus, const char* word, int length, ThesaurusEntry** meanings);
void quorvex_thesaurus_free(void* thesaurus, ThesaurusEntry** meanings, int count);
}

// The module's file name, in the program's folder.
constexpr const char* kThesaurusModuleFile = "libquorvexthesaurus.so";
