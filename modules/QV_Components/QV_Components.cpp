#include "QV_Components.h"

#include "params/QV_NumberText.cpp"
#include "params/QV_ParamTypes.cpp"
#include "themes/QV_ThemeManager.cpp"
#include "state/QV_UntrustedText.cpp"
