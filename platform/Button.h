#pragma once

#include <functional>
#include <string>

#include "platform/Label.h"

namespace pomelo::platform {

// A button with a title over an optional background image, and one action. The action has a
// name, the way an interface file names the operation a button is wired to ("easyClick"), so
// that scripts and tests can press a button by what it does.
class Button : public View {
  public:
    using Action = std::function<void()>;

    Button(Rect frame, std::string title, TextStyle titleStyle = {});

    const std::string& title() const { return title_; }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }

    void setAction(std::string name, Action action);
    const std::string& actionName() const { return actionName_; }

    // What a tap on the button does: runs its action, if it has one.
    void press() const;

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string title_;
    TextStyle titleStyle_;
    std::string imageName_;
    std::string actionName_;
    Action action_;
};

}  // namespace pomelo::platform
