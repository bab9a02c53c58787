#include "mainwindow/MainWindowServices.h"

MainWindowServices& mainWindowServices()
{
    static MainWindowServices services;
    return services;
}
