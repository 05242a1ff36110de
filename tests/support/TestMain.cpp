#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's GUI and message classes need their initialiser; no display
// is required for processors, editors and image rendering.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
