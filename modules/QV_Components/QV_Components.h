/*
  ==============================================================================

   Quorvane's reusable plug-in components: parameter types, ranges, DSP helpers,
   looks and panels shared by the company's plug-ins.

  ==============================================================================

  BEGIN_JUCE_MODULE_DECLARATION

   ID:                 QV_Components
   vendor:             Quorvane
   version:            1.0.0
   name:               Quorvane components
   description:        Parameter types, ranges, DSP helpers, looks and panels
   license:            GPL-3.0-or-later
   minimumCppStandard: 17

   dependencies:       juce_audio_processors, juce_data_structures, juce_dsp, juce_gui_basics
   linuxPackages:      fftw3f
   linuxLibs:          fftw3f_threads

  END_JUCE_MODULE_DECLARATION

  ==============================================================================
*/

#pragma once
#define QV_COMPONENTS_H_INCLUDED

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "params/QV_NumberText.h"
#include "params/QV_LogNormRange.h"
#include "params/QV_ParamTypes.h"
#include "looks/QV_Fonts.h"
#include "looks/QV_WebLinks.h"
#include "looks/QV_SimplePathButtonLook.h"
#include "looks/QV_SimpleDropdownLook.h"
#include "looks/QV_SimpleButtonLook.h"
#include "looks/QV_BasicLinearSlider.h"
#include "looks/QV_QVLogo.h"
#include "dsp/QV_CircularBuffer.h"
#include "dsp/QV_RealFft.h"
#include "dsp/QV_Convolver.h"
#include "analysis/QV_FrequencyVisualizer.h"
#include "themes/QV_ThemeManager.h"
#include "state/QV_LockedValue.h"
#include "state/QV_UntrustedText.h"
#include "state/QV_UserFolders.h"
#include "state/QV_SafeFiles.h"
#include "state/QV_PreferencesManager.h"
#include "input/QV_TextFieldFocus.h"
#include "panels/QV_OverlayPanel.h"
#include "panels/QV_CustomThemeMenu.h"
#include "presets/QV_PresetFiles.h"
#include "presets/QV_PresetSelector.h"
#include "presets/QV_Randomizer.h"
