// The checks every window test gets after each of its test functions
// (WindowTestChecks.cpp, linked into every window test).
#pragma once

// A test that leaves a value beyond its range in the model on purpose (a
// damaged file, a stored value no control can show) says so: the range check
// after the current test function (and data row) is left out.
void ModelOutOfRangeOnPurpose();
