#pragma once

#include <string>

#include "platform/View.h"

namespace pomelo::platform {

// Shows one image, named as an asset ("sky" is assets/sky.svg), stretched to its frame.
// Like a picture, it lets touches through to what lies beneath it.
class ImageView : public View {
  public:
    ImageView(Rect frame, std::string imageName) : View(frame), imageName_(std::move(imageName)) {}

    const ImageView* asImageView() const override { return this; }

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    bool takesTouches() const override { return false; }

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string imageName_;
};

}  // namespace pomelo::platform
