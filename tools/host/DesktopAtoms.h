#pragma once

namespace zentavo::host
{
// Makes sure a bare X server (no window manager, as under xvfb-run) knows the
// desktop atoms the framework reads once, when it first opens the display: call
// it before the framework starts.
void internDesktopAtoms();
} // namespace zentavo::host
