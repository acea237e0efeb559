// The whole engine on the desktop screen over the headless backend, for
// tests that open a stack in a window and drive it with injected input: a
// 1024 x 768 screen, the engine started as a program would be, a stack file
// written from a script, loaded, made visible; the backend's events
// drained; the text of a script's global read back.

#ifndef TS_TESTS_SUPPORT_DESKTOP_ENGINE_H
#define TS_TESTS_SUPPORT_DESKTOP_ENGINE_H

#include "objects/object_globals.h"
#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace ts_test
{
// The text of global [p_name]: empty when unset, "<not text>" when it holds
// anything else.
inline std::string GlobalText(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr)
        return "";
    TsValueRef t_value = t_variable->getvalueref();
    if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<not text>";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_value), t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// A fixture's SetUp calls StartEngine with its stack's script; TearDown
// closes the engine and removes the file.
class DesktopEngineTest : public ::testing::Test
{
protected:
    // Starts the engine and writes [p_script] as the stack file
    // /tmp/[p_stem]_PID.ts.
    void StartEngine(const char *p_script, const char *p_stem)
    {
        StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        m_started = true;
        m_path = std::string("/tmp/") + p_stem + "_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << p_script;
    }

    void TearDown() override
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
        if (m_started)
            X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // The stack of the file, loaded and made visible (not yet opened).
    TsStack *Load()
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_path.data()), uindex_t(m_path.size()),
                                            kTsStringEncodingUTF8, false, t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack != nullptr)
            t_stack->setflag(true, kTsObjectFlagVisible);
        return t_stack;
    }

    // Starts the engine with [p_script] as StartEngine does, loads its stack
    // and opens it in a window at [p_rect] (given the focus when [p_focus]),
    // handling the events that follow. Null, with a failure, when a step
    // fails.
    TsStack *OpenInWindow(const char *p_script, const char *p_stem, const TsRectangle &p_rect, bool p_focus)
    {
        StartEngine(p_script, p_stem);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        TsStack *t_stack = Load();
        if (t_stack == nullptr)
        {
            ADD_FAILURE() << "the stack file did not load";
            return nullptr;
        }
        t_stack->setrectangle(p_rect);
        t_stack->open();
        if (t_stack->getwindow() == nullptr)
        {
            ADD_FAILURE() << "the stack opened no window";
            return nullptr;
        }
        if (p_focus)
            TsPlatformHeadlessInjectFocus(t_stack->getwindow());
        Drain();
        return t_stack;
    }

    // Handles the backend's queued events, at most 200 turns.
    static void Drain()
    {
        for (int i = 0; i < 200 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    std::string m_path;
    bool m_started = false;
};
} // namespace ts_test

#endif
