// Writes data/DistortionTables.cpp from the curve designs in scripts/curves. Run it by hand after
// changing a design:  zontrel_generate_curve_tables [output file]

#include "CurveDesigns.h"

#include <fstream>
#include <iostream>

int main (int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : ZONTREL_CURVE_TABLE_SOURCE;

    try
    {
        const auto source = curves::distortionTableSource();
        std::ofstream out (path, std::ios::binary);
        out << source;

        if (! out.flush())
        {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "a curve design is broken: " << e.what() << "\n";
        return 1;
    }

    std::cout << "wrote " << path << "\n";
    return 0;
}
