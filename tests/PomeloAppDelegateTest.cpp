/*
 * Checks who owns the view controller and the window, and in what order they go, by giving each a
 * deleter that writes its name to a shared list. Leaving the outer block destroys the delegate,
 * and the full list is read only after that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/PomeloAppDelegate.h"
#include "Classes/PomeloViewController.h"
#include "TestSupport.h"
#include "platform/Window.h"

namespace pomelo {
namespace {

TEST(PomeloAppDelegate, RetainsWhatItHoldsAndLetsGoOfTheTitleScreenFirst) {
    testing::ManualRuntime runtime;
    // Declared outside the block, so the list outlives the deleters that capture it by reference
    // and run as the delegate goes.
    std::vector<std::string> released;
    {
        PomeloAppDelegate delegate;
        std::weak_ptr<PomeloViewController> title;
        {
            std::shared_ptr<PomeloViewController> made(new PomeloViewController,
                                                       [&](PomeloViewController* p) {
                                                           released.push_back("title");
                                                           delete p;
                                                       });
            // The weak pointer adds no owner: once made leaves this inner block, title expires
            // unless the delegate holds the object.
            title = made;
            delegate.setViewController(made);
            delegate.setWindow(std::shared_ptr<platform::Window>(new platform::Window(*runtime),
                                                                 [&](platform::Window* p) {
                                                                     released.push_back("window");
                                                                     delete p;
                                                                 }));
        }
        // Storing the object already held keeps it alive.
        delegate.setViewController(delegate.viewController());
        EXPECT_FALSE(title.expired());
        EXPECT_TRUE(released.empty());
    }
    EXPECT_EQ(released, (std::vector<std::string>{"title", "window"}));
}

}  // namespace
}  // namespace pomelo
