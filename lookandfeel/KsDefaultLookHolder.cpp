#include "lookandfeel/KsDefaultLookHolder.h"

namespace
{
    // Cached typefaces and glyphs of the previous default look must not be
    // served under the same names.
    void resetTypefaceCache()
    {
        juce::Typeface::setTypefaceCacheSize (KsDefaultLookHolder::typefaceCacheSize);
        juce::Typeface::clearTypefaceCache();
    }
}

KsDefaultLookHolder::KsDefaultLookHolder()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &look.get())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
        resetTypefaceCache();
    }
}

KsDefaultLookHolder::~KsDefaultLookHolder()
{
    if (look.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &look.get())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        resetTypefaceCache();
    }
}
