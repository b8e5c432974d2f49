#pragma once

#include <string_view>

namespace tanu::kit::ui {

// The commands every program's menu has without code of its own, by name
// ("undo:", "copy:", "performClose:", "terminate:" …), carried out on the
// focused text field or the program's windows. Main thread only.
class TanuStandardActions {
  public:
    TanuStandardActions() = delete;

    // A text field or text area of a window has the keyboard focus.
    static bool isTextInputFocused();
    // Whether the command can run now (text commands need a focused text
    // field; undo and redo also something to undo or redo).
    static bool canPerform(std::string_view action);
    // Runs it; an unknown name or a command that cannot run does nothing.
    static void perform(std::string_view action);
};

} // namespace tanu::kit::ui
