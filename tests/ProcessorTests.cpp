#include "PluginProcessor.h"

#include <gtest/gtest.h>

TEST (Processor, Constructs)
{
    ZontrelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Zontrel");
}
