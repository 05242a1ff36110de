#include <gtest/gtest.h>

#include "tools/host/DesktopAtoms.h"

#include <cstdlib>

// The tests that open real windows run under a bare X server (xvfb-run),
// which has to know the desktop atoms before the framework first opens the
// display, in whichever test that happens.
namespace
{
    struct DesktopAtomsEnvironment : testing::Environment
    {
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") != nullptr)
                zentavo::host::internDesktopAtoms();
        }
    };

    [[maybe_unused]] const auto* const desktopAtomsEnvironment =
        testing::AddGlobalTestEnvironment (new DesktopAtomsEnvironment());
}
