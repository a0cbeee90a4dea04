/*
 * Checks that the curve tables compiled into the plug-in are the ones the designs produce now. The
 * committed table source is compared with the generator's text, and each compiled entry with a
 * freshly built table. Malformed designs must be refused with std::invalid_argument.
 */
#include "CurveDesigns.h"
#include "DistortionFunctions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// The tables the plug-in compiles in are generated: the committed file must be exactly what the
// designs produce today, so a design change cannot be forgotten and the file cannot be edited by hand.
TEST (CurveTableSource, CommittedFileIsTheGeneratorsOutput)
{
    // Binary mode keeps the comparison byte-for-byte, with no line-ending translation.
    std::ifstream file (ZONTREL_CURVE_TABLE_SOURCE, std::ios::binary);
    ASSERT_TRUE (file) << "cannot read " << ZONTREL_CURVE_TABLE_SOURCE;

    std::stringstream committed;
    committed << file.rdbuf();

    const auto generated = curves::distortionTableSource();

    if (committed.str() != generated)
    {
        std::istringstream a (committed.str()), b (generated);
        std::string lineA, lineB;

        // Walks both texts in step so the first differing line is reported; FAIL() returns from
        // the test, so only that line is shown.
        for (int line = 1;; ++line)
        {
            const bool moreA = (bool) std::getline (a, lineA), moreB = (bool) std::getline (b, lineB);

            if (! moreA && ! moreB)
                break;

            if (! moreA || ! moreB || lineA != lineB)
                FAIL() << "line " << line << " differs; run zontrel_generate_curve_tables\n  committed: " << (moreA ? lineA : "(end)")
                       << "\n  generated: " << (moreB ? lineB : "(end)");
        }

        // Reached only when every line matches but the texts still differ, for example in a final
        // newline that getline hides.
        FAIL() << "the files differ";
    }
}

TEST (CurveTableSource, CompiledTablesAreTheGeneratedOnes)
{
    const auto tables = curves::buildDistortionTables();
    ASSERT_EQ (tables.size(), (size_t) totalNumDistortionFunctions);

    // ASSERT_EQ stops at the first mismatched entry; curves are counted from 1 in the message.
    for (size_t c = 0; c < tables.size(); ++c)
        for (int k = 0; k < DistortionFunction::tableSize; ++k)
            ASSERT_EQ (allDistortionFunctions[c]->table[k], tables[c][(size_t) k]) << "curve " << c + 1 << ", entry " << k;
}

TEST (CurveTableSource, BrokenDesignsAreRefused)
{
    using namespace curves;

    // Each case keeps the name and symmetry fixed, so only the knots decide whether the design is
    // refused.
    auto build = [] (std::vector<Knot> knots) { return buildTable ({ "broken", Symmetry::none, std::move (knots), {}, {} }); };

    EXPECT_THROW (build ({ { -5, 0 }, { 0, 0 } }), std::invalid_argument) << "does not reach +5";
    EXPECT_THROW (build ({ { -5, 0 }, { 1, 0 }, { 0.5, 0 }, { 5, 0 } }), std::invalid_argument) << "knots out of order";
    EXPECT_THROW (build ({ { -5, 0, Join::hold }, { 0, 0.1 }, { 5, 0 } }), std::invalid_argument) << "a shelf between different values";
    EXPECT_THROW (build ({ { -5, -1 }, { 0, 0.5 }, { 5, 1 } }), std::invalid_argument) << "misses 0 at 0";
    EXPECT_THROW (build ({ { -5, -1 }, { -1, 0, Join::easeOut }, { 0, 0 }, { 5, 1 } }), std::invalid_argument) << "ease without a straight piece";
}
