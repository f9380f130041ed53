#pragma once

// The advertising banner strip. It stands where its creation frame puts it, keeps the publisher
// identifier and the screen that would present its full-screen content, and once a request is
// loaded it shows the content it was given: an image on the left and a line of text beside it,
// on a background colour. It opens no network connection and stores nothing.

#include <string>

#include "platform/Color.h"
#include "platform/View.h"

namespace pomelo::platform {

class ViewController;

// What a banner is asked to show; the default request asks for nothing in particular.
struct AdRequest {
    static AdRequest defaultRequest() { return {}; }
};

// What a loaded banner shows.
struct BannerContent {
    std::string imageName;
    std::string text;
    Color backgroundColor;
    Color textColor;
};

class BannerView final : public View {
  public:
    explicit BannerView(Rect frame);

    void setPublisherId(std::string publisherId) { publisherId_ = std::move(publisherId); }
    const std::string& publisherId() const { return publisherId_; }

    // The screen over which full-screen content would be shown; not owned.
    void setRootViewController(ViewController* screen) { rootViewController_ = screen; }
    ViewController* rootViewController() const { return rootViewController_; }

    // What the banner shows once a request is loaded.
    void setContent(BannerContent content);

    void loadRequest(const AdRequest& request);
    bool hasLoaded() const { return loaded_; }

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string publisherId_;
    ViewController* rootViewController_ = nullptr;
    BannerContent content_;
    bool loaded_ = false;
};

}  // namespace pomelo::platform
