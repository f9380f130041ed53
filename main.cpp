// Pomelo's entry point: hands the process to the platform, which loads the main interface and
// runs the game until the player quits.

#include "Classes/MainInterface.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    return pomelo::platform::applicationMain(argc, argv, &pomelo::loadMainInterface);
}
