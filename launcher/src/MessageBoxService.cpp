/*
 * Shows a message box through SDL and returns the index of the chosen button, or -1 when SDL
 * cannot show it. In headless mode no window opens: the answer comes from a queue of scripted
 * answers, or is the last button when that queue is empty. Calls are counted in both modes.
 */
#include "launcher/MessageBoxService.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace launcher {
namespace {
const char* const kTag = "NuGameMsgBox";
}

int MessageBoxService::show(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons) {
    ++mShown;
    int count = static_cast<int>(buttons.size());
    if (mHeadless) {
        int answer = count > 0 ? count - 1 : 0;
        if (!mAnswers.empty()) {
            int scripted = mAnswers.front();
            mAnswers.pop_front();
            // A box without buttons has no range to check, so there a scripted answer of 0 or more
            // is accepted as it stands. With two buttons, 0 and 1 pass, while 2 is logged and the
            // default of 1 is kept; the rejected entry is used up all the same.
            if (scripted >= 0 && (scripted < count || count == 0))
                answer = scripted;
            else
                engine::log::error(kTag, "scripted answer %d is not a button of this box", scripted);
        }
        engine::log::debug(kTag, "headless box '%s' / '%s' answered button %d", title.c_str(),
                           message.c_str(), answer);
        return answer;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < count; ++i) {
        SDL_MessageBoxButtonData button{};
        button.buttonid = i;
        // SDL gets pointers into the caller's strings, so these must stay unchanged until the box
        // has closed.
        button.text = buttons[static_cast<std::size_t>(i)].c_str();
        // Enter picks the first button, Escape the last: the usual yes / not now order.
        if (i == 0) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == count - 1) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(button);
    }
    SDL_MessageBoxButtonData ok{};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.text = "OK";
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = mWindow;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = count > 0 ? count : 1;
    box.buttons = count > 0 ? data.data() : &ok;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        engine::log::error(kTag, "cannot show the box '%s': %s", title.c_str(), SDL_GetError());
        return -1;
    }
    // Closing the box without a button counts as the last one.
    if (pressed < 0) pressed = count > 0 ? count - 1 : 0;
    return pressed;
}

}  // namespace launcher
