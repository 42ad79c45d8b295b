// The four-lane operations compiled with the plain (non-vector) form, for comparison with the vector
// form in FourLaneMathsTest.cpp.

#define PIVREL_F4_SCALAR 1
#include "tests/units/dsp/FourLaneOpTable.h"

void evaluateFourLaneOpPlainForm (int op, const float* a, const float* b, const float* c, float* out, int count);

void evaluateFourLaneOpPlainForm (int op, const float* a, const float* b, const float* c, float* out, int count)
{
    evaluateFourLaneOpOverArrays ((FourLaneOp) op, a, b, c, out, count);
}
