/*
 * Closes the Settings screen through its presenter, if there is one.
 */
#include "SettingView.h"

namespace pomelo {

void SettingView::settingClick() {
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

}  // namespace pomelo
