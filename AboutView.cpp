/*
 * Closes the About screen through its presenter; without one, nothing happens.
 */
#include "AboutView.h"

namespace pomelo {

void AboutView::aboutClick() {
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

}  // namespace pomelo
