#include "QV_Components.h"

#include "params/QV_NumberText.cpp"
#include "params/QV_ParamTypes.cpp"

// Icon path data and the embedded font are generated into the plug-in's data/ folder.
#include "QV_PathDatas.h"
#include "looks/QV_Fonts.cpp"
#include "looks/QV_WebLinks.cpp"
#include "looks/QV_SimplePathButtonLook.cpp"
#include "looks/QV_SimpleDropdownLook.cpp"
#include "looks/QV_SimpleButtonLook.cpp"
#include "looks/QV_BasicLinearSlider.cpp"
#include "looks/QV_QVLogo.cpp"
#include "dsp/QV_RealFft.cpp"
#include "dsp/QV_Convolver.cpp"
#include "analysis/QV_FrequencyVisualizer.cpp"
#include "themes/QV_ThemeManager.cpp"
#include "state/QV_UntrustedText.cpp"
