#include "screens/button.h"

#include "frame/frame_state.h"
#include "frame/hover.h"
#include "kit/kit.h"

namespace {

bool InsideModalBand(const Button& b) {
    return IsGameWindowActive() && b.left < input.mouseX && input.mouseX <= b.right &&
           b.top < input.mouseY && input.mouseY <= b.bottom;
}

} // namespace

ButtonState ButtonBehavior(const Button& button, bool takesClick) {
    const bool hovered =
        button.rule == HitRule::ModalBand
            ? InsideModalBand(button)
            : IsPointerOver(button.left, button.top, button.right, button.bottom, button.tag) != 0;
    return {hovered, hovered && takesClick && TakeLeftClick()};
}
