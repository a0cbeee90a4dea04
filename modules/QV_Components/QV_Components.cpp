#include "QV_Components.h"

#include "params/QV_NumberText.cpp"
#include "params/QV_ParamTypes.cpp"
#include "dsp/QV_RealFft.cpp"
#include "dsp/QV_Convolver.cpp"
