/*
 * Holds one shared AddressBookService, whose pick stays empty until assigned.
 */
#include "ruledialogs/AddressBookService.h"

AddressBookService& addressBookService()
{
    static AddressBookService service;
    return service;
}
