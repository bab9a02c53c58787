#include "model/ScannerServices.h"

ScannerServices& scannerServices()
{
    static ScannerServices services;
    return services;
}
