#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// One use of the shared base look, installed as the process's default look and
// feel for as long as this holder lives. The framework resolves every font
// through its typeface cache, which asks only the default look, so a window
// that wants the embedded typefaces keeps one of these alive.
//
// Several editors may be open at once: each holds its own holder, and only the
// holder that gives back the last use of the base look resets the default, so
// the other editors keep their fonts.
class KsDefaultLookHolder
{
public:
    KsDefaultLookHolder();
    ~KsDefaultLookHolder();

    KsCLAF_Base& get() noexcept { return *look; }
    KsCLAF_Base* operator->() noexcept { return &look.get(); }

    // Room in the typeface cache for every name/style pair the editor asks for.
    static constexpr int typefaceCacheSize = 24;

private:
    juce::SharedResourcePointer<KsCLAF_Base> look;

    JUCE_DECLARE_NON_COPYABLE (KsDefaultLookHolder)
};
