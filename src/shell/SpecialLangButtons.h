#pragma once

class QWidget;

// Gives every TFMXXiButton below window the CJK caption sample (isSpecialLang).
void MarkSpecialLangButtons(QWidget* window);
// The hook receives the window as the void* of SetSpecialLangButtons: callers pass a QWidget*
// (static_cast<QWidget*>(this)), never a pointer to another base of the window class.

// Registers MarkSpecialLangButtons as the hook behind SetSpecialLangButtons (base/Translate.h),
// which windows call at the end of LoadStrings; the application calls this once.
void InstallSpecialLangButtons();
