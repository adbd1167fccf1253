#pragma once
// Kept apart from the tests: the X headers' macros clash with the platform's names.

// Sends a window what a window manager sends when its close button is pressed.
bool SendCloseRequest(unsigned long window);
