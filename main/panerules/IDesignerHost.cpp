/*
 * Defines the interface's defaulted virtual destructor outside the header.
 */
#include "IDesignerHost.h"

IDesignerHost::~IDesignerHost() = default;
