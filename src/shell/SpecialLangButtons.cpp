/*
 * Sets isSpecialLang on every TFMXXiButton in a window, and installs that as the hook for
 * SetSpecialLangButtons.
 */
#include "shell/SpecialLangButtons.h"

#include "base/Translate.h"
#include "shell/TFMXXiButton.h"

#include <QWidget>

void MarkSpecialLangButtons(QWidget* window) {
  if (!window)
    return;
  for (TFMXXiButton* button : window->findChildren<TFMXXiButton*>())
    button->SetIsSpecialLang(true);
  // findChildren does not include the window itself, so it is checked on its own.
  if (auto* self = qobject_cast<TFMXXiButton*>(window))
    self->SetIsSpecialLang(true);
}

void InstallSpecialLangButtons() {
  SetSpecialLangButtonsHook(
      [](void* window) { MarkSpecialLangButtons(static_cast<QWidget*>(window)); });
}
