#pragma once

// Driving panels headless: pointer presses and a processor with its editor.

#include <juce_gui_basics/juce_gui_basics.h>

namespace PanelTest
{
    // A press of the given buttons at the component's top-left corner, as the
    // framework hands it to mouseDown.
    inline juce::MouseEvent pressOn (juce::Component& c, juce::ModifierKeys mods)
    {
        const juce::Point<float> pos (1.0f, 1.0f);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos,
                                 now, 1, false);
    }

    inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    // What a click does to a toggling button: flip its state, then notify.
    inline void clickToggle (juce::Button& b)
    {
        b.setToggleState (! b.getToggleState(), juce::sendNotificationSync);
    }
}
