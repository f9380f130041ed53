#include "platform/launch/ControlsText.h"

namespace pomelo::platform {

std::string_view desktopControlsForPlayers() {
    return "Hold Left or A to tilt left, Right or D to tilt right, or use a gamepad's left stick "
           "or motion sensor. Tab or the arrow keys pick a button, Enter presses it, Esc goes "
           "back, P pauses, F11 toggles full screen, Ctrl+Q quits.";
}

std::string_view desktopControlsTable() {
    return "Controls:\n"
           "  Left, Right, A, D   tilt while held (Left and Right move the focus where no game\n"
           "                      is being played); let go, and what steered before steers\n"
           "  Tab, Up, Down       move the focus ring over the buttons (Shift+Tab goes back)\n"
           "  Enter, Space        press the focused button\n"
           "  Escape              back; pause where there is no way back\n"
           "  P                   pause; any key, click or gamepad button plays on\n"
           "  F11                 fullscreen\n"
           "  Ctrl+Q              quit\n"
           "  gamepad             left stick or motion sensor tilts (the one moved last);\n"
           "                      D-pad moves the focus, A presses, B is back, Start pauses\n";
}

std::string_view browserControlsForPlayers() {
    return "Tilt your phone to steer. Without motion data, hold Left or A to tilt left, Right "
           "or D to tilt right, or hold a finger on the left or right half of the screen.";
}

}  // namespace pomelo::platform
