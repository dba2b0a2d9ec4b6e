#pragma once
// The programs run only in Japanese, so every test does too, however it is started: set before
// the application object reads the locale, and over a caller's LC_ALL, which would otherwise win.
#include <QtGlobal>

inline void setJapaneseTestLocale()
{
    qputenv("LANG", "ja_JP.UTF-8");
    qputenv("LC_ALL", "ja_JP.UTF-8");
}
