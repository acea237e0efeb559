// A stand-in for the native theme, as far as menus go: while one lives it is
// the current theme and answers the native theme's id, so that buttons take
// the platform's menus where the native theme asks for them (popup and
// option menus, bordered pulldowns) instead of menus made as stacks.
#pragma once

#include "controls/theme.h"

namespace ts_test
{
class NativeTheme : public TsTheme
{
public:
    NativeTheme() : m_saved(Tscurtheme) { Tscurtheme = this; }
    ~NativeTheme() override { Tscurtheme = m_saved; }
    NativeTheme(const NativeTheme &) = delete;
    NativeTheme &operator=(const NativeTheme &) = delete;
    uint16_t getthemeid() override { return kTsThemeIdNative; }

private:
    TsTheme *m_saved;
};
} // namespace ts_test
