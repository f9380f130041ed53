#pragma once

#include <functional>
#include <string>

#include "platform/Label.h"

namespace pomelo::platform {

// What a button is to keyboards and gamepads beyond its action: `back` is the screen's way back,
// which Escape (or a gamepad's B) presses.
enum class ButtonRole { normal, back };

// A button with a title over an optional background image, and one action. The action has a
// name, the way an interface file names the operation a button is wired to ("easyClick"), so
// that scripts and tests can press a button by what it does.
class Button : public View {
  public:
    using Action = std::function<void()>;

    Button(Rect frame, std::string title, TextStyle titleStyle = {});

    Button* asButton() override { return this; }
    const Button* asButton() const override { return this; }

    const std::string& title() const { return title_; }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }

    void setAction(std::string name, Action action);
    const std::string& actionName() const { return actionName_; }

    ButtonRole role() const { return role_; }
    void setRole(ButtonRole role) { role_ = role; }

    // What a tap on the button does: runs its action, if it has one.
    void press() const;

    // Held down under a finger or the mouse: drawn pressed (its image darker, its title a point
    // lower), not yet acting. The window sets it while it tracks a press.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string title_;
    TextStyle titleStyle_;
    std::string imageName_;
    std::string actionName_;
    Action action_;
    ButtonRole role_ = ButtonRole::normal;
    bool highlighted_ = false;
};

}  // namespace pomelo::platform
