// JUCE declares its X11 classes only after the X headers, whose macros (None, Bool, ...) break headers
// read after them; the one thing the tests need from it is kept in a file of its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

::Display* juceDisplayConnection()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
