// A stack shown in a platform window of whichever backend is set, with the
// engine's input handlers installed, so that input the backend receives on
// the window reaches the stack's card and controls as script messages. One
// such window at a time.

#ifndef TS_TESTS_SUPPORT_STACK_WINDOW_H
#define TS_TESTS_SUPPORT_STACK_WINDOW_H

#include "objects/stack.h"
#include "platform/input_handlers.h"
#include "platform/platform.h"

#include <functional>

namespace test_support
{

class StackWindow
{
public:
    // Opens a window with its content at [rect] showing [stack] and installs
    // the input handlers; [amend] may add handlers of its own before they
    // are set. False when the window could not be made.
    [[nodiscard]] static bool Open(TsStack *p_stack, TsRectangle p_rect,
                                   const std::function<void(TsPlatformHandlers &)> &p_amend = nullptr)
    {
        if (!TsPlatformCreateWindow(Window()))
            return false;
        TsPlatformSetWindowContentRect(Window(), p_rect);
        TsPlatformShowWindow(Window());
        Stack() = p_stack;
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{StackOfWindow, nullptr});
        TsPlatformHandlers t_handlers = {};
        TsPlatformInputFillHandlers(t_handlers);
        if (p_amend)
            p_amend(t_handlers);
        TsPlatformSetHandlers(&t_handlers);
        return true;
    }

    // Takes the handlers and the stack lookup away and forgets the input
    // state they kept.
    static void Unhook()
    {
        TsPlatformSetHandlers(nullptr);
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{});
        TsPlatformInputReset();
    }

    // Releases the window.
    static void Release()
    {
        if (Window() != nullptr)
            TsPlatformReleaseWindow(Window());
        Window() = nullptr;
        Stack() = nullptr;
    }

    // Unhooks, then releases the window: for a backend whose release needs
    // no turn of the event wait.
    static void Close()
    {
        Unhook();
        Release();
    }

    static TsPlatformWindowRef &Window()
    {
        static TsPlatformWindowRef s_window = nullptr;
        return s_window;
    }

private:
    static TsStack *&Stack()
    {
        static TsStack *s_stack = nullptr;
        return s_stack;
    }

    static TsStack *StackOfWindow(TsPlatformWindowRef p_window) { return p_window == Window() ? Stack() : nullptr; }
};

} // namespace test_support

#endif
