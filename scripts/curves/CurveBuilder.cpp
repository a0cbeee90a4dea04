/*
 * Turns knot lists into piecewise curves, samples them into 501-entry tables, and supplies the
 * numeric helpers the designs call. KnotCurve's constructor builds one Piece per pair of adjacent
 * knots and checks order and shelves. It then fills each smooth piece's missing end slopes from
 * its neighbours and gives each ease an exponent taken from its straight neighbour. operator()
 * finds the piece by binary search and evaluates it. buildTable mirrors symmetric knots, lets a
 * KnotCurve interpolate only the residual above any base formula, samples at gridInput, then
 * copies the mirrored half exactly and pins the centre to 0.
 */
#include "CurveBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace curves
{
namespace
{
// Tolerance for treating two x values as the same knot; it also governs piece lookup and the ±5
// coverage check.
constexpr double sameX = 1e-9;

[[noreturn]] void fail (const std::string& what) { throw std::invalid_argument (what); }

double sign (double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Slope at an inner knot between two smooth pieces (Fritsch and Butland's weighted harmonic mean):
// zero where the curve turns, never steep enough to overshoot either neighbour.
double innerSlope (double h0, double s0, double h1, double s1)
{
    // Neighbouring secants of opposite sign, or a flat one, mean the knot is a turning point, so
    // the slope there is 0.
    if (s0 * s1 <= 0)
        return 0;

    const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
    // Example: h0 = h1 = 1, s0 = 1, s1 = 3 gives w0 = w1 = 3 and a slope of 6 / (3 + 1) = 1.5,
    // between the two secants.
    return (w0 + w1) / (w0 / s0 + w1 / s1);
}

// Slope at the first or last knot: a three-point estimate kept from overshooting.
double endSlope (double h0, double s0, double h1, double s1)
{
    // Example: h0 = h1 = 1, s0 = 1, s1 = 2 gives d = (3 - 2) / 2 = 0.5, which passes both checks
    // below.
    double d = ((2 * h0 + h1) * s0 - h0 * s1) / (h0 + h1);

    // A slope pointing against the end secant becomes flat; when the next secant turns, the slope
    // is capped at three times the end secant.
    if (sign (d) != sign (s0))
        d = 0;
    else if (sign (s0) != sign (s1) && std::abs (d) > 3 * std::abs (s0))
        d = 3 * s0;

    return d;
}

// A smooth piece next to a straight one takes its slope, as far as that keeps it monotone.
double matchSlope (double straightSlope, double secant)
{
    if (straightSlope * secant <= 0)
        return 0;

    // Example: straightSlope 2 and secant 0.5 give min(2, 1.5) = 1.5.
    return sign (secant) * std::min (std::abs (straightSlope), 3 * std::abs (secant));
}

// Reflecting x reverses the direction of travel along a piece, so the flat and steep ends of an
// ease swap.
Join mirrored (Join j)
{
    if (j == Join::easeIn) return Join::easeOut;
    if (j == Join::easeOut) return Join::easeIn;
    return j;
}
} // namespace

KnotCurve::KnotCurve (std::vector<Knot> knots)
{
    if (knots.size() < 2)
        fail ("a curve needs at least two knots");

    for (size_t i = 0; i + 1 < knots.size(); ++i)
    {
        const auto& a = knots[i];
        const auto& b = knots[i + 1];

        // Knots must rise strictly by more than sameX, so duplicates also fail.
        if (b.x - a.x <= sameX)
            fail ("knots out of order at x = " + std::to_string (b.x));

        // A shelf needs exactly equal values; no tolerance applies.
        if (a.next == Join::hold && a.y != b.y)
            fail ("a shelf between different values at x = " + std::to_string (a.x));

        pieces.push_back ({ a.x, a.y, b.x, b.y, a.next });
        // A knot's slope applies to both pieces that meet at it; NaN marks it for choosing below.
        pieces.back().d0 = a.slope;
        pieces.back().d1 = b.slope;
    }

    auto secant = [] (const Piece& p) { return (p.y1 - p.y0) / (p.x1 - p.x0); };
    auto width = [] (const Piece& p) { return p.x1 - p.x0; };

    // The slope a neighbouring non-smooth piece imposes where it meets a smooth one.
    auto imposedSlope = [&] (const Piece& neighbour, bool neighbourIsBefore, double ownSecant) {
        switch (neighbour.join)
        {
            case Join::straight: return matchSlope (secant (neighbour), ownSecant);
            case Join::hold: return 0.0;
            case Join::easeOut: if (neighbourIsBefore) return 0.0; break;
            case Join::easeIn: if (! neighbourIsBefore) return 0.0; break;
            case Join::smooth: break;
        }
        fail ("a smooth piece meets the steep end of an ease at x = " + std::to_string (neighbourIsBefore ? neighbour.x1 : neighbour.x0));
    };

    const auto n = pieces.size();

    // Chosen slopes depend only on neighbours' widths, secants and joins, never on their d0 or d1,
    // so the order of this pass does not matter.
    for (size_t i = 0; i < n; ++i)
    {
        auto& p = pieces[i];
        const double s = secant (p);

        if (p.join == Join::smooth)
        {
            // A slope given at a knot is kept; the others are chosen to preserve the shape.
            if (std::isnan (p.d0))
            {
                // The first piece has no piece before it, so it estimates from itself and the
                // piece after it.
                if (i == 0)
                    p.d0 = n > 1 ? endSlope (width (p), s, width (pieces[1]), secant (pieces[1])) : s;
                else if (pieces[i - 1].join == Join::smooth)
                    p.d0 = innerSlope (width (pieces[i - 1]), secant (pieces[i - 1]), width (p), s);
                else
                    p.d0 = imposedSlope (pieces[i - 1], true, s);
            }

            if (std::isnan (p.d1))
            {
                // The last piece passes its own width and secant first, as the end piece, and the
                // previous piece second.
                if (i + 1 == n)
                    p.d1 = n > 1 ? endSlope (width (p), s, width (pieces[i - 1]), secant (pieces[i - 1])) : s;
                else if (pieces[i + 1].join == Join::smooth)
                    p.d1 = innerSlope (width (p), s, width (pieces[i + 1]), secant (pieces[i + 1]));
                else
                    p.d1 = imposedSlope (pieces[i + 1], false, s);
            }
        }
        else if (p.join == Join::easeOut || p.join == Join::easeIn)
        {
            const bool out = p.join == Join::easeOut;
            // The short-circuit tests of i below keep pieces[other] from being read when no
            // neighbour exists on that side.
            const size_t other = out ? i - 1 : i + 1;

            if ((out && i == 0) || (! out && i + 1 == n) || pieces[other].join != Join::straight)
                fail ("an ease needs a straight piece at its steep end, at x = " + std::to_string (p.x0));

            // y = y0 + rise * (1 - (1 - t)^k) leaves with slope rise * k / width: match the straight piece.
            p.exponent = secant (pieces[other]) / s;

            // Example: a straight neighbour with secant 0.8 and an ease with secant 0.2 give
            // exponent 4. A flat ease (secant 0) or one rising against its neighbour fails here.
            if (! std::isfinite (p.exponent) || p.exponent < 1)
                fail ("an ease too shallow for its straight neighbour at x = " + std::to_string (p.x0));
        }
    }
}

double KnotCurve::operator() (double x) const
{
    // Finds the first piece with x1 ≥ x - sameX, so an x on a shared knot lands in the earlier
    // piece and is answered from its y1.
    auto it = std::lower_bound (pieces.begin(), pieces.end(), x, [] (const Piece& p, double v) { return p.x1 < v - sameX; });

    // Out-of-range input throws std::out_of_range, unlike the design errors.
    if (it == pieces.end() || x < it->x0 - sameX)
        throw std::out_of_range ("input outside the knots: " + std::to_string (x));

    const auto& p = *it;

    // Knots are exact: a grid input on a knot gets the knot's value without rounding.
    if (std::abs (x - p.x0) <= sameX) return p.y0;
    if (std::abs (x - p.x1) <= sameX) return p.y1;

    // t lies strictly inside (0, 1) here because knot hits have already returned.
    const double w = p.x1 - p.x0, t = (x - p.x0) / w, rise = p.y1 - p.y0;

    switch (p.join)
    {
        case Join::straight: return p.y0 + rise * t;
        case Join::hold: return p.y0;
        case Join::easeOut: return p.y0 + rise * (1 - std::pow (1 - t, p.exponent));
        case Join::easeIn: return p.y0 + rise * std::pow (t, p.exponent);
        case Join::smooth: break;
    }

    // Cubic Hermite basis. Slopes are scaled by w to the unit parameter. Example: t = 0.5 weights
    // y0 and y1 by 0.5, d0 by 0.125 w and d1 by -0.125 w.
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p.y0 + (t3 - 2 * t2 + t) * w * p.d0
         + (-2 * t3 + 3 * t2) * p.y1 + (t3 - t2) * w * p.d1;
}

Table buildTable (const CurveDesign& design)
{
    // Stays empty for grid designs; valueAt then never calls it.
    std::function<double (double)> curve;

    if (! design.grid)
    {
        auto knots = design.knots;

        if (design.symmetry != Symmetry::none && ! knots.empty())
        {
            // The knot at 0 is shared by both halves and is not copied, because the loop below
            // stops before index 0.
            if (knots.front().x != 0 || knots.front().y != 0)
                fail (design.objectName + ": a mirrored design starts at (0, 0)");

            // The mirrored half keeps each piece's kind; eases swap ends.
            std::vector<Knot> full;
            const double s = design.symmetry == Symmetry::odd ? -1 : 1;

            // The knots.empty() guard keeps size() - 1 from wrapping. The piece from -x[i] to
            // -x[i-1] mirrors the one from x[i-1] to x[i], so it takes knot i-1's join. The slope
            // factor -s keeps odd slopes and negates even ones.
            for (size_t i = knots.size() - 1; i > 0; --i)
                full.push_back ({ -knots[i].x, s * knots[i].y, mirrored (knots[i - 1].next), -s * knots[i].slope });

            full.insert (full.end(), knots.begin(), knots.end());
            knots = std::move (full);
        }

        if (! knots.empty() && (knots.front().x > -5 + sameX || knots.back().x < 5 - sameX))
            fail (design.objectName + ": the knots must cover -5 to 5");

        // Knot values become residuals above the base formula. A slope set here would apply to the
        // residual and not to the curve, so it is rejected.
        if (design.base)
        {
            for (auto& k : knots)
            {
                if (! std::isnan (k.slope))
                    fail (design.objectName + ": knots on a formula cannot set slopes");

                k.y -= design.base (k.x);
            }
        }

        const auto base = design.base;
        // Building the KnotCurve here makes design errors throw before any sampling.
        const auto correction = knots.empty() ? std::function<double (double)>() : std::function<double (double)> (KnotCurve (knots));

        if (! base && ! correction)
            fail (design.objectName + ": nothing to build");

        // Captures by value because the lambda outlives these locals.
        curve = [base, correction] (double x) {
            return (base ? base (x) : 0.0) + (correction ? correction (x) : 0.0);
        };
    }

    auto valueAt = [&] (int index) { return design.grid ? design.grid (index) : curve (gridInput (index)); };

    Table table {};

    for (int i = 0; i < tableSize; ++i)
    {
        // Example: for a symmetric design, i = 0 reads index 500, so the negative half is an exact
        // copy, negated when odd.
        const bool mirroredHalf = design.symmetry != Symmetry::none && i < centreIndex;
        double v = mirroredHalf ? valueAt (2 * centreIndex - i) : valueAt (i);

        if (mirroredHalf && design.symmetry == Symmetry::odd)
            v = -v;

        if (! std::isfinite (v))
            fail (design.objectName + ": a value is not finite at index " + std::to_string (i));

        // v == 0 is also true for -0.0, which is stored as +0.
        table[(size_t) i] = v == 0 ? 0.0f : static_cast<float> (v); // never a negative zero
    }

    if (std::abs (table[centreIndex]) > 1e-9f)
        fail (design.objectName + ": the curve does not pass through 0");

    // After the 1e-9 check, the centre is forced to exactly 0.
    table[centreIndex] = 0.0f;
    return table;
}

double sinPi (double x)
{
    // Reduce to [-1, 1] exactly, then fold onto [-1/2, 1/2] where sin(pi r) has no rounding at the ends.
    double r = std::remainder (x, 2.0);

    // sin(pi r) = sin(pi (1 - r)). Example: x = 1 gives remainder 1 (ties go to an even quotient),
    // folded to 0, so the result is exactly 0.
    if (r > 0.5) r = 1 - r;
    else if (r < -0.5) r = -1 - r;

    return std::sin (M_PI * r);
}

std::vector<double> solveLinear (std::vector<std::vector<double>> a, std::vector<double> b)
{
    const size_t n = b.size();

    if (a.size() != n)
        fail ("not a square system");

    // Gaussian elimination with partial pivoting.
    for (size_t col = 0; col < n; ++col)
    {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::abs (a[r][col]) > std::abs (a[pivot][col]))
                pivot = r;

        // The absolute threshold 1e-12 applies to the largest remaining entry in the column.
        if (a[pivot].size() != n || std::abs (a[pivot][col]) < 1e-12)
            fail ("singular system");

        // Moving the largest-magnitude entry onto the diagonal keeps the factors f at magnitude 1
        // or less.
        std::swap (a[col], a[pivot]);
        std::swap (b[col], b[pivot]);

        for (size_t r = col + 1; r < n; ++r)
        {
            const double f = a[r][col] / a[col][col];
            for (size_t c = col; c < n; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }

    std::vector<double> x (n);

    // Back substitution from the last row; r-- > 0 counts down to 0 without unsigned wrap.
    for (size_t r = n; r-- > 0;)
    {
        double sum = b[r];
        for (size_t c = r + 1; c < n; ++c)
            sum -= a[r][c] * x[c];
        x[r] = sum / a[r][r];
    }

    return x;
}

double solveMonotone (const std::function<double (double)>& f, double target, double lo, double hi)
{
    // The direction is read from the bracket's ends, so f must be monotone between them.
    const bool rising = f (hi) > f (lo);

    // The target may equal either end value, since only a strictly positive product fails.
    if ((f (lo) - target) * (f (hi) - target) > 0)
        fail ("no solution in the bracket");

    for (int i = 0; i < 200; ++i)
    {
        // On a rising f, a midpoint below target moves lo up; on a falling f, it moves hi. The
        // loop runs 200 halvings with no tolerance test.
        const double mid = 0.5 * (lo + hi);
        ((f (mid) < target) == rising ? lo : hi) = mid;
    }

    return 0.5 * (lo + hi);
}
} // namespace curves
