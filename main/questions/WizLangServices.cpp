/*
 * One shared instance, created on the first call with its function still empty; callers fill it or
 * read it through the reference.
 */
#include "questions/WizLangServices.h"

WizLangServices& wizLangServices()
{
    static WizLangServices services;
    return services;
}
