#include "CurveDesigns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

// Each curve is written as the points it must pass through and the kind of piece between them.
// Numbers are the curve's defining values; points not named by them (shelves, terraces, the corners
// of jagged and zigzag curves) are design choices and are marked as such.

namespace curves
{
namespace
{
constexpr Join smooth = Join::smooth;
constexpr Join straight = Join::straight;
constexpr Join hold = Join::hold;
constexpr Join easeIn = Join::easeIn;
constexpr Join easeOut = Join::easeOut;

double sign (double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// The table's slope at 0 is its first grid step, so a slope is a knot one step from 0.
Knot slopeRight (double slope) { return { 0.02, 0.02 * slope }; }
Knot slopeLeft (double slope) { return { -0.02, -0.02 * slope }; }

CurveDesign odd (std::string name, std::vector<Knot> knots, std::function<double (double)> base = {})
{
    return { std::move (name), Symmetry::odd, std::move (knots), std::move (base), {} };
}

CurveDesign even (std::string name, std::vector<Knot> knots)
{
    return { std::move (name), Symmetry::even, std::move (knots), {}, {} };
}

CurveDesign asymmetric (std::string name, std::vector<Knot> knots, std::function<double (double)> base = {})
{
    return { std::move (name), Symmetry::none, std::move (knots), std::move (base), {} };
}

CurveDesign formula (std::string name, Symmetry symmetry, std::function<double (double)> f)
{
    return { std::move (name), symmetry, {}, std::move (f), {} };
}

CurveDesign onGrid (std::string name, std::function<double (int)> valueAtIndex)
{
    return { std::move (name), Symmetry::none, {}, {}, std::move (valueAtIndex) };
}

double clampUnit (double x) { return std::clamp (x, -1.0, 1.0); }

//==============================================================================
CurveDesign circle()
{
    // A quarter circle from (0, 0) to (5, 1), lifted a little at the first grid step for its slope at 0.
    auto arc = [] (double x) { return sign (x) * std::sqrt (1 - std::pow (1 - std::abs (x) / 5, 2)); };
    return odd ("agressive_circle", { { 0, 0 }, slopeRight (4.50), { 0.04, arc (0.04) }, { 5, 1 } }, arc);
}

CurveDesign amp()
{
    // x / sqrt(x^2 + 0.674), scaled to reach 1 at 5, bent through the curve's own points.
    const double scale = std::sqrt (25.674) / 5;
    auto f = [scale] (double x) { return scale * x / std::sqrt (x * x + 0.674); };
    return odd ("clean_amp", { { 0, 0 }, slopeRight (1.55), { 0.2, 0.253 }, { 0.5, 0.515 }, { 1, 0.779 }, { 2, 0.933 }, { 5, 1 } }, f);
}

CurveDesign neatFold()
{
    // Odd harmonics of a fold with period 4, weighted so the fold is +2 at 1, 1.5765 at 0.5 and has the
    // slope 4 at 0: steeper through 0 and broader at the peaks than a sine.
    auto harmonics = [] (double x) { return std::vector<double> { sinPi (x / 2), sinPi (3 * x / 2), sinPi (5 * x / 2) }; };
    const auto w = solveLinear ({ harmonics (1), harmonics (0.5), harmonics (0.02) }, { 2, 1.5765, 0.02 * 4.0 });

    auto fold = [harmonics, w] (double x) {
        const auto h = harmonics (x);
        return w[0] * h[0] + w[1] * h[1] + w[2] * h[2];
    };

    // A small even offset (at most 0.001) makes it not quite odd: +0.001 at +-2 and +-4, +0.0005 at +-0.5.
    std::vector<Knot> knots;

    for (double x : { -5.0, -4.0, -3.0, -2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0 })
    {
        const double a = std::abs (x);
        const double offset = (a == 2 || a == 4) ? 0.001 : (a == 0.5 ? 0.0005 : 0.0);
        knots.push_back ({ x, fold (x) + offset });
    }

    return asymmetric ("clean_neatFold", std::move (knots), fold);
}

CurveDesign wavy()
{
    // x/5 plus an odd ripple of period 2. From each even integer the ripple rises steeply and eases out
    // to its widest, 0.05, at the next half; then it falls back as a parabola that leaves the curve flat
    // at the odd integer. The ease is sized for the slope 0.64 at 0.
    auto halfWave = [] (double u, double ease) {
        return u <= 0.5 ? 0.05 * (1 - std::pow (1 - 2 * u, ease)) : 0.05 * (1 - std::pow (2 * u - 1, 2));
    };

    auto ripple = [halfWave] (double x, double ease) {
        const double a = std::abs (x);
        const int n = (int) std::floor (a);
        const double r = n % 2 == 0 ? halfWave (a - n, ease) : -halfWave (1 - (a - n), ease);
        return sign (x) * r;
    };

    const double ease = solveMonotone ([ripple] (double e) { return 0.02 / 5 + ripple (0.02, e); }, 0.02 * 0.64, 1.0, 20.0);
    auto f = [ripple, ease] (double x) { return x / 5 + ripple (x, ease); };

    // At the integers it sits 0.00075 below x/5.
    return odd ("clean_wavy", { { 0, 0 }, { 1, 0.19925 }, { 2, 0.39925 }, { 3, 0.59925 }, { 4, 0.79925 }, { 5, 1 } }, f);
}

CurveDesign pixelated()
{
    // Treads 0.1 (five grid steps) wide and 0.02 high along x/5; each riser takes two grid steps and its
    // middle sample is part of the way up (86 % on the positive side, 91 % on the negative side).
    // Positive risers start at the multiples of 0.1. The negative half's first riser starts at 0 and
    // the others two steps before each multiple, which puts it one step below the mirror image; it
    // stops at -1.
    return onGrid ("experimental_pixelated", [] (int index) {
        const int k = std::abs (index - centreIndex);
        const double step = 0.02;

        if (index >= centreIndex)
        {
            const int tread = k / 5, phase = k % 5;
            return step * (tread + (phase >= 2 ? 1.0 : (phase == 1 ? 0.86 : 0.0)));
        }

        const int completed = (k >= 2 ? 1 : 0) + k / 5;
        const bool midRiser = k == 1 || (k >= 4 && (k + 1) % 5 == 0);
        return clampUnit (-step * (completed + (midRiser ? 0.91 : 0.0)));
    });
}

CurveDesign comb()
{
    // Teeth |sin(pi x)|^p between dips whose floors run straight from one integer to the next; p gives
    // the dip at 0 its slope of 14.16.
    static constexpr double dips[] { 0, 0.115, 0.099, 0.081, 0.058, 0 };

    auto teeth = [] (double x, double p) {
        const double a = std::min (std::abs (x), 5.0);
        const int n = std::min ((int) a, 4);
        const double floor = dips[n] + (dips[n + 1] - dips[n]) * (a - n);
        return sign (x) * (floor + (1 - floor) * std::pow (std::abs (sinPi (x)), p));
    };

    const double p = solveMonotone ([teeth] (double e) { return teeth (0.02, e); }, 0.02 * 14.16, 0.05, 1.0);
    return formula ("experimental_comb", Symmetry::odd, [teeth, p] (double x) { return teeth (x, p); });
}

CurveDesign bars()
{
    // Bands 0.2 (ten grid steps) wide, counted outward from 0: even bands carry the sign of x, odd bands
    // are 0. On the positive side a grid point on a band edge belongs to the band beyond it; on the
    // negative side it takes the sign; +5 closes the last band.
    return onGrid ("experimental_bars", [] (int index) {
        const int k = std::abs (index - centreIndex);

        if (k == 0)
            return 0.0;

        const bool signBand = (k / 10) % 2 == 0;

        if (index > centreIndex)
            return signBand || k == 250 ? 1.0 : 0.0;

        return signBand || k % 10 == 0 ? -1.0 : 0.0;
    });
}

CurveDesign samurai()
{
    auto parabola = [] (double x) { return -0.69 * x * x; };
    return even ("rectify_samurai",
                 { { 0, 0 }, { 0.02, parabola (0.02) }, { 0.1, parabola (0.1) }, { 0.2, -0.027 }, { 0.3, parabola (0.3) },
                   { 0.4, parabola (0.4) }, { 0.5, -0.172 }, { 0.6, -0.249 }, { 1, -0.658 }, { 2, -0.874 }, { 5, -1 } });
}

CurveDesign cultured()
{
    auto power = [] (double x) { return sign (x) * std::pow (std::abs (x) / 5, 0.8); };
    return odd ("saturation_cultured", { { 0, 0 }, slopeRight (0.40), { 0.5, 0.158 }, { 1, 0.280 }, { 2, 0.489 }, { 5, 1 } }, power);
}

CurveDesign worn()
{
    // x/5 whose slope swings with period 1 (by 0.1) and period 0.2; both swings vanish at the multiples
    // of 0.5, the second is sized for the slope at 0.
    const double a = 0.1 / (2 * M_PI);
    const double b = (0.02 * 0.23 - 0.02 / 5 - a * sinPi (0.04)) / sinPi (0.2);
    auto f = [a, b] (double x) { return x / 5 + a * sinPi (2 * x) + b * sinPi (10 * x); };
    return odd ("saturation_worn", { { 0, 0 }, slopeRight (0.23), { 0.5, 0.101 }, { 1, 0.201 }, { 2, 0.400 }, { 5, 1 } }, f);
}
} // namespace

std::vector<CurveDesign> distortionCurveDesigns()
{
    return {
        formula ("uncategorized_linear", Symmetry::odd, [] (double x) { return x / 5; }),
        formula ("uncategorized_invert", Symmetry::odd, [] (double x) { return -x / 5; }),

        odd ("agressive_fat", { { 0, 0 }, slopeRight (7.47), { 0.2, 0.841 }, { 0.5, 0.934 }, { 0.6, 0.950 }, { 1, 0.978 }, { 2, 0.996 }, { 5, 1 } }),
        odd ("agressive_shy", { { 0, 0 }, slopeRight (0.77), { 0.04, 0.077 }, { 0.5, 0.802 }, { 0.58, 0.808 }, { 1, 0.782 }, { 1.12, 0.781 }, { 2, 0.804, straight }, { 5, 1 } }),
        circle(),
        odd ("agressive_stressed", { { 0, 0 }, slopeRight (18.75), { 0.04, 0.72 }, { 0.2, 0.89 }, { 0.5, 0.938 }, { 1, 0.958 }, { 2, 0.971 }, { 5, 1 } }),
        odd ("agressive_slide", { { 0, 0 }, slopeRight (2.44), { 0.32, 1 }, { 0.5, 0.933 }, { 1, 0.382 }, { 1.47, 0 }, { 2, -0.306 }, { 5, -1 } }),
        odd ("agressive_fresh", { { 0, 0 }, slopeRight (9.20), { 0.36, 1 }, { 0.5, 0.908 }, { 0.9, 0.2 }, { 1, 0.238 }, { 1.62, 1 }, { 2, 0.867 }, { 3.4, 0 }, { 5, 1 } }),
        odd ("agressive_sabertooth", { { 0, 0 }, slopeRight (4.28), { 0.2, 0.605 }, { 0.38, 0.362 }, { 0.5, 0.414 }, { 1, 0.624 }, { 2, 0.812 }, { 5, 1 } }),
        formula ("agressive_brickwall", Symmetry::odd, sign),

        asymmetric ("asymmetric_crisp", { { -5, -1 }, { -2, -0.606 }, { -1, -0.465 }, { -0.8, -0.42 }, { -0.5, -0.306 }, slopeLeft (0.61), { 0, 0, straight },
                                          { 0.02, 0.02 * 0.99, straight }, { 0.5, 0.491, straight }, { 0.8, 0.777 }, { 1, 0.871 }, { 2, 0.930 }, { 5, 1 } }),
        // The bend after 0.6 is placed at 0.8 (design choice).
        asymmetric ("asymmetric_loose", { { -5, -0.465 }, { -2.4, -0.847 }, { -2, -0.791 }, { -1, -0.417 }, { -0.5, -0.19 }, slopeLeft (0.25), { 0, 0 },
                                          slopeRight (0.25), { 0.2, 0.073 }, { 0.5, 0.363 }, { 0.6, 0.5 }, { 0.8, 0.65 }, { 1, 0.67 }, { 2, 0.763 }, { 5, 1 } }),
        asymmetric ("asymmetric_ripple", { { -5, -1 }, { -2, -0.94 }, { -1.2, -0.906 }, { -1, -0.861 }, { -0.5, -0.433 }, { -0.46, -0.399 }, { -0.3, -0.712 },
                                           slopeLeft (2.89), { 0, 0 }, slopeRight (2.28), { 0.5, 0.74 }, { 0.6, 0.815 }, { 1, 0.913 }, { 2, 0.945 }, { 5, 1 } }),
        asymmetric ("asymmetric_dented", { { -5, -1, hold }, { -0.6, -1 }, { -0.5, -0.974 }, slopeLeft (8.55), { 0, 0 },
                                           slopeRight (7.31), { 0.5, 0.919 }, { 0.56, 0.922 }, { 1, 0.841 }, { 2, 0.631 }, { 5, 0.442 } }),
        asymmetric ("asymmetric_lifted", { { -5, -0.375 }, { -2, -0.354 }, { -1, -0.338 }, { -0.5, -0.323 }, { -0.2, -0.305 }, slopeLeft (4.15), { 0, 0 },
                                           slopeRight (2.61), { 0.5, 0.755 }, { 0.8, 0.903 }, { 1, 0.924 }, { 2, 0.959 }, { 5, 1 } }),
        asymmetric ("asymmetric_stinger", { { -5, 1 }, { -3.19, 0 }, { -2, -0.621 }, { -1.06, -1, hold }, { -0.58, -1 }, { -0.5, -0.987 }, slopeLeft (4.56), { 0, 0 },
                                            slopeRight (0.84), { 0.5, 0.427 }, { 0.6, 0.482 }, { 0.76, 0.46 }, { 1, 0.477 }, { 2, 0.78 }, { 5, 1 } }),
        // It crosses 0 at -1.01 yet is only -0.001 at -1: the curve lingers at 0 there.
        asymmetric ("asymmetric_abrupt", { { -5, -1 }, { -3.33, 0 }, { -2.96, 0.41 }, { -2.55, 0 }, { -2.18, -0.354 }, { -2, -0.321 }, { -1.77, 0 },
                                           { -1.38, 0.408 }, { -1.02, 0.001 }, { -1, -0.001 }, { -0.54, -1 }, { -0.5, -0.998 }, slopeLeft (0.93), { 0, 0 },
                                           slopeRight (0.79), { 0.5, 0.212 }, { 1, 0.325 }, { 1.2, 0.86 }, { 2, 0.932 }, { 5, 1 } }),
        asymmetric ("asymmetric_rough", { { -5, -1, straight }, { -1.6, -0.882 }, { -1.05, 0 }, { -1, 0.092 }, { -0.96, 0.145 }, { -0.73, 0 }, { -0.5, -0.145 }, { -0.2, -0.334 },
                                          slopeLeft (1.72), { 0, 0 }, slopeRight (1.57), { 0.2, 0.313 }, { 0.22, 0.33, hold }, { 0.46, 0.33 }, { 0.5, 0.344 },
                                          { 1, 0.554 }, { 1.58, 0.797, hold }, { 3.32, 0.797, straight }, { 5, 1 } }),

        amp(),
        // The plateau's corners between 0.90 and 0.95 are a design choice.
        odd ("clean_razor", { { 0, 0 }, slopeRight (2.85), { 0.5, 0.816 }, { 0.6, 0.883, straight },
                              { 0.66, 0.930, straight }, { 0.74, 0.905, straight }, { 0.82, 0.947, straight }, { 0.9, 0.912, straight },
                              { 1, 0.920, straight }, { 1.06, 0.948, straight }, { 1.16, 0.903, straight }, { 1.24, 0.938, straight },
                              { 1.34, 0.915, straight }, { 1.46, 0.950, straight }, { 1.56, 0.907, straight }, { 1.64, 0.931, straight },
                              { 1.74, 0.902, straight }, { 1.86, 0.945, straight }, { 1.94, 0.918, straight }, { 2, 0.936, straight },
                              { 2.1, 0.909, straight }, { 2.18, 0.943, straight }, { 2.3, 0.904, straight }, { 2.38, 0.926, straight },
                              { 2.48, 0.949, straight }, { 2.6, 0.911, straight }, { 2.7, 0.940, straight }, { 2.76, 0.903, straight },
                              { 2.9, 0.934, straight }, { 3, 0.910, straight }, { 3.08, 0.946, straight }, { 3.2, 0.906, straight },
                              { 3.3, 0.930, straight }, { 3.38, 0.915, straight }, { 3.5, 0.950, straight }, { 3.6, 0.902, straight },
                              { 3.7, 0.938, straight }, { 3.82, 0.908, straight }, { 3.9, 0.944, straight }, { 4.02, 0.913, straight },
                              { 4.1, 0.948, straight }, { 4.22, 0.904, straight }, { 4.32, 0.935, straight }, { 4.4, 0.917, straight },
                              { 4.52, 0.947, straight }, { 4.6, 0.903, straight }, { 4.72, 0.940, straight }, { 4.8, 0.910, straight },
                              { 4.9, 0.945, straight }, { 4.98, 0.920, straight }, { 5, 1 } }),
        neatFold(),
        odd ("clean_bumpy", { { 0, 0 }, slopeRight (2.65), { 0.5, 0.764 }, { 1, 0.974 }, { 1.34, 1, hold }, { 2.3, 1 }, { 3.51, 0 }, { 5, -1 } }),
        wavy(),
        odd ("clean_hook", { { 0, 0 }, slopeRight (2.28), { 0.38, 0.492 }, { 0.5, 0.389 }, { 0.67, 0 }, { 1, -0.646 }, { 2, -0.926 }, { 2.22, -0.93 }, { 4.37, 0 }, { 5, 1 } }),

        odd ("experimental_wobbly", { { 0, 0 }, slopeRight (0.56), { 0.2, 0.103 }, { 0.4, 0.023 }, { 0.5, 0.056 }, { 1, 0.221 }, { 2, 0.28 },
                                      { 2.2, 0.29 }, { 2.4, 0.325 }, { 2.8, 0.657 }, { 5, 1 } }),
        pixelated(),
        // The terrace levels and edges are a design choice; the named points sit on them.
        odd ("experimental_mountains", { { 0, 0 }, slopeRight (2.89), { 0.18, 0.505 }, { 0.26, 0.41, hold }, { 0.36, 0.41, straight }, { 0.42, 0.459, hold },
                                         { 0.56, 0.459, straight }, { 0.62, 0.395, hold }, { 0.74, 0.395, straight }, { 0.8, 0.47, hold },
                                         { 0.92, 0.47, straight }, { 0.94, 0.997 }, { 1, 0.981, hold }, { 1.16, 0.981, straight }, { 1.24, 0.93, hold },
                                         { 1.4, 0.93, straight }, { 1.48, 0.883, hold }, { 1.66, 0.883, straight }, { 1.74, 0.85, hold },
                                         { 1.9, 0.85, straight }, { 1.96, 0.83, hold }, { 2.1, 0.83, straight }, { 2.18, 0.802, hold },
                                         { 2.4, 0.802, straight }, { 2.48, 0.74, hold }, { 2.66, 0.74, straight }, { 2.74, 0.67, hold },
                                         { 2.86, 0.67, straight }, { 2.94, 0.595, hold }, { 3.02, 0.595, straight }, { 5, 0 } }),
        comb(),
        odd ("experimental_winding", { { 0, 0 }, slopeRight (-1.11), { 0.5, -0.604 }, { 0.67, 0 }, { 0.9, 1 }, { 1, 0.967 }, { 1.6, 0.044 }, { 2, 0.773 },
                                       { 2.28, 0.889 }, { 2.61, 0 }, { 2.9, -0.752 }, { 3.21, 0 }, { 3.38, 0.378 }, { 3.71, 0 }, { 4.16, -0.524 },
                                       { 4.67, 0 }, { 5, 1 } }),
        // Straight lines between peaks on the grid, about 0.2 apart, 0.90 to 1.0 in size (design choice),
        // which cross 0 twenty-five times; (0.5, 0.183) bends one line a little.
        odd ("experimental_zigZag", { { 0, 0, straight }, { 0.18, 0.933, straight }, { 0.4, -1, straight }, { 0.5, 0.183, straight },
                                      { 0.56, 0.9, straight }, { 0.76, -0.95, straight }, { 0.96, 0.972, straight }, { 1.18, -0.931, straight },
                                      { 1.36, 0.91, straight }, { 1.54, -0.99, straight }, { 1.72, 0.94, straight }, { 1.92, -0.986, straight },
                                      { 2.12, 0.904, straight }, { 2.3, -0.98, straight }, { 2.5, 0.93, straight }, { 2.7, -0.95, straight },
                                      { 2.88, 0.91, straight }, { 3.08, -0.97, straight }, { 3.28, 0.92, straight }, { 3.46, -0.99, straight },
                                      { 3.66, 0.94, straight }, { 3.84, -0.96, straight }, { 4.04, 0.91, straight }, { 4.24, -0.98, straight },
                                      { 4.42, 0.93, straight }, { 4.62, -0.95, straight }, { 4.8, 0.92, straight }, { 5, -1 } }),
        bars(),

        formula ("rectify_triagleMinus", Symmetry::even, [] (double x) { return -std::abs (clampUnit (x)); }),
        formula ("rectify_trianglePlus", Symmetry::even, [] (double x) { return std::abs (clampUnit (x)); }),
        samurai(),
        even ("rectify_horns", { { 0, 0 }, slopeRight (6.8), { 0.2, 0.572 }, { 0.5, 0.774 }, { 0.7, 0.789 }, { 1, 0.771 }, { 2, 0.662 }, { 2.78, 0.64 }, { 5, 1 } }),
        even ("rectify_manta", { { 0, 0 }, slopeRight (-0.2), { 0.2, -0.064 }, { 0.5, -0.845 }, { 0.6, -0.871 }, { 0.82, -0.489 }, { 1, -0.543 }, { 2, -0.794 }, { 5, -1 } }),
        // The steps' edges and the value at 3.8 are a design choice.
        asymmetric ("rectify_gorge", { { -5, 0.148, hold }, { -1.66, 0.148, straight }, { -1, 0.092, straight }, { -0.5, 0.046, straight }, { -0.02, 0.0016, straight },
                                       { 0, 0 }, slopeRight (0.57), { 0.2, 0.054, hold }, { 0.36, 0.054 }, { 0.5, 0.091 }, { 0.62, 0.13, hold }, { 0.8, 0.13 },
                                       { 1, 0.235, hold }, { 1.2, 0.235 }, { 1.5, 0.33, hold }, { 1.76, 0.33 }, { 2, 0.435, hold }, { 2.4, 0.435 },
                                       { 2.7, 0.549, hold }, { 3.2, 0.549 }, { 3.6, 0.838 }, { 3.8, 0.87, straight }, { 5, 1 } }),
        asymmetric ("rectify_spring", { { -5, -1 }, { -2, -0.875 }, { -1, -0.803 }, { -0.5, -0.569 }, { -0.2, -0.272 }, slopeLeft (1.57), { 0, 0 },
                                        slopeRight (-0.09), { 0.5, -0.985 }, { 0.56, -1 }, { 1, -0.066 }, { 1.12, 0 }, { 1.66, -1 }, { 2, -0.312 },
                                        { 2.22, 0 }, { 2.78, -1 }, { 3.34, 0 }, { 3.88, -1 }, { 4.44, 0 }, { 5, -1 } }),

        odd ("saturation_pinch", { { 0, 0 }, slopeRight (0.65), { 0.2, 0.108 }, { 0.5, 0.25 }, { 1, 0.453 }, { 1.6, 0.589, straight }, { 2, 0.639, straight }, { 5, 1 } }),
        cultured(),
        odd ("saturation_plain", { { 0, 0 }, slopeRight (1.67), { 0.4, 0.572 }, { 0.5, 0.678 }, { 0.8, 0.844 }, { 1, 0.89 }, { 1.6, 0.955 }, { 2, 0.973 }, { 3.2, 0.99 }, { 5, 1 } }),
        odd ("saturation_sharp", { { 0, 0, straight }, { 0.02, 0.02 * 1.66, straight }, { 0.5, 0.832 }, { 0.62, 0.999 }, { 1, 0.969 }, { 2, 0.87 }, { 5, 0.548 } }),
        worn(),
        // Straight pieces of falling slope: 0.9, 0.775, 0.417, 0.24, 0.155 (the corners at 0.62, 0.98 and 1.42 are a design choice).
        odd ("saturation_dome", { { 0, 0, straight }, { 0.42, 0.378, straight }, { 0.5, 0.44, straight }, { 0.62, 0.533, straight }, { 0.98, 0.6832, straight },
                                  { 1, 0.688, straight }, { 1.42, 0.7888, straight }, { 2, 0.879, straight }, { 2.78, 1, hold }, { 5, 1 } }),

        odd ("utility_gate", { { 0, 0, hold }, { 0.26, 0, easeIn }, { 0.5, 0.023, straight }, { 5, 1 } }),
        odd ("utility_revGate", { { 0, 0, straight }, { 0.28, 0.28, easeOut }, { 0.34, 0.292, easeIn }, { 0.42, 0.162 + 0.08 * 1.235, straight },
                                  { 0.58, 0.162 - 0.08 * 1.235, easeOut }, { 0.88, 0, hold }, { 5, 0 } }),
        formula ("utility_hardClip", Symmetry::odd, clampUnit),
        // The slopes at the knots keep the bend smooth and its slope falling all the way.
        odd ("utility_softClip", { { 0, 0, straight }, { 0.7, 0.7 }, { 1, 0.847, smooth, 0.23 }, { 1.5, 0.943, smooth, 0.13 }, { 2, 0.988, smooth, 0.05 },
                                   { 2.5, 1, hold }, { 5, 1 } }),
    };
}

std::vector<Table> buildDistortionTables()
{
    std::vector<Table> tables;

    for (const auto& design : distortionCurveDesigns())
        tables.push_back (buildTable (design));

    return tables;
}

namespace
{
// The shortest text that reads back as exactly this float, as a C++ float literal.
std::string floatLiteral (float value)
{
    char text[32];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    std::string s (text, end);

    if (s.find_first_of (".e") == std::string::npos)
        s += ".0";

    return s + "f";
}
} // namespace

std::string distortionTableSource()
{
    const auto designs = distortionCurveDesigns();
    std::ostringstream out;

    out << "// The waveshaping tables: for each curve in menu order, its output for the inputs -5 to +5 in steps of 0.02.\n"
           "// Generated by zontrel_generate_curve_tables from scripts/curves/CurveDesigns.cpp. Do not edit by hand:\n"
           "// change the design and run the generator again.\n"
           "\n"
           "#include \"DistortionFunctions.h\"\n"
           "\n"
           "alignas (64) const float distortionTableData[totalNumDistortionFunctions][DistortionFunction::tableSize] {\n";

    for (size_t c = 0; c < designs.size(); ++c)
    {
        const auto table = buildTable (designs[c]);
        out << "    // " << c + 1 << ": " << designs[c].objectName << "\n    {";

        for (int i = 0; i < tableSize; ++i)
            out << (i % 8 == 0 ? "\n        " : " ") << floatLiteral (table[(size_t) i]) << ",";

        out << "\n    },\n";
    }

    out << "};\n";
    return out.str();
}
} // namespace curves
