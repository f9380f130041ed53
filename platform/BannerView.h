#pragma once

// The advertising banner strip. It stands where its creation frame puts it, keeps the publisher
// identifier and the screen that would present its full-screen content, and once a request is
// loaded it shows a house banner for the game by itself. It opens no network connection and
// stores nothing: the strip is ours, not an advertising network's.

#include <string>

#include "platform/View.h"

namespace pomelo::platform {

class ViewController;

// What a banner is asked to show; the default request asks for nothing in particular.
struct AdRequest {
    static AdRequest defaultRequest() { return {}; }
};

class BannerView final : public View {
  public:
    explicit BannerView(Rect frame);

    void setPublisherId(std::string publisherId) { publisherId_ = std::move(publisherId); }
    const std::string& publisherId() const { return publisherId_; }

    // The screen over which full-screen content would be shown; not owned.
    void setRootViewController(ViewController* screen) { rootViewController_ = screen; }
    ViewController* rootViewController() const { return rootViewController_; }

    void loadRequest(const AdRequest& request);
    bool hasLoaded() const { return loaded_; }

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string publisherId_;
    ViewController* rootViewController_ = nullptr;
    bool loaded_ = false;
};

}  // namespace pomelo::platform
