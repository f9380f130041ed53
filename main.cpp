// Pomelo's entry point: hands the process to the platform, which loads the main interface and
// runs the game until the player quits.

#include "Autoplay.h"
#include "Classes/MainInterface.h"
#include "platform/launch/Launch.h"

int main(int argc, char** argv) {
    static constexpr pomelo::platform::AppInfo kPomelo{
        "pomelo",
        "Pomelo",
        "icon/pomelo",
        POMELO_VERSION,
        "Pomelo: tilt to slide the cloud, catch the fruit, dodge the burrs.",
        &pomelo::loadMainInterface,
        &pomelo::makeAutoplay,
        "easy|medium|hard",
        &pomelo::attachGameLog};
    return pomelo::platform::applicationMain(argc, argv, kPomelo);
}
