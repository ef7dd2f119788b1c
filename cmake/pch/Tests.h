// The test programs' precompiled header (cmake/Vorsk.cmake, VORSK_PCH): the common one and
// GoogleTest with GoogleMock.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common.h"
