// Ravelo Tablet: the tablet client of the electronic volleyball score sheet.

#include <QApplication>

#include <iostream>

#include "app/CommandLine.h"
#include "app/Screens.h"
#include "base/Log.h"
#include "base/LogFolder.h"
#include "base/Platform.h"
#include "court/CourtAccessibility.h"
#include "shell/AccessibleButton.h"
#include "shell/SettingsStore.h"
#include "shell/SpecialLangButtons.h"
#include "shell/TClickLabel.h"
#include "shell/TFMain.h"

int main(int argc, char* argv[]) {
  // Both paths are worked out before the application object exists, so --help can print them
  // without a display. The log path depends on whether the executable's own folder can be written.
  const TCommandLinePaths paths{
      SettingsFolder() + "/Preferences.ini",
      ChooseLogFolder(ExecutableFolder(), UserDataFolder()).Path + "/Application.log"};
  // A text-only option ends the program here with its exit code, before QApplication is built.
  if (const auto exitCode = HandleCommandLine({argv, argv + argc}, paths, std::cout))
    return *exitCode;

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ravelo Tablet"));
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  InstallAccessibleControls();
  InstallAccessibleClickLabels();
  InstallSpecialLangButtons();
  InstallAccessibleCourtControls();

  int result = 0;
  {
    TScreenRegistry screens;
    RegisterScreens(screens);
    TFMain mainWindow(std::move(screens));
    mainWindow.show();
    // exec runs the event loop until the application quits, and its return value becomes the
    // process exit code.
    result = application.exec();
    WriteLog("After Run");
  }  // the main window saves the settings as it is destroyed
  return result;
}
