/*
 * Gives each four-lane operation a number, a name and a call on up to three four-lane inputs, then
 * runs the chosen operation over whole arrays. The array routine loads four values at a time from
 * each of the three inputs, sends them through the single dispatch switch and stores the four
 * results, so both forms see the same inputs in the same grouping. The enum and the name table
 * must stay in step.
 */
#pragma once

// Evaluates every four-lane operation over arrays of inputs. Included by two translation units:
// one with the vector form and one with the plain form forced, so that the test can compare the
// two bit by bit. Everything here has internal linkage, so each includer gets its own copy.

#include "units/dsp/FourLane.h"

namespace
{
    // The enumerators are also used as plain integers: the test loops from 0 up to count and the
    // plain form casts an int back, so count must stay last.
    enum class FourLaneOp
    {
        add, subtract, multiply, divide, negate,
        equal, notEqual, less, lessEqual, greater, greaterEqual,
        bitAnd, bitOr, bitXor, andNot, select,
        minimum, maximum, absolute, squareRoot, truncate, floor, clamp,
        exp, log, logOrNaN, sine, cosine, tangent, sineOfSinCos, cosineOfSinCos,
        decibelsToGain, onePole,
        count
    };

    // Listed in the enum's order and indexed by the operation number in failure messages.
    constexpr const char* fourLaneOpNames[] {
        "add", "subtract", "multiply", "divide", "negate",
        "equal", "notEqual", "less", "lessEqual", "greater", "greaterEqual",
        "bitAnd", "bitOr", "bitXor", "andNot", "select",
        "minimum", "maximum", "absolute", "squareRoot", "truncate", "floor", "clamp",
        "exp", "log", "logOrNaN", "sine", "cosine", "tangent", "sineOfSinCos", "cosineOfSinCos",
        "decibelsToGain", "onePole"
    };

    // Adding an operation without a name stops the build here.
    static_assert (sizeof (fourLaneOpNames) / sizeof (fourLaneOpNames[0]) == (size_t) FourLaneOp::count, "one name per operation");

    inline F4 evaluateFourLaneOp (FourLaneOp op, const F4& a, const F4& b, const F4& c)
    {
        switch (op)
        {
            case FourLaneOp::add:               return a + b;
            case FourLaneOp::subtract:          { F4 r = a; r -= b; return r; }
            case FourLaneOp::multiply:          { F4 r = a; r *= b; return r; }
            case FourLaneOp::divide:            { F4 r = a; r /= b; return r; }
            case FourLaneOp::negate:            return -a;
            case FourLaneOp::equal:             return a == b;
            case FourLaneOp::notEqual:          return a != b;
            case FourLaneOp::less:              return a < b;
            case FourLaneOp::lessEqual:         return a <= b;
            case FourLaneOp::greater:           return a > b;
            case FourLaneOp::greaterEqual:      return a >= b;
            case FourLaneOp::bitAnd:            return a & b;
            case FourLaneOp::bitOr:             return a | b;
            case FourLaneOp::bitXor:            return a ^ b;
            case FourLaneOp::andNot:            return andNot4 (a, b);
            // Lanes where c is below zero take a and the rest take b; -0 and NaN in c are not
            // below zero, so they take b.
            case FourLaneOp::select:            return select4 (c < F4 (0.0f), a, b);
            case FourLaneOp::minimum:           return min4 (a, b);
            case FourLaneOp::maximum:           return max4 (a, b);
            case FourLaneOp::absolute:          return abs4 (a);
            case FourLaneOp::squareRoot:        return sqrt4 (a);
            case FourLaneOp::truncate:          return trunc4 (a);
            case FourLaneOp::floor:             return floor4 (a);
            // Ordering the bounds with min4 and max4 keeps the lower one from exceeding the upper
            // whatever b and c are: b = 3 and c = -1 clamp a to the range -1 to 3.
            case FourLaneOp::clamp:             return clamp4 (a, min4 (b, c), max4 (b, c));
            case FourLaneOp::exp:               return exp4 (a);
            case FourLaneOp::log:               return log4 (a);
            case FourLaneOp::logOrNaN:          return logOrNaN4 (a);
            case FourLaneOp::sine:              return sin4 (a);
            case FourLaneOp::cosine:            return cos4 (a);
            case FourLaneOp::tangent:           return tan4 (a);
            // sinCos4 fills both outputs, and these two cases return one each, so both outputs get
            // compared.
            case FourLaneOp::sineOfSinCos:      { F4 s, co; sinCos4 (a, s, co); return s; }
            case FourLaneOp::cosineOfSinCos:    { F4 s, co; sinCos4 (a, s, co); return co; }
            case FourLaneOp::decibelsToGain:    return decibelsToGain4 (a);
            // a is the time and b the sample rate, in the same order as onePoleCoefficient4's
            // arguments.
            case FourLaneOp::onePole:           return onePoleCoefficient4 (a, b);
            case FourLaneOp::count:             break;
        }

        // Reached only for count or an out-of-range number, and gives a default-constructed F4.
        return {};
    }

    /** out[i] = op (a[i], b[i], c[i]) lane by lane, four values at a time; count is a multiple of 4. */
    inline void evaluateFourLaneOpOverArrays (FourLaneOp op, const float* a, const float* b, const float* c,
                                              float* out, int count)
    {
        // Unaligned loads and stores, so the arrays need no 16-byte alignment. With count 8 there
        // are two passes, over indices 0 to 3 and 4 to 7.
        for (int i = 0; i < count; i += 4)
            evaluateFourLaneOp (op, F4::loadUnaligned (a + i), F4::loadUnaligned (b + i), F4::loadUnaligned (c + i))
                .storeUnaligned (out + i);
    }
}
