#include "EditorBench.h"

#include "BottomBar.h"

// The master strip alone, painted whole as a full repaint of the editor paints it: at the editor's
// smallest common size and at its largest.
ZONTREL_EDITOR_BENCH ("Bottom master strip: full paint")
{
    ZontrelAudioProcessor processor;
    BottomBar bar { processor };
    juce::Image image;

    for (const auto size : { juce::Point<int> { 800, 27 }, juce::Point<int> { 1500, 52 } })
    {
        bar.setBounds (0, 0, size.x, size.y);
        editorbench::measure (juce::String (size.x) + " x " + juce::String (size.y), [&] { editorbench::paintInto (bar, image); });
    }
}
