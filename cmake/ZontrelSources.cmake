# Sources of the plug-in's shared code, relative to the project root. The QV_Components module adds its own.
set(ZONTREL_PLUGIN_SOURCES
    plugin/PluginProcessor.cpp
    plugin/PluginProcessing.cpp
    plugin/PluginParameters.cpp
    plugin/editor/PluginEditor.cpp
    plugin/editor/BottomBar.cpp
    plugin/editor/BottomSlidersLook.cpp
    plugin/editor/DistortionController.cpp
    plugin/editor/DistortionControllerCurve.cpp
    plugin/editor/CutoffLabel.cpp
    plugin/editor/SpectrumDrawer.cpp
    plugin/editor/SpectrumAnalyzer.cpp
    plugin/editor/SettingsPanel.cpp
    plugin/editor/TopBar.cpp
    plugin/editor/DeferredParameterWriter.cpp
    plugin/editor/LockManager.cpp
    plugin/editor/ParameterRules.cpp
    plugin/editor/X11ErrorGuard.cpp
    plugin/DistortionFunctions.cpp
    data/QV_PathDatas.cpp
    data/DistortionTables.cpp
    plugin/BandSplitter.cpp
    plugin/BandDynamics.cpp
)
list(TRANSFORM ZONTREL_PLUGIN_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/../")
