# The curve designs and the code that turns them into tables: used by the table generator and by the
# test that checks the committed tables against it. Plain C++, no JUCE.
include_guard(GLOBAL)

add_library(zontrel_curve_designs STATIC
    "${CMAKE_CURRENT_LIST_DIR}/CurveBuilder.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/CurveDesigns.cpp")
target_include_directories(zontrel_curve_designs PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
# No fused multiply-adds: the generated floats must not depend on the machine that runs the generator.
target_compile_options(zontrel_curve_designs PRIVATE -ffp-contract=off -Wall -Wextra)
