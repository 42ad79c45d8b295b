#pragma once

/** Four-lane single-precision arithmetic shared by every effect unit and the delay engine.

    `F4` holds four floats, normally one frame [left, right, 0, 0], and every operation applies to
    each lane on its own. On x86-64 it wraps an SSE2 register; elsewhere (or with PIVREL_F4_SCALAR
    defined to 1 before the first include) it is four plain floats. Both forms give bit-identical
    results for every finite and infinite value, as long as both are compiled without fast-math and
    without floating-point contraction; NaN results are NaN in both, though their payloads may differ.

    A comparison yields a lane mask: an F4 whose lanes have every bit set (true) or are all zero
    (false). Masks combine with &, |, ^ and andNot4, and pick lanes with select4.

    The transcendental functions (exp4, log4, sin4, cos4, tan4) are the Cephes single-precision
    approximations evaluated in a fixed operation order, so that every caller computes the same
    values. None of them allocates, locks or branches on the data; all are safe on the audio thread.
*/

#include <cstdint>
#include <cstring>
#include <cmath>

#include "processor/SampleFrame.h"

#if ! defined (PIVREL_F4_SCALAR)
 #if defined (__SSE2__) || defined (_M_X64)
  #define PIVREL_F4_SCALAR 0
 #else
  #define PIVREL_F4_SCALAR 1
 #endif
#endif

#if ! PIVREL_F4_SCALAR
 #include <emmintrin.h>
#endif

// The two forms live in distinct inline namespaces, so that a translation unit compiled with the
// plain form forced can share a program with the others without clashing definitions.
#if PIVREL_F4_SCALAR
inline namespace pivrel_f4_scalar {
#else
inline namespace pivrel_f4_sse2 {
#endif

//==============================================================================
struct F4
{
#if PIVREL_F4_SCALAR
    alignas (16) float v[4];

    F4() noexcept : v { 0.0f, 0.0f, 0.0f, 0.0f } {}
    F4 (float all) noexcept : v { all, all, all, all } {}
    F4 (float l0, float l1, float l2, float l3) noexcept : v { l0, l1, l2, l3 } {}

    /** Loads four floats from a 16-byte aligned address. */
    static F4 load (const float* p) noexcept                 { return F4 (p[0], p[1], p[2], p[3]); }
    static F4 loadUnaligned (const float* p) noexcept        { return load (p); }
    /** Stores four floats to a 16-byte aligned address. */
    void store (float* p) const noexcept                     { p[0] = v[0]; p[1] = v[1]; p[2] = v[2]; p[3] = v[3]; }
    void storeUnaligned (float* p) const noexcept            { store (p); }

    float operator[] (int lane) const noexcept               { return v[lane]; }
    void setLane (int lane, float value) noexcept            { v[lane] = value; }

    /** The lanes' bit patterns. */
    void toBits (uint32_t (&out)[4]) const noexcept          { std::memcpy (out, v, sizeof (out)); }
    static F4 fromBits (const uint32_t (&in)[4]) noexcept    { F4 r; std::memcpy (r.v, in, sizeof (in)); return r; }
#else
    __m128 v;

    F4() noexcept : v (_mm_setzero_ps()) {}
    F4 (__m128 x) noexcept : v (x) {}
    F4 (float all) noexcept : v (_mm_set1_ps (all)) {}
    F4 (float l0, float l1, float l2, float l3) noexcept : v (_mm_setr_ps (l0, l1, l2, l3)) {}

    /** Loads four floats from a 16-byte aligned address. */
    static F4 load (const float* p) noexcept                 { return F4 (_mm_load_ps (p)); }
    static F4 loadUnaligned (const float* p) noexcept        { return F4 (_mm_loadu_ps (p)); }
    /** Stores four floats to a 16-byte aligned address. */
    void store (float* p) const noexcept                     { _mm_store_ps (p, v); }
    void storeUnaligned (float* p) const noexcept            { _mm_storeu_ps (p, v); }

    float operator[] (int lane) const noexcept               { alignas (16) float t[4]; store (t); return t[lane]; }
    void setLane (int lane, float value) noexcept            { alignas (16) float t[4]; store (t); t[lane] = value; v = _mm_load_ps (t); }

    /** The lanes' bit patterns. */
    void toBits (uint32_t (&out)[4]) const noexcept          { _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_castps_si128 (v)); }
    static F4 fromBits (const uint32_t (&in)[4]) noexcept    { return F4 (_mm_castsi128_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (in)))); }
#endif

    /** A frame converts implicitly, so frames and F4s mix freely in expressions. */
    F4 (const SampleFrame& frame) noexcept : F4 (load (frame.lanes)) {}

    void store (SampleFrame& frame) const noexcept           { store (frame.lanes); }
    SampleFrame toFrame() const noexcept                     { SampleFrame f; store (f.lanes); return f; }

    float lane (int index) const noexcept                    { return (*this)[index]; }

    /** All four lanes with the same bit pattern. */
    static F4 fromBits (uint32_t bits) noexcept              { const uint32_t b[4] { bits, bits, bits, bits }; return fromBits (b); }

    /** The mask with every lane true. */
    static F4 allTrue() noexcept                             { return fromBits (0xffffffffu); }

    F4& operator+= (const F4& b) noexcept;
    F4& operator-= (const F4& b) noexcept;
    F4& operator*= (const F4& b) noexcept;
    F4& operator/= (const F4& b) noexcept;
};

/** [left, right, 0, 0] from a stored stereo sample. */
inline F4 fromStereo (const StereoSample& s) noexcept
{
#if PIVREL_F4_SCALAR
    return F4 (s.lanes[0], s.lanes[1], 0.0f, 0.0f);
#else
    return F4 (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (s.lanes))));
#endif
}

/** Lanes 0 and 1 as a stereo sample; lanes 2 and 3 are dropped. */
inline StereoSample toStereo (const F4& x) noexcept
{
    StereoSample s;
#if PIVREL_F4_SCALAR
    s.lanes[0] = x.v[0];
    s.lanes[1] = x.v[1];
#else
    _mm_storel_pi (reinterpret_cast<__m64*> (s.lanes), x.v);
#endif
    return s;
}

//==============================================================================
namespace f4detail
{
   #if PIVREL_F4_SCALAR
    inline uint32_t bitsOf (float x) noexcept        { uint32_t u; std::memcpy (&u, &x, 4); return u; }
    inline float floatOf (uint32_t u) noexcept       { float x; std::memcpy (&x, &u, 4); return x; }

    /** Truncation towards zero as the SSE2 conversion does it: NaN and anything outside the int32
        range give INT32_MIN. */
    inline int32_t truncToInt (float x) noexcept
    {
        if (x >= -2147483648.0f && x < 2147483648.0f)
            return (int32_t) x;

        return INT32_MIN;
    }

    template <typename Op>
    inline F4 map (const F4& a, const F4& b, Op op) noexcept
    {
        return F4 (op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]));
    }

    template <typename Op>
    inline F4 mapBits (const F4& a, const F4& b, Op op) noexcept
    {
        F4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = floatOf (op (bitsOf (a.v[i]), bitsOf (b.v[i])));
        return r;
    }

    inline float maskOf (bool b) noexcept            { return floatOf (b ? 0xffffffffu : 0u); }
   #endif
}

//==============================================================================
// Arithmetic

#if PIVREL_F4_SCALAR
inline F4 operator+ (const F4& a, const F4& b) noexcept  { return f4detail::map (a, b, [] (float x, float y) { return x + y; }); }
inline F4 operator- (const F4& a, const F4& b) noexcept  { return f4detail::map (a, b, [] (float x, float y) { return x - y; }); }
inline F4 operator* (const F4& a, const F4& b) noexcept  { return f4detail::map (a, b, [] (float x, float y) { return x * y; }); }
inline F4 operator/ (const F4& a, const F4& b) noexcept  { return f4detail::map (a, b, [] (float x, float y) { return x / y; }); }

/** Flips the sign bit of every lane (so -0 and NaN behave as with the vector form). */
inline F4 operator- (const F4& a) noexcept
{
    return f4detail::mapBits (a, a, [] (uint32_t x, uint32_t) { return x ^ 0x80000000u; });
}
#else
inline F4 operator+ (const F4& a, const F4& b) noexcept  { return F4 (_mm_add_ps (a.v, b.v)); }
inline F4 operator- (const F4& a, const F4& b) noexcept  { return F4 (_mm_sub_ps (a.v, b.v)); }
inline F4 operator* (const F4& a, const F4& b) noexcept  { return F4 (_mm_mul_ps (a.v, b.v)); }
inline F4 operator/ (const F4& a, const F4& b) noexcept  { return F4 (_mm_div_ps (a.v, b.v)); }

/** Flips the sign bit of every lane. */
inline F4 operator- (const F4& a) noexcept               { return F4 (_mm_xor_ps (a.v, _mm_set1_ps (-0.0f))); }
#endif

inline F4& F4::operator+= (const F4& b) noexcept         { return *this = *this + b; }
inline F4& F4::operator-= (const F4& b) noexcept         { return *this = *this - b; }
inline F4& F4::operator*= (const F4& b) noexcept         { return *this = *this * b; }
inline F4& F4::operator/= (const F4& b) noexcept         { return *this = *this / b; }

//==============================================================================
// Comparisons (lane masks) and bitwise operations

#if PIVREL_F4_SCALAR
inline F4 operator== (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (x == y); }); }
inline F4 operator!= (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (! (x == y)); }); }
inline F4 operator<  (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (x < y); }); }
inline F4 operator<= (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (x <= y); }); }
inline F4 operator>  (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (x > y); }); }
inline F4 operator>= (const F4& a, const F4& b) noexcept { return f4detail::map (a, b, [] (float x, float y) { return f4detail::maskOf (x >= y); }); }

inline F4 operator& (const F4& a, const F4& b) noexcept  { return f4detail::mapBits (a, b, [] (uint32_t x, uint32_t y) { return x & y; }); }
inline F4 operator| (const F4& a, const F4& b) noexcept  { return f4detail::mapBits (a, b, [] (uint32_t x, uint32_t y) { return x | y; }); }
inline F4 operator^ (const F4& a, const F4& b) noexcept  { return f4detail::mapBits (a, b, [] (uint32_t x, uint32_t y) { return x ^ y; }); }

/** (not mask) and x, bit by bit. */
inline F4 andNot4 (const F4& mask, const F4& x) noexcept { return f4detail::mapBits (mask, x, [] (uint32_t m, uint32_t y) { return ~m & y; }); }

/** Bit 0..3 of the result is the sign bit of lane 0..3 (for a mask: whether the lane is true). */
inline int laneSigns4 (const F4& a) noexcept
{
    int r = 0;
    for (int i = 0; i < 4; ++i)
        r |= (int) (f4detail::bitsOf (a.v[i]) >> 31) << i;
    return r;
}
#else
inline F4 operator== (const F4& a, const F4& b) noexcept { return F4 (_mm_cmpeq_ps (a.v, b.v)); }
inline F4 operator!= (const F4& a, const F4& b) noexcept { return F4 (_mm_cmpneq_ps (a.v, b.v)); }
inline F4 operator<  (const F4& a, const F4& b) noexcept { return F4 (_mm_cmplt_ps (a.v, b.v)); }
inline F4 operator<= (const F4& a, const F4& b) noexcept { return F4 (_mm_cmple_ps (a.v, b.v)); }
inline F4 operator>  (const F4& a, const F4& b) noexcept { return F4 (_mm_cmpgt_ps (a.v, b.v)); }
inline F4 operator>= (const F4& a, const F4& b) noexcept { return F4 (_mm_cmpge_ps (a.v, b.v)); }

inline F4 operator& (const F4& a, const F4& b) noexcept  { return F4 (_mm_and_ps (a.v, b.v)); }
inline F4 operator| (const F4& a, const F4& b) noexcept  { return F4 (_mm_or_ps (a.v, b.v)); }
inline F4 operator^ (const F4& a, const F4& b) noexcept  { return F4 (_mm_xor_ps (a.v, b.v)); }

/** (not mask) and x, bit by bit. */
inline F4 andNot4 (const F4& mask, const F4& x) noexcept { return F4 (_mm_andnot_ps (mask.v, x.v)); }

/** Bit 0..3 of the result is the sign bit of lane 0..3 (for a mask: whether the lane is true). */
inline int laneSigns4 (const F4& a) noexcept             { return _mm_movemask_ps (a.v); }
#endif

/** Each lane from a where the mask lane is true, else from b. */
inline F4 select4 (const F4& mask, const F4& a, const F4& b) noexcept
{
    return (mask & a) | andNot4 (mask, b);
}

/** True when any lane of the mask is true. */
inline bool anyLane4 (const F4& mask) noexcept           { return laneSigns4 (mask) != 0; }

/** True when every lane of the mask is true. */
inline bool allLanes4 (const F4& mask) noexcept          { return laneSigns4 (mask) == 15; }

//==============================================================================
// Lane-wise helpers

#if PIVREL_F4_SCALAR
/** a < b ? a : b per lane: a NaN in either lane gives b. */
inline F4 min4 (const F4& a, const F4& b) noexcept       { return f4detail::map (a, b, [] (float x, float y) { return x < y ? x : y; }); }
/** a > b ? a : b per lane: a NaN in either lane gives b. */
inline F4 max4 (const F4& a, const F4& b) noexcept       { return f4detail::map (a, b, [] (float x, float y) { return x > y ? x : y; }); }
/** Correctly rounded square root per lane. */
inline F4 sqrt4 (const F4& a) noexcept                   { return f4detail::map (a, a, [] (float x, float) { return std::sqrt (x); }); }

/** Truncation towards zero through int32, for values inside the int32 range. NaN and values of
    magnitude 2^31 or more give -2^31 at run time (the compiler may fold constant ones differently). */
inline F4 trunc4 (const F4& a) noexcept
{
    return f4detail::map (a, a, [] (float x, float) { return (float) f4detail::truncToInt (x); });
}

/** Lane-wise truncation towards zero into integers, with trunc4's caveat for NaN and huge values. */
inline void truncToInts4 (const F4& a, int32_t (&out)[4]) noexcept
{
    for (int i = 0; i < 4; ++i)
        out[i] = f4detail::truncToInt (a.v[i]);
}

/** The lane-wise conversion of four integers. */
inline F4 intsToF4 (const int32_t (&in)[4]) noexcept     { return F4 ((float) in[0], (float) in[1], (float) in[2], (float) in[3]); }
#else
inline F4 min4 (const F4& a, const F4& b) noexcept       { return F4 (_mm_min_ps (a.v, b.v)); }
inline F4 max4 (const F4& a, const F4& b) noexcept       { return F4 (_mm_max_ps (a.v, b.v)); }
inline F4 sqrt4 (const F4& a) noexcept                   { return F4 (_mm_sqrt_ps (a.v)); }
inline F4 trunc4 (const F4& a) noexcept                  { return F4 (_mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v))); }

inline void truncToInts4 (const F4& a, int32_t (&out)[4]) noexcept
{
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_cvttps_epi32 (a.v));
}

inline F4 intsToF4 (const int32_t (&in)[4]) noexcept
{
    return F4 (_mm_cvtepi32_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (in))));
}
#endif

/** Clears the sign bit of every lane. */
inline F4 abs4 (const F4& a) noexcept                    { return andNot4 (F4 (-0.0f), a); }

/** Lane-wise floor for values inside the int32 range: t = trunc(x), then t − 1 where t > x. */
inline F4 floor4 (const F4& x) noexcept
{
    const F4 t = trunc4 (x);
    return t - ((t > x) & F4 (1.0f));
}

/** min(max(x, lo), hi) per lane. */
inline F4 clamp4 (const F4& x, const F4& lo, const F4& hi) noexcept
{
    return min4 (max4 (x, lo), hi);
}

//==============================================================================
// Integer lane work of the transcendental functions

namespace f4detail
{
   #if PIVREL_F4_SCALAR
    /** 2^n for lanes holding whole numbers n in -127..127 (n = -127 gives 0). */
    inline F4 powerOfTwo (const F4& n) noexcept
    {
        uint32_t bits[4];
        for (int i = 0; i < 4; ++i)
            bits[i] = (uint32_t) (truncToInt (n.v[i]) + 127) << 23;
        return F4::fromBits (bits);
    }

    /** The biased exponent of positive x minus 126, as a float. */
    inline F4 exponentPlusOne (const F4& x) noexcept
    {
        F4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = (float) ((int32_t) (bitsOf (x.v[i]) >> 23) - 126);
        return r;
    }

    /** The even octant index j = (trunc (y) + 1) with bit 0 cleared, for y = |x| * 4 / pi. */
    struct Octants
    {
        F4 j;               // j as a float
        F4 swap;            // mask: bit 1 of j set (sine and cosine polynomials exchange)
        F4 sineSign;        // bit 2 of j, moved to the sign bit
        F4 cosineSign;      // bit 2 of j - 2 clear, as the sign bit
    };

    inline Octants octants (const F4& y) noexcept
    {
        uint32_t swap[4], sineSign[4], cosineSign[4];
        Octants o;

        for (int i = 0; i < 4; ++i)
        {
            const uint32_t j = ((uint32_t) truncToInt (y.v[i]) + 1u) & ~1u;
            o.j.v[i] = (float) (int32_t) j;
            swap[i] = (j & 2u) != 0 ? 0xffffffffu : 0u;
            sineSign[i] = (j & 4u) << 29;
            cosineSign[i] = (~(j - 2u) & 4u) << 29;
        }

        o.swap = F4::fromBits (swap);
        o.sineSign = F4::fromBits (sineSign);
        o.cosineSign = F4::fromBits (cosineSign);
        return o;
    }
   #else
    inline F4 powerOfTwo (const F4& n) noexcept
    {
        const __m128i biased = _mm_add_epi32 (_mm_cvttps_epi32 (n.v), _mm_set1_epi32 (127));
        return F4 (_mm_castsi128_ps (_mm_slli_epi32 (biased, 23)));
    }

    inline F4 exponentPlusOne (const F4& x) noexcept
    {
        const __m128i e = _mm_sub_epi32 (_mm_srli_epi32 (_mm_castps_si128 (x.v), 23), _mm_set1_epi32 (126));
        return F4 (_mm_cvtepi32_ps (e));
    }

    struct Octants
    {
        F4 j, swap, sineSign, cosineSign;
    };

    inline Octants octants (const F4& y) noexcept
    {
        __m128i j = _mm_add_epi32 (_mm_cvttps_epi32 (y.v), _mm_set1_epi32 (1));
        j = _mm_and_si128 (j, _mm_set1_epi32 (~1));

        const __m128i two = _mm_set1_epi32 (2), four = _mm_set1_epi32 (4);
        Octants o;
        o.j = F4 (_mm_cvtepi32_ps (j));
        o.swap = F4 (_mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (j, two), two)));
        o.sineSign = F4 (_mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (j, four), 29)));
        o.cosineSign = F4 (_mm_castsi128_ps (_mm_slli_epi32 (_mm_andnot_si128 (_mm_sub_epi32 (j, two), four), 29)));
        return o;
    }
   #endif
}

//==============================================================================
// Exponential and logarithm

/** e^x per lane. The argument is clamped to ±88.3762626647949 first (a NaN becomes the upper
    bound), so the result is always finite: exactly 0 at and below the lower bound, about 2.4e38 at
    and above the upper one. Results below the smallest normal float come out denormal or 0.
*/
inline F4 exp4 (F4 x) noexcept
{
    x = min4 (x, F4 (88.3762626647949f));
    x = max4 (x, F4 (-88.3762626647949f));

    // f = round (x / ln 2), as a floor of x * log2(e) + 0.5
    F4 fx = x * F4 (1.44269504f) + F4 (0.5f);
    const F4 t = trunc4 (fx);
    fx = t - ((t > fx) & F4 (1.0f));

    // r = x - f * ln 2, with ln 2 split into an exact part and a correction
    F4 r = x - fx * F4 (0.693359375f);
    r = r + fx * F4 (0.000212194440f);

    const F4 z = r * r;
    F4 p = F4 (0.00019875691f);
    p = p * r + F4 (0.0013981999f);
    p = p * r + F4 (0.0083334520f);
    p = p * r + F4 (0.041665796f);
    p = p * r + F4 (0.16666666f);
    p = p * r + F4 (0.5f);
    F4 y = p * z + r;
    y = y + F4 (1.0f);

    // 2^f: f (now an integer between -127 and 127) added to the exponent field of 1.0
    return y * f4detail::powerOfTwo (fx);
}

/** ln(x) per lane. The argument is first raised to the smallest normal float 1.17549435e-38
    (zero, negative and NaN lanes all give ln of that, about -87.34); +infinity gives about 89.4.
*/
inline F4 log4 (F4 x) noexcept
{
    x = max4 (x, F4 (1.17549435e-38f));

    // e: the unbiased exponent plus one; m: the mantissa scaled into [0.5, 1)
    const F4 e0 = f4detail::exponentPlusOne (x);
    F4 m = (x & F4::fromBits (0x007fffffu)) | F4 (0.5f);

    // below sqrt(0.5): one octave down, m = 2m - 1; otherwise m = m - 1
    const F4 low = m < F4 (0.70710677f);
    const F4 e = e0 - (low & F4 (1.0f));
    m = (m - F4 (1.0f)) + (low & m);

    const F4 z = m * m;
    F4 p = F4 (0.070376836f);
    p = p * m - F4 (0.1151461f);
    p = p * m + F4 (0.116769984f);
    p = p * m - F4 (0.12420141f);
    p = p * m + F4 (0.14249323f);
    p = p * m - F4 (0.16668057f);
    p = p * m + F4 (0.20000714f);
    p = p * m - F4 (0.24999994f);
    p = p * m + F4 (0.3333333f);

    F4 y = p * m * z;
    y = y - e * F4 (0.000212194440f);
    y = y - z * F4 (0.5f);
    F4 result = m + y;
    result = result + e * F4 (0.693359375f);
    return result;
}

/** As log4, but lanes whose input is zero or negative come out as NaN (every bit set). */
inline F4 logOrNaN4 (const F4& x) noexcept
{
    return log4 (x) | (x <= F4 (0.0f));
}

//==============================================================================
// Sine, cosine and tangent

namespace f4detail
{
    /** The shared octant reduction and both polynomials of the sine and cosine. */
    struct SinCosParts
    {
        F4 s, c;            // the sine and cosine polynomials of the reduced argument
        Octants octant;
    };

    inline SinCosParts sinCosParts (const F4& x) noexcept
    {
        SinCosParts parts;
        const F4 ax = abs4 (x);

        parts.octant = octants (ax * F4 (1.2732395f));
        const F4 y = parts.octant.j;

        F4 r = ax - y * F4 (0.78515625f);
        r = r - y * F4 (0.00024187565f);
        r = r - y * F4 (3.774895e-8f);
        const F4 z = r * r;

        F4 s = F4 (-0.00019515296f);
        s = s * z + F4 (0.008332161f);
        s = s * z - F4 (0.16666655f);
        s = s * z;
        s = s * r;
        parts.s = s + r;

        F4 c = F4 (0.000024433157f);
        c = c * z - F4 (0.0013887316f);
        c = c * z + F4 (0.041666646f);
        c = c * z;
        c = c * z;
        c = c - z * F4 (0.5f);
        parts.c = c + F4 (1.0f);

        return parts;
    }

    inline F4 sineFromParts (const SinCosParts& p, const F4& x) noexcept
    {
        const F4 sign = p.octant.sineSign ^ (x & F4 (-0.0f));
        return select4 (p.octant.swap, p.c, p.s) ^ sign;
    }

    inline F4 cosineFromParts (const SinCosParts& p) noexcept
    {
        return select4 (p.octant.swap, p.s, p.c) ^ p.octant.cosineSign;
    }
}

/** sin(x) per lane, for arguments of magnitude below about 8192 (beyond that the reduction loses
    precision; beyond 2^31 / 1.27 the result is meaningless). */
inline F4 sin4 (const F4& x) noexcept
{
    return f4detail::sineFromParts (f4detail::sinCosParts (x), x);
}

/** cos(x) per lane, over the same range as sin4. */
inline F4 cos4 (const F4& x) noexcept
{
    return f4detail::cosineFromParts (f4detail::sinCosParts (x));
}

/** Both at once; the values equal sin4 (x) and cos4 (x) exactly. */
inline void sinCos4 (const F4& x, F4& sine, F4& cosine) noexcept
{
    const auto parts = f4detail::sinCosParts (x);
    sine = f4detail::sineFromParts (parts, x);
    cosine = f4detail::cosineFromParts (parts);
}

/** tan(x) = sin4 (x) / cos4 (x) per lane. */
inline F4 tan4 (const F4& x) noexcept
{
    F4 s, c;
    sinCos4 (x, s, c);
    return s / c;
}

//==============================================================================
// Decibels and smoothing

/** Linear gain from decibels: exp4 (dB * 0.115129255), i.e. 10^(dB / 20), finite for any input. */
inline F4 decibelsToGain4 (const F4& dB) noexcept
{
    return exp4 (dB * F4 (0.115129255f));
}

/** The one-pole smoothing coefficient c = 1 - exp(-1 / (t * sampleRate)) for a time constant of t
    seconds; a follower moves by c * (input - state) per sample. The exponent is clamped as exp4
    clamps it, so t = 0 gives c = 1. */
inline F4 onePoleCoefficient4 (const F4& seconds, const F4& sampleRate) noexcept
{
    return F4 (1.0f) - exp4 (F4 (-1.0f) / (seconds * sampleRate));
}

/** The same coefficient for one time constant, computed with exp4 so it matches the lane form. */
inline float onePoleCoefficient (float seconds, float sampleRate) noexcept
{
    return onePoleCoefficient4 (F4 (seconds), F4 (sampleRate))[0];
}

} // inline namespace
