#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class GuiPalette;
class KsCLAF_Base;

// One picture of the gallery: a file name and the function that paints it.
struct GalleryPage
{
    juce::String fileName;   // e.g. "base_fonts.png"
    std::function<juce::Image()> render;
};

// Every page, in the order the tool writes them. Each group of looks adds its
// pages through one function of its own.
std::vector<GalleryPage> getGalleryPages();

void addBaseLookPages (std::vector<GalleryPage>& pages);

// Colours the editor gives the shared base look, so pictures show the dialogs,
// menus and bubbles as the editor shows them.
void applyEditorColours (KsCLAF_Base& look, const GuiPalette& palette);

// Paints a component (and its children) into a new ARGB image of its size.
juce::Image snapshotOf (juce::Component& component);

// A caption strip drawn above a picture, and several pictures side by side.
juce::Image withCaption (const juce::Image& picture, const juce::String& caption, juce::Colour background);
juce::Image sideBySide (const std::vector<juce::Image>& pictures, int gap, juce::Colour background);
