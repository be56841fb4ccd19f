// Installs what the propagation link needs of the windows: the busy
// pointer, the capture window that collects the area maps from the
// clipboard, and the settings window that the Generate dialog opens.
#pragma once

void InstallItsLinks();
