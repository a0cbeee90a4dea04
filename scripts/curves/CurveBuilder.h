#pragma once

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

/** Building blocks for the waveshaping tables: a curve is written down as knots that it passes
    through and the kind of piece that joins each knot to the next, optionally on top of a formula,
    and is then read at the 501 grid inputs -5, -4.98, ... +5. Plain C++, no JUCE: the table
    generator and the tests both compile it. */
namespace curves
{
constexpr int tableSize = 501;
constexpr int centreIndex = 250;

/** The input of grid index i: -5 at 0, 0 at 250, +5 at 500. */
inline double gridInput (int index) { return (index - centreIndex) / 50.0; }

/** How a curve runs from one knot to the next. */
enum class Join
{
    smooth,   ///< shape-preserving cubic: monotone between the two knots, flat where the curve turns
    straight, ///< a straight line
    hold,     ///< a shelf: both knots have the same value
    easeOut,  ///< leaves with the slope of the straight piece before it and arrives flat
    easeIn    ///< leaves flat and arrives with the slope of the straight piece after it
};

struct Knot
{
    double x = 0, y = 0;
    Join next = Join::smooth; ///< the piece from this knot to the next one
    double slope = std::numeric_limits<double>::quiet_NaN(); ///< for smooth pieces here; NaN: chosen to keep the shape
};

/** A curve through knots sorted by x. It throws std::invalid_argument for a design it cannot
    honour (unsorted knots, a shelf between different values, an ease without a straight neighbour
    or one that would have to overshoot), so a slip in a design stops the generator. */
class KnotCurve
{
public:
    explicit KnotCurve (std::vector<Knot> knots);

    double operator() (double x) const;

private:
    struct Piece
    {
        double x0, y0, x1, y1;
        Join join;
        double d0 = 0, d1 = 0; ///< end slopes of a smooth piece
        double exponent = 1;   ///< power of an ease
    };

    std::vector<Piece> pieces;
};

enum class Symmetry { odd, even, none };

/** One curve as the generator builds it. Knots cover 0 to 5 for odd and even curves (they are
    mirrored) and -5 to 5 otherwise. With a base formula the knots are points the curve must pass
    through and the curve is the formula plus a correction interpolated between them; a grid function
    sets the 501 values directly, for curves whose shape is defined by the grid itself. */
struct CurveDesign
{
    std::string objectName;
    Symmetry symmetry = Symmetry::none;
    std::vector<Knot> knots;
    std::function<double (double)> base;
    std::function<double (int)> grid;
};

using Table = std::array<float, tableSize>;

/** Reads a design at the grid. Odd and even curves are evaluated for x >= 0 and mirrored exactly;
    the centre entry is exactly 0. Throws std::invalid_argument for a broken design. */
Table buildTable (const CurveDesign& design);

/** sin(pi x) with exact zeros at the integers, so periodic designs meet their knots exactly. */
double sinPi (double x);

/** Solves a x = b (a square system); throws std::invalid_argument when it is singular. */
std::vector<double> solveLinear (std::vector<std::vector<double>> a, std::vector<double> b);

/** The x in [lo, hi] where f crosses target (f increasing or decreasing), by bisection. */
double solveMonotone (const std::function<double (double)>& f, double target, double lo, double hi);
} // namespace curves
