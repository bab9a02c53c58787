// The headers of every test source, parsed once per build: the readable gtest output for Qt
// values first (it was forced into every test source before any other header), GoogleTest and
// GoogleMock, and the headers of the suite's own sources.
#pragma once

#include "testsupport/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LibraryHeaders.h"
